// Importing a model file in a helper process, so that the importer's crashes, runaway memory and
// endless loops end the helper instead of the program, and what it hands back is checked as any
// file is.
#pragma once

#include "helper_process.h"

#include <string>

struct aiScene;

namespace orvel {

// The scene of the file as aiImportFile(path, 0) gives it, imported by the helper beside the
// running program and read back from its scene stream (scene_stream.h); release it with
// aiReleaseImport. Null when the importer refuses the file and when the helper cannot be started
// (reported on standard error, once), crashes, exceeds its limits (import_limits.h), writes no
// well-formed scene within them, or `stopRequested` returns true while it runs.
const aiScene* importIsolated(const std::string& path, StopRequest stopRequested = nullptr);
// The same with the helper program named.
const aiScene* importWithHelper(const std::string& program, const std::string& path,
                                StopRequest stopRequested = nullptr);

}  // namespace orvel
