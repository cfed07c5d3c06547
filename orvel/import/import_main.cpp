// orvel_import <model file>: imports the file as the scene loader does (no post-processing) and
// writes the scene to standard output as a scene stream (scene_stream.h). Exits 0 with a scene
// written, 1 when the file is not a regular file, the importer refuses it or its scene is beyond
// the limits, 2 on a wrong command line. Limits its own memory and processor time first
// (import_limits.h), and ends with the program that started it.
#include "checked_file_system.h"
#include "import_limits.h"
#include "scene_stream_writer.h"

#include <assimp/Importer.hpp>
#include <layer/file_reading.h>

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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    limitSelf();
    if (!endWithParent()) return 1;
    // A named pipe or a device would block the importer or never end: only a regular file opens,
    // and the importer reads what was opened.
    std::uint64_t size = 0;
    FILE* model = layer::openForReading(argv[1], {"model", UINT64_MAX, false}, &size);
    if (model == nullptr) return 1;
    // The scene goes out on a descriptor of its own; whatever the libraries print goes to stderr.
    const int out = dup(STDOUT_FILENO);
    if (out < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return 1;

    auto* importer = new Assimp::Importer();
    importer->SetIOHandler(new orvel::CheckedFileSystem(argv[1], model, size));
    const aiScene* scene = importer->ReadFile(argv[1], 0);
    if (scene == nullptr || !orvel::writeSceneStream(*scene, out)) _exit(1);
    // The process ends here and its memory with it: nothing is released one by one.
    _exit(0);
}
