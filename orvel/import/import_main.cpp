// orvel_import <model file>: imports the file as the scene loader does (no post-processing) and
// writes the scene to standard output in Assimp's binary scene format ("assbin"). Exits 0 with a
// scene written, 1 when the file is not a regular file or the importer refuses it, 2 on a wrong
// command line. Limits its own memory and processor time first (import_limits.h), and ends with
// the program that started it.
#include "import_limits.h"

#include <assimp/cexport.h>
#include <assimp/cimport.h>
#include <layer/file_reading.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace orvel::importlimits;

void limit(int resource, rlim_t value) {
    const rlimit limit{value, value};
    setrlimit(resource, &limit);
}

void limitSelf() {
    if (!kAddressSanitizer) limit(RLIMIT_AS, kMemoryBytes);
    limit(RLIMIT_CPU, kCpuSeconds);
    limit(RLIMIT_CORE, 0);
}

// Killed when the program that started it ends first, so that no import outlives it.
bool endWithParent() {
    const pid_t parent = getppid();
    return prctl(PR_SET_PDEATHSIG, SIGKILL) == 0 && getppid() == parent;
}

// A named pipe or a device would block the importer's open or never end: only a regular file opens.
bool isRegularFile(const char* path) {
    uint64_t size = 0;
    FILE* file = layer::openForReading(path, {"model", UINT64_MAX, false}, &size);
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

bool writeAll(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= size_t(written);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    limitSelf();
    if (!endWithParent() || !isRegularFile(argv[1])) return 1;
    // The scene goes out on a descriptor of its own; whatever the libraries print goes to stderr.
    const int out = dup(STDOUT_FILENO);
    if (out < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return 1;

    const aiScene* scene = aiImportFile(argv[1], 0);
    if (scene == nullptr) _exit(1);
    const aiExportDataBlob* blob = aiExportSceneToBlob(scene, "assbin", 0);
    if (blob == nullptr || blob->size == 0 || !writeAll(out, blob->data, blob->size)) _exit(1);
    // The process ends here and its memory with it: nothing is released one by one.
    _exit(0);
}
