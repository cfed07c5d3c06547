// The scene as the import helper writes it and the loader reads it back: what the scene loader
// reads of an imported scene and no more, within import_limits.h. Every number is 32 bits,
// little-endian (unsigned, or an IEEE float); a name is its length and then its bytes.
//
//   "OrvScene"  the rest's length (64 bits)
//   materials:  count; per material: property count; per property: key (a name), semantic,
//               index, type (aiPropertyTypeInfo), data length, data
//   meshes:     count; per mesh: primitive types, material index, vertex count, face count, parts
//               (bit 0: normals, bits 1-8: colour sets 0-7, bits 9-16: texture sets 0-7), the UV
//               component count of each texture set present; positions (x, y, z), normals,
//               colours (r, g, b, a) per set, texture coordinates (u, v, w) per set; per face:
//               index count, indices
//   nodes:      from the root, each before its children: name, transformation (16, row by row),
//               mesh count, mesh indices, child count
//   "End."
#pragma once

#include <assimp/color4.h>
#include <assimp/matrix4x4.h>
#include <assimp/vector3.h>

#include <bit>
#include <cstdint>

namespace orvel::scenestream {

// Arrays of vectors, colours and matrices go out and come in as their bytes.
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(aiVector3D) == 12 && sizeof(aiColor4D) == 16 && sizeof(aiMatrix4x4) == 64);

inline constexpr char kMagic[8] = {'O', 'r', 'v', 'S', 'c', 'e', 'n', 'e'};
inline constexpr char kEndMark[4] = {'E', 'n', 'd', '.'};
inline constexpr std::uint32_t kHeaderBytes = sizeof kMagic + 8;

inline constexpr std::uint32_t kNormalsPart = 1u << 0;
inline constexpr std::uint32_t kFirstColourPart = 1u << 1;
inline constexpr std::uint32_t kFirstTexturePart = 1u << 9;
inline constexpr std::uint32_t kAllParts = (1u << 17) - 1;

}  // namespace orvel::scenestream
