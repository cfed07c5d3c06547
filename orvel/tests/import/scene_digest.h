// Everything of an imported scene the scene loader can read, as bytes: two scenes with equal
// digests load into the same meshes, materials and node tree.
#pragma once

#include <string>

struct aiScene;

namespace importtest {

std::string digestOf(const aiScene& scene);

}  // namespace importtest
