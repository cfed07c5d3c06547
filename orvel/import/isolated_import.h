// Importing a model file in a helper process, so that the importer's crashes, runaway memory and
// endless loops end the helper instead of the program.
#pragma once

#include <string>

struct aiScene;

namespace orvel {

// The scene of the file as aiImportFile(path, 0) gives it, imported by the helper beside the
// running program and read back from Assimp's binary scene format; release it with
// aiReleaseImport. Null when the importer refuses the file and when the helper cannot be started,
// crashes, exceeds its limits (import_limits.h) or writes no scene.
const aiScene* importIsolated(const std::string& path);

}  // namespace orvel
