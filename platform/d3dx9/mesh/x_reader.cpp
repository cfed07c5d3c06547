#include "x_reader.h"

#include "../file_access.h"
#include "x_compressed.h"
#include "x_tokens.h"

#include <d3dx9.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace d3dx {

namespace {

class XParser {
public:
    XParser(XTokens& tokens, XScene& scene) : tokens_(tokens), scene_(scene) {}

    bool file() {
        while (tokens_.peek() != XToken::End)
            if (!object({Scope::File}, 0)) return false;
        return true;
    }

private:
    // Where an object stands: what it may hold and which frame or mesh encloses it.
    enum class Scope { File, Frame, Mesh, Leaf };
    struct Place {
        Scope scope;
        int frame = -1;
        int mesh = -1;
    };

    // One data object or template; `materials` counts Material objects.
    bool object(Place at, int depth, uint32_t* materials = nullptr) {
        if (depth > kMaxXNesting || tokens_.next() != XToken::Name) return false;
        const std::string kind = tokens_.text();
        if (kind == "template") return tokens_.next() == XToken::Name && open() && templateBody();
        if (tokens_.peek() == XToken::Name) tokens_.next();
        if (tokens_.peek() == XToken::Guid) tokens_.next();
        if (!open()) return false;

        const Place leaf{Scope::Leaf};
        if (kind == "Material") {  // colours and power
            if (materials != nullptr) ++*materials;
            return floats(11) && children(leaf, depth);
        }
        if (kind == "TextureFilename") return tokens_.next() == XToken::String && children(leaf, depth);
        // Animations are no part of the mesh; they are checked for the importers that read them.
        if (kind == "AnimationSet" || kind == "Animation") return children(leaf, depth);
        if (kind == "AnimationKey") return animationKeyBody() && children(leaf, depth);
        if (at.scope == Scope::File || at.scope == Scope::Frame) {
            if (kind == "Frame") return frameBody(at.frame, depth);
            if (kind == "Mesh") return meshBody(at.frame, depth);
        }
        if (at.scope == Scope::Frame && kind == "FrameTransformMatrix")
            return floats(scene_.frames[at.frame].matrix, 16) && children(leaf, depth);
        if (at.scope == Scope::Mesh) {
            XMesh& mesh = scene_.meshes[at.mesh];
            if (kind == "MeshNormals" || kind == "MeshTextureCoords" || kind == "MeshMaterialList" ||
                kind == "MeshVertexColors")
                mesh.repeatsAPart = mesh.repeatsAPart || !mesh.partsSeen.insert(kind).second;
            if (kind == "MeshNormals") return normalsBody(mesh) && children(leaf, depth);
            if (kind == "MeshTextureCoords") return textureCoordsBody(mesh) && children(leaf, depth);
            if (kind == "MeshMaterialList") return materialListBody(mesh) && children(leaf, depth, &mesh.materialsListed);
            if (kind == "MeshVertexColors") return vertexColorsBody(mesh) && children(leaf, depth);
            if (kind == "SkinWeights") return skinWeightsBody(mesh) && children(leaf, depth);
        }
        return skipBody(depth);
    }

    // Child objects and references up to the closing brace; `materials` counts Material
    // objects and references.
    bool children(Place at, int depth, uint32_t* materials = nullptr) {
        for (;;) {
            switch (tokens_.peek()) {
                case XToken::CloseBrace: tokens_.next(); return true;
                case XToken::OpenBrace:
                    if (!reference()) return false;
                    if (materials != nullptr) ++*materials;
                    break;
                case XToken::Name:
                    if (!object(at, depth + 1, materials)) return false;
                    break;
                default: return false;
            }
        }
    }

    // "{ Name }", "{ <guid> }" or both: a reference to an object defined elsewhere.
    bool reference() {
        tokens_.next();
        for (;;) {
            const XToken token = tokens_.next();
            if (token == XToken::CloseBrace) return true;
            if (token != XToken::Name && token != XToken::Guid) return false;
        }
    }

    // A template's members and restrictions up to its closing brace. A template holds no braces:
    // importers end it at the first '}', so one inside would start objects they read.
    bool templateBody() {
        for (;;) {
            switch (tokens_.next()) {
                case XToken::CloseBrace: return true;
                case XToken::OpenBrace:
                case XToken::End:
                case XToken::Error: return false;
                case XToken::Integer:
                case XToken::Float: tokens_.skipList(); break;
                default: break;
            }
        }
    }

    // The rest of an object this reader does not use, nested objects included, without recursion.
    bool skipBody(int depth) {
        int level = 1;
        while (level > 0) {
            switch (tokens_.next()) {
                case XToken::OpenBrace:
                    if (depth + ++level > kMaxXNesting) return false;
                    break;
                case XToken::CloseBrace: --level; break;
                case XToken::Integer:
                case XToken::Float: tokens_.skipList(); break;
                case XToken::End:
                case XToken::Error: return false;
                default: break;
            }
        }
        return true;
    }

    bool frameBody(int parent, int depth) {
        const size_t meshesBefore = scene_.meshes.size();
        XFrame frame;
        frame.parent = parent;
        scene_.frames.push_back(frame);
        const int index = int(scene_.frames.size()) - 1;
        if (!children({Scope::Frame, index}, depth)) return false;
        // A frame with no mesh in or below it is not kept, nor are the frames below it.
        if (scene_.meshes.size() == meshesBefore) scene_.frames.resize(size_t(index));
        return true;
    }

    bool meshBody(int frame, int depth) {
        scene_.meshes.emplace_back();
        const int index = int(scene_.meshes.size()) - 1;
        XMesh& mesh = scene_.meshes.back();
        mesh.frame = frame;
        uint32_t vertexCount = 0;
        if (!count(&vertexCount, 3)) return false;
        mesh.positions.resize(size_t(vertexCount) * 3);
        if (!floats(mesh.positions.data(), mesh.positions.size())) return false;
        if (!faces(vertexCount, &mesh.faceSizes, &mesh.corners)) return false;
        return children({Scope::Mesh, frame, index}, depth);
    }

    // A face list: its count, then per face a corner count and that many indices below `limit`.
    bool faces(uint32_t limit, std::vector<uint32_t>* sizes, std::vector<uint32_t>* corners) {
        uint32_t faceCount = 0;
        if (!count(&faceCount, 1)) return false;
        sizes->reserve(faceCount);
        for (uint32_t f = 0; f < faceCount; ++f) {
            uint32_t size = 0;
            if (!count(&size, 1)) return false;
            sizes->push_back(size);
            for (uint32_t c = 0; c < size; ++c) {
                uint32_t corner = 0;
                if (!index(limit, &corner)) return false;
                corners->push_back(corner);
            }
        }
        return true;
    }

    bool normalsBody(XMesh& mesh) {
        uint32_t normalCount = 0;
        if (!count(&normalCount, 3)) return false;
        mesh.normals.resize(size_t(normalCount) * 3);
        if (!floats(mesh.normals.data(), mesh.normals.size())) return false;
        std::vector<uint32_t> sizes;
        if (!faces(normalCount, &sizes, &mesh.normalCorners)) return false;
        // Every face needs a normal for each of its corners.
        return sizes == mesh.faceSizes;
    }

    bool textureCoordsBody(XMesh& mesh) {
        uint32_t coordCount = 0;
        if (!count(&coordCount, 2) || coordCount != mesh.vertexCount()) return false;
        mesh.uvs.resize(size_t(coordCount) * 2);
        return floats(mesh.uvs.data(), mesh.uvs.size());
    }

    // Fewer indices than faces: the last one holds for the rest.
    bool materialListBody(XMesh& mesh) {
        uint32_t indexCount = 0;
        if (!integer(&mesh.materialCount) || !count(&indexCount, 1)) return false;
        const size_t faceCount = mesh.faceSizes.size();
        if (indexCount > faceCount || (indexCount == 0 && faceCount > 0)) return false;
        mesh.faceMaterials.reserve(faceCount);
        for (uint32_t i = 0; i < indexCount; ++i) {
            uint32_t material = 0;
            if (!index(mesh.materialCount, &material)) return false;
            mesh.faceMaterials.push_back(material);
        }
        if (faceCount > 0) mesh.faceMaterials.resize(faceCount, mesh.faceMaterials.back());
        return true;
    }

    bool vertexColorsBody(const XMesh& mesh) {
        uint32_t colourCount = 0;
        if (!count(&colourCount, 5)) return false;
        for (uint32_t i = 0; i < colourCount; ++i) {
            uint32_t vertex = 0;
            if (!index(uint32_t(mesh.vertexCount()), &vertex) || !floats(4)) return false;
        }
        return true;
    }

    // The bone's frame name, its vertices and weights, and its offset matrix.
    bool skinWeightsBody(const XMesh& mesh) {
        uint32_t weightCount = 0;
        if (tokens_.next() != XToken::String || !count(&weightCount, 2)) return false;
        for (uint32_t i = 0; i < weightCount; ++i) {
            uint32_t vertex = 0;
            if (!index(uint32_t(mesh.vertexCount()), &vertex)) return false;
        }
        return floats(uint64_t(weightCount) + 16);  // the weights, then the offset matrix
    }

    // The key type (rotation, scale, position, matrix), then per key its time and values.
    bool animationKeyBody() {
        uint32_t type = 0, keyCount = 0;
        if (!integer(&type) || type > 4 || !count(&keyCount, 2)) return false;
        const uint32_t size = type == 0 ? 4 : type <= 2 ? 3 : 16;
        for (uint32_t k = 0; k < keyCount; ++k) {
            uint32_t time = 0, valueCount = 0;
            if (!integer(&time) || !integer(&valueCount) || valueCount != size || !floats(size)) return false;
        }
        return true;
    }

    bool open() { return tokens_.next() == XToken::OpenBrace; }

    bool integer(uint32_t* value) {
        if (tokens_.next() != XToken::Integer) return false;
        *value = tokens_.integer();
        return true;
    }

    // A count of items of `numbersEach` numbers that the rest of the file can hold.
    bool count(uint32_t* value, uint64_t numbersEach) {
        return integer(value) && tokens_.canHold(uint64_t(*value) * numbersEach);
    }

    bool index(uint32_t limit, uint32_t* value) { return integer(value) && *value < limit; }

    // Numbers that must fit a float; stored when `values` is given.
    bool floats(float* values, uint64_t n) {
        for (uint64_t i = 0; i < n; ++i) {
            const XToken token = tokens_.next();
            if ((token != XToken::Float && token != XToken::Integer) || std::fabs(tokens_.number()) > FLT_MAX)
                return false;
            if (values != nullptr) values[i] = float(tokens_.number());
        }
        return true;
    }
    bool floats(uint64_t n) { return floats(nullptr, n); }

    XTokens& tokens_;
    XScene& scene_;
};

}  // namespace

HRESULT readXFile(const uint8_t* data, size_t size, XScene* scene, size_t maxNameLength) {
    *scene = XScene();
    // "xof 0303txt 0032": magic, version, format, float size.
    if (size < 16 || std::memcmp(data, "xof ", 4) != 0) return D3DXERR_INVALIDDATA;
    const std::string format(reinterpret_cast<const char*>(data) + 8, 4);
    const std::string floatSize(reinterpret_cast<const char*>(data) + 12, 4);
    const bool compressed = format == "tzip" || format == "bzip";
    const bool binary = format == "bin " || format == "bzip";
    if ((format != "txt " && format != "bin " && !compressed) || (floatSize != "0032" && floatSize != "0064"))
        return D3DXERR_INVALIDDATA;
    std::vector<uint8_t> inflated;
    size_t body = 16;
    if (compressed) {
        if (!inflateXFile(data + body, size - body, kXFile.maxBytes, &inflated)) return D3DXERR_INVALIDDATA;
        data = inflated.data();
        size = inflated.size();
        body = 0;
    } else {
        // The rest of a text file's header line is no content: importers skip it, and the reader
        // must judge the same objects they read.
        while (!binary && body < size && data[body] != '\n' && data[body] != '\r') ++body;
    }
    XTokens tokens(data + body, size - body, binary, floatSize == "0064", maxNameLength);
    XParser parser(tokens, *scene);
    if (!parser.file()) {
        *scene = XScene();
        return D3DXERR_INVALIDDATA;
    }
    return D3D_OK;
}

}  // namespace d3dx
