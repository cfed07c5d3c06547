// What the layer's main() settles about the process before anything else runs.
#pragma once

namespace layer::win32 {

// Standard input, output and error are kept open: one that was closed is opened on /dev/null,
// so that the next file opened does not take its number and receive what is meant for it.
// SIGPIPE is ignored: a write to a pipe without a reader then fails with EPIPE, and the writer
// reports it, instead of ending the program. SIGXFSZ likewise: a write past the file-size limit
// (ulimit -f) fails with EFBIG, as a write to a full disk fails.
void settleProcess();

}  // namespace layer::win32
