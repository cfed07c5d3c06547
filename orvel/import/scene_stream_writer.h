// The helper's side of the scene stream (scene_stream.h): a scene imported by Assimp, checked
// against the limits (import_limits.h) before a byte of it is written.
#pragma once

struct aiScene;

namespace orvel {

// Writes the scene to `fd`. False, with nothing written, for a scene beyond the limits or whose
// indices leave their arrays; false too when writing fails.
bool writeSceneStream(const aiScene& scene, int fd);

}  // namespace orvel
