#include "x_import.h"

#include <d3dx9.h>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <unordered_map>

namespace d3dx {

namespace {

// Assimp's .x reader turns the file's data into its own conventions: z negated (positions,
// normals), v replaced by 1 - v and the corner order of every face reversed. Undone here.
struct FileVertex {
    float position[3];
    float normal[3];
    float uv[2];
};

FileVertex fileVertex(const aiMesh& mesh, unsigned i) {
    FileVertex v{};
    const aiVector3D& p = mesh.mVertices[i];
    v.position[0] = p.x;
    v.position[1] = p.y;
    v.position[2] = -p.z;
    if (mesh.HasNormals()) {
        const aiVector3D& n = mesh.mNormals[i];
        v.normal[0] = n.x;
        v.normal[1] = n.y;
        v.normal[2] = -n.z;
    }
    if (mesh.HasTextureCoords(0)) {
        v.uv[0] = mesh.mTextureCoords[0][i].x;
        v.uv[1] = 1.0f - mesh.mTextureCoords[0][i].y;
    }
    return v;
}

class MeshBuilder {
public:
    MeshBuilder(bool normals, bool uvs) : normals_(normals), uvs_(uvs) {
        mesh_.fvf = D3DFVF_XYZ | (normals ? D3DFVF_NORMAL : 0) | (uvs ? D3DFVF_TEX1 : 0);
        mesh_.stride = 12 + (normals ? 12 : 0) + (uvs ? 8 : 0);
    }

    void addMesh(const aiMesh& mesh) {
        std::vector<uint32_t> index(mesh.mNumVertices);
        for (unsigned i = 0; i < mesh.mNumVertices; ++i) index[i] = vertexIndex(fileVertex(mesh, i));
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            const aiFace& face = mesh.mFaces[f];
            if (face.mNumIndices < 3) continue;
            // The file's corner order is the reverse of Assimp's; fan from the file's first corner.
            std::vector<uint32_t> corners;
            for (unsigned c = face.mNumIndices; c-- > 0;) corners.push_back(index[face.mIndices[c]]);
            for (size_t c = 1; c + 1 < corners.size(); ++c) {
                mesh_.indices.insert(mesh_.indices.end(), {corners[0], corners[c], corners[c + 1]});
                mesh_.attributes.push_back(mesh.mMaterialIndex);
            }
        }
    }

    MeshData take() { return std::move(mesh_); }

private:
    // Equal vertices are shared, as in the file, where Assimp keeps one per face corner.
    uint32_t vertexIndex(const FileVertex& v) {
        uint8_t record[32];
        size_t size = 0;
        auto put = [&](const float* values, size_t count) {
            std::memcpy(record + size, values, count * 4);
            size += count * 4;
        };
        put(v.position, 3);
        if (normals_) put(v.normal, 3);
        if (uvs_) put(v.uv, 2);
        const std::string key(reinterpret_cast<const char*>(record), size);
        auto [found, added] = known_.emplace(key, mesh_.vertexCount);
        if (added) {
            mesh_.vertices.insert(mesh_.vertices.end(), record, record + size);
            ++mesh_.vertexCount;
        }
        return found->second;
    }

    bool normals_;
    bool uvs_;
    MeshData mesh_;
    std::unordered_map<std::string, uint32_t> known_;
};

}  // namespace

HRESULT importXFile(const std::string& path, MeshData* mesh) {
    if (!std::ifstream(path, std::ios::binary)) return D3DERR_NOTFOUND;
    Assimp::Importer importer;
    // Frames are applied to the vertices; faces stay as the file has them (no triangulation).
    const aiScene* scene = importer.ReadFile(path, aiProcess_PreTransformVertices);
    if (scene == nullptr || scene->mNumMeshes == 0) return D3DXERR_INVALIDDATA;

    std::vector<const aiMesh*> meshes(scene->mMeshes, scene->mMeshes + scene->mNumMeshes);
    std::stable_sort(meshes.begin(), meshes.end(),
                     [](const aiMesh* a, const aiMesh* b) { return a->mMaterialIndex < b->mMaterialIndex; });
    bool normals = false, uvs = false;
    for (const aiMesh* m : meshes) {
        normals = normals || m->HasNormals();
        uvs = uvs || m->HasTextureCoords(0);
    }
    MeshBuilder builder(normals, uvs);
    for (const aiMesh* m : meshes) builder.addMesh(*m);
    *mesh = builder.take();
    if (mesh->indices.empty()) return D3DXERR_INVALIDDATA;
    return D3D_OK;
}

}  // namespace d3dx
