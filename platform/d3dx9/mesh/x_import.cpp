#include "x_import.h"

#include "../file_access.h"
#include "x_reader.h"

#include <d3dx9.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace d3dx {

namespace {

// a · b for row vectors: a's transform first.
void multiply(const float* a, const float* b, float* out) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a[r * 4 + k] * b[k * 4 + c];
            out[r * 4 + c] = sum;
        }
}

bool isIdentity(const float* m) {
    for (int i = 0; i < 16; ++i)
        if (m[i] != (i % 5 == 0 ? 1.0f : 0.0f)) return false;
    return true;
}

// Each frame's matrix times its parents': where the frame's meshes land.
std::vector<std::array<float, 16>> worldMatrices(const XScene& scene) {
    std::vector<std::array<float, 16>> world(scene.frames.size());
    for (size_t f = 0; f < scene.frames.size(); ++f) {
        const XFrame& frame = scene.frames[f];
        if (frame.parent < 0)
            std::copy(frame.matrix, frame.matrix + 16, world[f].begin());
        else
            multiply(frame.matrix, world[frame.parent].data(), world[f].data());
    }
    return world;
}

// Normals go through the inverse transpose of the upper 3x3, then back to unit length.
class NormalTransform {
public:
    explicit NormalTransform(const float* m) {
        const float a = m[0], b = m[1], c = m[2], d = m[4], e = m[5], f = m[6], g = m[8], h = m[9], i = m[10];
        // The cofactor matrix is the inverse transpose up to the determinant's factor, which the
        // normalising removes (its sign is kept).
        const float cofactor[9] = {e * i - f * h, f * g - d * i, d * h - e * g, c * h - b * i, a * i - c * g,
                                   b * g - a * h, b * f - c * e, c * d - a * f, a * e - b * d};
        const float determinant = a * cofactor[0] + b * cofactor[1] + c * cofactor[2];
        const float sign = determinant < 0 ? -1.0f : 1.0f;
        for (int k = 0; k < 9; ++k) rows_[k] = cofactor[k] * sign;
    }

    void apply(float* n) const {
        float out[3];
        for (int c = 0; c < 3; ++c) out[c] = n[0] * rows_[c] + n[1] * rows_[3 + c] + n[2] * rows_[6 + c];
        const float length = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
        for (int c = 0; c < 3; ++c) n[c] = length > 0 ? out[c] / length : out[c];
    }

private:
    float rows_[9];  // row r: the normal component r's contribution, as with row vectors
};

class MeshAssembler {
public:
    MeshAssembler(bool normals, bool uvs) {
        mesh_.fvf = D3DFVF_XYZ | (normals ? D3DFVF_NORMAL : 0) | (uvs ? D3DFVF_TEX1 : 0);
        mesh_.declaration = declarationFromFvf(mesh_.fvf);
        mesh_.stride = vertexSize(mesh_.declaration);
    }

    // The file's vertices in order; a vertex whose corners name different normals is copied
    // once for each further normal.
    void add(const XMesh& source, const float* world, uint32_t firstAttribute) {
        const uint32_t base = mesh_.vertexCount;
        const size_t count = source.vertexCount();
        std::vector<Vertex> vertices(count);
        for (size_t v = 0; v < count; ++v) {
            std::copy_n(&source.positions[v * 3], 3, vertices[v].position);
            if (!source.uvs.empty()) std::copy_n(&source.uvs[v * 2], 2, vertices[v].uv);
        }
        std::vector<uint32_t> normalOf(count, kNone);
        std::unordered_map<uint64_t, uint32_t> copies;  // (vertex, normal) -> the copy's index
        std::vector<uint32_t> corners = source.corners;
        const bool hasNormals = !source.normals.empty();
        for (size_t k = 0; hasNormals && k < corners.size(); ++k) {
            const uint32_t v = corners[k], n = source.normalCorners[k];
            if (normalOf[v] == kNone) normalOf[v] = n;
            if (normalOf[v] == n) continue;
            const uint64_t key = (uint64_t(v) << 32) | n;
            auto [copy, added] = copies.emplace(key, uint32_t(vertices.size()));
            if (added) {
                vertices.push_back(vertices[v]);
                std::copy_n(&source.normals[size_t(n) * 3], 3, vertices.back().normal);
            }
            corners[k] = copy->second;
        }
        for (size_t v = 0; v < count; ++v)
            if (normalOf[v] != kNone) std::copy_n(&source.normals[size_t(normalOf[v]) * 3], 3, vertices[v].normal);

        const bool moved = world != nullptr && !isIdentity(world);
        if (moved) {
            const NormalTransform normalTransform(world);
            for (Vertex& vertex : vertices) {
                transformPoint(world, vertex.position);
                normalTransform.apply(vertex.normal);
            }
        }
        for (const Vertex& vertex : vertices) append(vertex);

        size_t first = 0;
        for (size_t f = 0; f < source.faceSizes.size(); ++f) {
            const uint32_t size = source.faceSizes[f];
            const uint32_t attribute =
                firstAttribute + (source.faceMaterials.empty() ? 0 : source.faceMaterials[f]);
            // A fan from the face's first corner; points and lines give no triangle.
            for (uint32_t c = 1; c + 1 < size; ++c) {
                triangles_.push_back({attribute,
                                      {base + corners[first], base + corners[first + c], base + corners[first + c + 1]}});
            }
            first += size;
        }
    }

    // Triangles grouped by attribute, in file order within a group.
    MeshData take() {
        std::stable_sort(triangles_.begin(), triangles_.end(),
                         [](const Triangle& a, const Triangle& b) { return a.attribute < b.attribute; });
        for (const Triangle& t : triangles_) {
            mesh_.indices.insert(mesh_.indices.end(), t.corners, t.corners + 3);
            mesh_.attributes.push_back(t.attribute);
        }
        return std::move(mesh_);
    }

private:
    static constexpr uint32_t kNone = UINT32_MAX;

    struct Vertex {
        float position[3] = {};
        float normal[3] = {};
        float uv[2] = {};
    };
    struct Triangle {
        DWORD attribute;
        uint32_t corners[3];
    };

    static void transformPoint(const float* m, float* p) {
        float out[3];
        for (int c = 0; c < 3; ++c) out[c] = p[0] * m[c] + p[1] * m[4 + c] + p[2] * m[8 + c] + m[12 + c];
        std::copy_n(out, 3, p);
    }

    // Each element of the layout at its offset: positions, normals and texture coordinates are
    // float elements of as many components as the vertex holds.
    void append(const Vertex& vertex) {
        const size_t start = mesh_.vertices.size();
        mesh_.vertices.resize(start + mesh_.stride);
        for (const D3DVERTEXELEMENT9& element : mesh_.declaration) {
            const float* values = element.Usage == D3DDECLUSAGE_POSITION ? vertex.position
                                  : element.Usage == D3DDECLUSAGE_NORMAL ? vertex.normal
                                                                          : vertex.uv;
            const size_t components = element.Type - D3DDECLTYPE_FLOAT1 + 1;
            std::memcpy(&mesh_.vertices[start + element.Offset], values, components * sizeof(float));
        }
        ++mesh_.vertexCount;
    }

    MeshData mesh_;
    std::vector<Triangle> triangles_;
};

}  // namespace

HRESULT meshFromXFile(const uint8_t* data, size_t size, MeshData* mesh) {
    XScene scene;
    if (FAILED(readXFile(data, size, &scene))) return D3DXERR_INVALIDDATA;
    bool normals = false, uvs = false;
    for (const XMesh& m : scene.meshes) {
        normals = normals || !m.normals.empty();
        uvs = uvs || !m.uvs.empty();
    }
    const auto world = worldMatrices(scene);
    MeshAssembler assembler(normals, uvs);
    // The meshes' material lists follow each other: a mesh without one has a material of its own.
    uint64_t firstAttribute = 0;
    for (const XMesh& m : scene.meshes) {
        assembler.add(m, m.frame >= 0 ? world[m.frame].data() : nullptr, DWORD(firstAttribute));
        firstAttribute += std::max<uint32_t>(m.materialCount, 1);
        if (firstAttribute > UINT32_MAX) return D3DXERR_INVALIDDATA;
    }
    *mesh = assembler.take();
    return mesh->indices.empty() ? D3DXERR_INVALIDDATA : D3D_OK;
}

HRESULT importXFile(const std::string& path, MeshData* mesh) {
    std::string bytes;
    if (!readFile(path, kXFile, &bytes)) return D3DERR_NOTFOUND;
    return meshFromXFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), mesh);
}

}  // namespace d3dx
