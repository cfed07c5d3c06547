// Reading a file by name, as every reader of the layer and the engine does it: '\\' separates
// folders like '/', only a regular file opens (a FIFO, a device or a folder is refused without
// waiting on it), and only when its size, taken before any byte is read, is within the limit of
// its kind. A refused file, and one that does not open for a reason other than being missing
// (a symlink loop, too many open files, no permission), is reported through report(), naming it
// and why.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace layer {

struct FileKind {
    const char* noun;     // names the file in reports: "effect \"data/kookos.fx\": ..."
    uint64_t maxBytes;    // a larger file is refused
    bool reportUnopened;  // also report a missing file; every other failed open is reported
};

// True for an open's errno that says there is no such file (ENOENT, or ENOTDIR for a path
// through something that is not a folder).
bool isMissing(int error);

// The name as the layer opens it: '\\' turned into '/'. Empty for null.
std::string localPath(const char* name);

// The file opened for reading at its start, with *size set; null when it does not open
// (errno tells why) or is refused (errno is EISDIR for a folder, EINVAL for another file that is
// not regular, EFBIG for one over the limit).
FILE* openForReading(const char* name, const FileKind& kind, uint64_t* size);

// The whole file, opened as above; false when it does not open, is refused, cannot be held in
// memory (errno ENOMEM) or cannot be read.
bool readWholeFile(const char* name, const FileKind& kind, std::string* bytes);

// Reports that a file of `size` bytes was opened but memory for its bytes could not be had.
void reportNoMemory(const FileKind& kind, const char* name, uint64_t size);

// Remembers that these bytes, kept for the run, were read from the file `name`, so that a layer
// function handed only the bytes (D3DX's loads from memory) can name the file in its reports.
void nameFileBytes(const void* bytes, uint64_t size, const char* name);
// The name given to exactly these bytes (the same address and size), or an empty string.
std::string fileBytesName(const void* bytes, uint64_t size);

}  // namespace layer
