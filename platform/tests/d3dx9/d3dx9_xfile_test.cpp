// The .x reader: what it refuses, what it skips, and how a file's meshes become one mesh.
#include "mesh/x_import.h"
#include "mesh/x_reader.h"
#include "mesh/x_tokens.h"

#include <d3dx9.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Both wrappers pass the string's bytes as file data; read only parses, while assemble also builds
// one mesh from the result.
HRESULT read(const std::string& bytes, d3dx::XScene* scene) {
    return d3dx::readXFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), scene);
}

HRESULT assemble(const std::string& bytes, d3dx::MeshData* mesh) {
    return d3dx::meshFromXFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), mesh);
}

// The header used by text cases: text format with 32-bit floats.
const std::string kText = "xof 0303txt 0032\n";

// Writes `open` depth times, then `close` depth times: nested("{", "}", 2) gives "{{}}", and an
// empty close leaves only the opens.
std::string nested(const std::string& open, const std::string& close, int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

// Binary tokens: a word code, then a count and data where the token carries any.
struct Binary {
    // The 16-byte header; the substr(16) calls below strip it so token streams can be spliced
    // together.
    std::string bytes = "xof 0303bin 0032";
    // word and dword append the value's bytes as they lie in memory.
    Binary& word(uint16_t code) { return raw(&code, 2); }
    Binary& dword(uint32_t value) { return raw(&value, 4); }
    // A name token is code 1, the byte count, then the bytes with no terminator.
    Binary& name(const std::string& text) {
        word(1).dword(uint32_t(text.size()));
        bytes += text;
        return *this;
    }
    // Integer and float lists put the element count before the elements.
    Binary& integers(std::vector<uint32_t> values) {
        word(6).dword(uint32_t(values.size()));
        for (uint32_t v : values) dword(v);
        return *this;
    }
    Binary& floats(std::vector<float> values) {
        word(7).dword(uint32_t(values.size()));
        for (float v : values) raw(&v, 4);
        return *this;
    }
    Binary& raw(const void* data, size_t size) {
        bytes.append(static_cast<const char*>(data), size);
        return *this;
    }
};

// The binary form of the text triangle: a count of three vertices, nine coordinates, then one face
// of three corners 0, 1, 2.
std::string binaryTriangle() {
    return Binary()
        .name("Mesh").word(10)
        .integers({3}).floats({1, 2, 3, 4, 5, 6, 7, 8, 9})
        .integers({1, 3, 0, 1, 2})
        .word(11)
        .bytes;
}

TEST(XReader, RefusesMalformedFiles) {
    // Three vertices and one face of three corners; each case below breaks one thing around or
    // inside it.
    const std::string triangle = "3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;";
    struct Case {
        const char* what;
        std::string file;
    };
    // Each case breaks one rule: counts larger than the remaining bytes could hold, indices equal
    // to their count where valid ones lie below it, per-face or per-vertex lists that do not match
    // the mesh, nesting two levels past kMaxXNesting, or text that cannot be tokenised.
    const Case cases[] = {
        {"no header", "Mesh { " + triangle + " }"},
        {"compressed without blocks", "xof 0303tzip0032 Mesh { " + triangle + " }"},
        {"unknown float size", "xof 0303txt 0016 Mesh { " + triangle + " }"},
        {"truncated binary", binaryTriangle().substr(0, 50)},
        {"binary list longer than the file", Binary().integers({}).bytes.substr(0, 18) + "\xff\xff\xff\x7f"},
        {"vertex count beyond the file", kText + "Mesh { 100000; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }"},
        {"face count beyond the file", kText + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 4000000000; 3;0,1,2;; }"},
        {"face count beyond the file after words on the header line",
         "xof 0303txt 0032 Unknown\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 4000000000; 3;0,1,2;; }"},
        {"vertex index equal to the count", kText + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,3;; }"},
        {"binary vertex index equal to the count",
         Binary().name("Mesh").word(10).integers({3}).floats({1, 2, 3, 4, 5, 6, 7, 8, 9}).integers({1, 3, 0, 1, 3}).word(11).bytes},
        {"normal index equal to the count",
         kText + "Mesh { " + triangle + " MeshNormals { 1; 0;0;1;; 1; 3;0,0,1;; } }"},
        {"normal faces unlike the mesh's", kText + "Mesh { " + triangle + " MeshNormals { 1; 0;0;1;; 1; 4;0,0,0,0;; } }"},
        {"texture coordinates for fewer vertices", kText + "Mesh { " + triangle + " MeshTextureCoords { 2; 0;0;, 1;1;; } }"},
        {"material index equal to the count", kText + "Mesh { " + triangle + " MeshMaterialList { 1; 1; 1;; } }"},
        {"more material indices than faces", kText + "Mesh { " + triangle + " MeshMaterialList { 2; 2; 0, 1;; } }"},
        {"vertex colour for a missing vertex", kText + "Mesh { " + triangle + " MeshVertexColors { 1; 3;1;1;1;1;;; } }"},
        {"skin weight for a missing vertex",
         kText + "Mesh { " + triangle + " SkinWeights { \"b\"; 1; 3; 1.0; " + nested("0,", "", 16) + "; } }"},
        {"animation keys beyond the file", kText + "AnimationSet { Animation { AnimationKey { 2; 100000; 0; 3; 0;0;0;;; } } }"},
        {"animation key of the wrong size", kText + "AnimationSet { Animation { AnimationKey { 2; 1; 0; 4; 0;0;0;0;;; } } }"},
        {"number too large for a float", kText + "Mesh { 3; 1e39;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }"},
        {"unterminated string", kText + "TextureFilename { \"never closed; }"},
        {"unclosed object", kText + "Mesh { " + triangle},
        {"number where an object belongs", kText + "Mesh { " + triangle + " 7; }"},
        {"frames nested too deep", kText + nested("Frame {", "}", d3dx::kMaxXNesting + 2)},
        {"unknown object nested too deep", kText + "Unknown " + nested("{", "}", d3dx::kMaxXNesting + 2)},
        {"template holding a brace", kText + "template T { {} Mesh { 0; 0; } }"},
    };
    for (const Case& c : cases) {
        d3dx::XScene scene;
        // A refused file must leave no meshes in the scene.
        EXPECT_EQ(read(c.file, &scene), D3DXERR_INVALIDDATA) << c.what;
        EXPECT_TRUE(scene.meshes.empty()) << c.what;
    }
}

TEST(XReader, NamesAndTextureFileNamesHoldAtMost255Bytes) {
    const std::string triangle = "3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;";
    const std::string material = "1;1;1;1;; 1; 0;0;0;; 0;0;0;;";
    // The same name in six places: a frame, a mesh, a material, a texture file name, a reference
    // to a material, and a binary frame. In the reference case, the declared material's name has
    // the same length but ends in 'm'. The binary frame is its name tokens, an opening token, the
    // triangle's tokens without their header, and a closing token.
    const auto files = [&](const std::string& name) {
        return std::vector<std::string>{
            kText + "Frame " + name + " { Mesh { " + triangle + " } }",
            kText + "Mesh " + name + " { " + triangle + " }",
            kText + "Mesh { " + triangle + " MeshMaterialList { 1; 1; 0;; Material " + name + " { " + material + " } } }",
            kText + "Mesh { " + triangle + " MeshMaterialList { 1; 1; 0;; Material { " + material +
                " TextureFilename { \"" + name + "\"; } } } }",
            kText + "Material " + name.substr(1) + "m { " + material + " }\nMesh { " + triangle +
                " MeshMaterialList { 1; 1; 0;; { " + name + " } } }",
            Binary().name("Frame").name(name).word(10).bytes + binaryTriangle().substr(16) + Binary().word(11).bytes.substr(16),
        };
    };
    // kMaxXNameLength bytes must read in every placement, and one byte more must be refused.
    for (const std::string& file : files(std::string(d3dx::kMaxXNameLength, 'n'))) {
        d3dx::XScene scene;
        EXPECT_EQ(read(file, &scene), D3D_OK) << file;
    }
    for (const std::string& file : files(std::string(d3dx::kMaxXNameLength + 1, 'n'))) {
        d3dx::XScene scene;
        EXPECT_EQ(read(file, &scene), D3DXERR_INVALIDDATA) << file;
    }
}

std::string fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // Reads the whole file as bytes; a file that cannot be opened yields an empty string.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The same mesh from a compressed file and from its original.
void expectSameMesh(const std::string& compressed, const std::string& original) {
    // Both files must assemble, and every field of the two results must match byte for byte.
    d3dx::MeshData inflated, plain;
    ASSERT_EQ(assemble(fileBytes(compressed), &inflated), D3D_OK) << compressed;
    ASSERT_EQ(assemble(fileBytes(original), &plain), D3D_OK) << original;
    EXPECT_EQ(inflated.fvf, plain.fvf);
    EXPECT_EQ(inflated.vertexCount, plain.vertexCount);
    EXPECT_EQ(inflated.vertices, plain.vertices);
    EXPECT_EQ(inflated.indices, plain.indices);
    EXPECT_EQ(inflated.attributes, plain.attributes);
}

TEST(XReader, CompressedFilesReadAsTheirOriginals) {
    const std::string data = D3DX9_TEST_DATA;
    expectSameMesh(data + "/d3dx9_donut_tzip.x", std::string(VELMORA_DATA) + "/donut.x");  // several blocks
    expectSameMesh(data + "/d3dx9_triangle_bzip.x", data + "/d3dx9_triangle_bin.x");
}

void putWord(std::string& bytes, size_t at, uint32_t value, int size) {
    // Writes the low `size` bytes of value least significant first, in place, without growing the
    // string.
    for (int i = 0; i < size; ++i) bytes[at + i] = char(value >> (8 * i));
}

uint32_t wordAt(const std::string& bytes, size_t at, int size) {
    uint32_t value = 0;
    // Reads `size` bytes as little-endian, starting from the last: bytes 0x34, 0x12 give 0x1234.
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | uint8_t(bytes[at + i]);
    return value;
}

TEST(XReader, DamagedCompressedFilesAreRefused) {
    // The header, the whole file's size at 16, the first block's sizes at 20 and 22 and "CK" at 24.
    // The triangle is one block, the donut several of 32768 bytes.
    const std::string triangle = fileBytes(std::string(D3DX9_TEST_DATA) + "/d3dx9_triangle_bzip.x");
    const std::string donut = fileBytes(std::string(D3DX9_TEST_DATA) + "/d3dx9_donut_tzip.x");
    ASSERT_GT(triangle.size(), 30u);
    ASSERT_GT(donut.size(), 100u);
    // total is the whole file's size field, and inflated is the first block's uncompressed size at
    // 20.
    const uint32_t total = wordAt(triangle, 16, 4), inflated = wordAt(triangle, 20, 2);
    // The first block's compressed size at 22 counts from 24, so the second block's header starts
    // at 24 plus that size, with its own uncompressed size first.
    const size_t second = 24 + wordAt(donut, 22, 2);  // the donut's second block
    struct Case {
        const char* what;
        const std::string& file;
        size_t at;
        uint32_t value;
        int size;
    };
    // Each case rewrites one little-endian field. Whole sizes are off by one either way, past 256
    // MiB or below the 16-byte header. Block sizes disagree with what inflates, or exceed 32768
    // bytes. Compressed sizes point past the file or have no data. One case changes the signature.
    const Case cases[] = {
        {"whole size one more than the blocks", triangle, 16, total + 1, 4},
        {"whole size one less than the blocks", triangle, 16, total - 1, 4},
        {"whole size beyond the .x limit", triangle, 16, (256u << 20) + 1, 4},
        {"whole size smaller than the header", triangle, 16, 15, 4},
        {"block inflating beyond its size", triangle, 20, inflated - 1, 2},
        {"block inflating short of its size", triangle, 20, inflated + 1, 2},
        {"empty block", triangle, 20, 0, 2},
        {"block larger than an MSZIP block", donut, 20, 32769, 2},
        {"second block inflating beyond its size", donut, second, 32767, 2},
        {"compressed size beyond the file", triangle, 22, 0xFFFF, 2},
        {"compressed size without its data", triangle, 22, 2, 2},
        {"no signature", triangle, 24, 'C' | ('X' << 8), 2},
    };
    for (const Case& c : cases) {
        // Each case starts from an untouched copy, so only one field differs.
        std::string damaged = c.file;
        putWord(damaged, c.at, c.value, c.size);
        d3dx::XScene scene;
        EXPECT_EQ(read(damaged, &scene), D3DXERR_INVALIDDATA) << c.what;
    }
    // A donut missing its last byte, one with bytes past its last block, and one cut after 19
    // bytes, inside the 4-byte size at 16.
    const std::string cut[] = {donut.substr(0, donut.size() - 1), donut + "\x01\x00\x01\x00C", donut.substr(0, 19)};
    for (const std::string& damaged : cut) {
        d3dx::XScene scene;
        EXPECT_EQ(read(damaged, &scene), D3DXERR_INVALIDDATA) << damaged.size() << " bytes";
    }
}

TEST(XReader, SkipsWhatAMeshDoesNotNeed) {
    // One file holding what the reader passes over: a template, '#' and '//' comments, a Header
    // object, a named top-level material, an animation with a reference, GUIDs on frames and
    // VertexDuplicationIndices.
    const std::string file = kText +
                             "template Mesh { <3D82AB44-62DA-11cf-AB39-0020AF71E433> DWORD n; array Vector v[n]; [...] }\n"
                             "# comment\n"
                             "Header { 1; 0; 1; }  // comment\n"
                             "Material Shared { 1;1;1;1;; 5; 0;0;0;; 0;0;0;; TextureFilename { \"a b.png\"; } }\n"
                             "AnimationSet { Animation { { Deepest } AnimationKey { 0; 1; 0; 4; 1;0;0;0;;; } } }\n" +
                             nested("Frame <01234567-0123-0123-0123-0123456789AB> {", "", d3dx::kMaxXNesting - 1) +
                             "Mesh Inner { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;"
                             " VertexDuplicationIndices { 3; 3; 0, 1, 2; }"
                             " MeshMaterialList { 1; 1; 0;; { Shared } } }" +
                             nested("", "}", d3dx::kMaxXNesting - 1);
    d3dx::XScene scene;
    ASSERT_EQ(read(file, &scene), D3D_OK);
    ASSERT_EQ(scene.meshes.size(), 1u);
    // kMaxXNesting − 1 nested frames are indexed 0 to kMaxXNesting − 2, and the mesh inside the
    // innermost is attached to the last index.
    EXPECT_EQ(scene.frames.size(), size_t(d3dx::kMaxXNesting - 1));
    EXPECT_EQ(scene.meshes[0].frame, d3dx::kMaxXNesting - 2);
    // The reference to Shared keeps the list's index 0 for the one face.
    EXPECT_EQ(scene.meshes[0].faceMaterials, std::vector<uint32_t>{0});

    // A binary template declaration: keyword, name, GUID, members and "[...]".
    const char guid[16] = {};
    Binary declared;
    declared.word(31).name("Mesh").word(10).word(5).raw(guid, 16).word(41).name("n").word(20);
    declared.word(14).word(18).word(18).word(18).word(15).word(11);
    // The template tokens are followed by the triangle's tokens without their 16-byte header, so
    // both share one file.
    declared.bytes += binaryTriangle().substr(16);
    EXPECT_EQ(read(declared.bytes, &scene), D3D_OK);
    // scene still held the text mesh, whose last coordinate is 0, so 9 at meshes[0] shows the
    // second read replaced it with the binary triangle.
    EXPECT_EQ(scene.meshes.at(0).positions.back(), 9.0f);
}

struct Vec3 {
    float x, y, z;
    bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
};

Vec3 field(const d3dx::MeshData& mesh, uint32_t vertex, size_t offset) {
    Vec3 v;
    // Copies 12 bytes at vertex × stride + offset; in this position-and-normal layout, offset 0 is
    // the position and 12 the normal.
    std::memcpy(&v, mesh.vertices.data() + size_t(vertex) * mesh.stride + offset, sizeof v);
    return v;
}

TEST(XMeshAssembly, FramesMoveTheirMeshesAndMaterialListsFollowEachOther) {
    // Child turns x into y, Root then moves by (10, 20, 30); Empty's scale reaches no mesh; a
    // second mesh outside any frame.
    const std::string file = kText +
                             "Frame Root { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 10,20,30,1;; }\n"
                             " Frame Empty { FrameTransformMatrix { 2,0,0,0, 0,2,0,0, 0,0,2,0, 0,0,0,1;; } Frame { } }\n"
                             " Frame Child {\n"
                             "  Mesh { 4; 1;0;0;, 0;0;0;, 0;0;1;, 1;0;1;; 2; 3;0,1,2;, 3;0,2,3;;\n"
                             "   MeshNormals { 1; 1;0;0;; 2; 3;0,0,0;, 3;0,0,0;; }\n"
                             "   MeshMaterialList { 2; 1; 1;; } }\n"
                             "  FrameTransformMatrix { 0,1,0,0, -1,0,0,0, 0,0,1,0, 0,0,0,1;; } } }\n"
                             "Mesh { 3; 5;5;5;, 6;5;5;, 5;6;5;; 1; 3;0,1,2;; }\n";
    d3dx::MeshData mesh;
    ASSERT_EQ(assemble(file, &mesh), D3D_OK);
    // Normals are present because one mesh has them; the second mesh's vertices get zero normals.
    EXPECT_EQ(mesh.fvf, DWORD(D3DFVF_XYZ | D3DFVF_NORMAL));
    // Four vertices from the first mesh and three from the second.
    ASSERT_EQ(mesh.vertexCount, 7u);
    // Child's matrix follows its mesh in the file yet still applies. It maps x to y, so vertex 0
    // (1, 0, 0) becomes (0, 1, 0), and Root adds (10, 20, 30) to give (10, 21, 30). Vertex 3 (1,
    // 0, 1) gives (10, 21, 31).
    EXPECT_EQ(field(mesh, 0, 0), (Vec3{10, 21, 30}));
    EXPECT_EQ(field(mesh, 3, 0), (Vec3{10, 21, 31}));
    // The normal (1, 0, 0) turns to (0, 1, 0) but takes no translation.
    EXPECT_EQ(field(mesh, 0, 12), (Vec3{0, 1, 0}));
    EXPECT_EQ(field(mesh, 4, 0), (Vec3{5, 5, 5}));  // the second mesh stays where it is
    EXPECT_EQ(field(mesh, 4, 12), (Vec3{0, 0, 0}));
    // One index holds for both faces; the second mesh's faces come after the first's two materials.
    EXPECT_EQ(mesh.attributes, (std::vector<DWORD>{1, 1, 2}));
    // Each quad splits into the fan triangles (0, 1, 2) and (0, 2, 3); the second mesh's corners
    // are numbered from 4.
    EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6}));
}

TEST(XMeshAssembly, CornersWithAnotherNormalGetACopyOfTheirVertex) {
    // Two quads sharing the edge 1-2, one normal per quad.
    const std::string file = kText +
                             "Mesh { 6; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;, 2;0;0;, 2;1;0;; 2; 4;0,3,2,1;, 4;1,2,5,4;;\n"
                             " MeshNormals { 2; 0;0;-1;, 0;1;0;; 2; 4;0,0,0,0;, 4;1,1,1,1;; } }\n";
    d3dx::MeshData mesh;
    ASSERT_EQ(assemble(file, &mesh), D3D_OK);
    // Vertices 1 and 2 each sit in both quads with different normals, so each gets one copy, 6 + 2
    // = 8; two quads of two triangles give 12 indices.
    ASSERT_EQ(mesh.vertexCount, 8u);
    ASSERT_EQ(mesh.indices.size(), 12u);
    for (size_t k = 0; k < 12; ++k) {
        const Vec3 normal = field(mesh, mesh.indices[k], 12);
        // The first quad's six corners must all carry its normal, and the second quad's six must
        // carry theirs.
        EXPECT_EQ(normal, k < 6 ? (Vec3{0, 0, -1}) : (Vec3{0, 1, 0})) << "corner " << k;
    }
    // The second quad (1, 2, 5, 4) uses copies of 1 and 2 at the same places.
    EXPECT_EQ(field(mesh, mesh.indices[6], 0), (Vec3{1, 0, 0}));
    EXPECT_EQ(field(mesh, mesh.indices[7], 0), (Vec3{1, 1, 0}));
    // Split as a fan, the second quad gives (1, 2, 5) and (1, 5, 4), so corners 6 and 7 stand for
    // 1 and 2, and an index of 6 or more shows a copy.
    EXPECT_GE(mesh.indices[6], 6u);
}

TEST(XMeshAssembly, FilesWithoutTrianglesHaveNoMesh) {
    d3dx::MeshData mesh;
    // A frame with no mesh, and a face of only two corners, both leave no triangle to build.
    EXPECT_EQ(assemble(kText + "Frame Empty { }", &mesh), D3DXERR_INVALIDDATA);
    EXPECT_EQ(assemble(kText + "Mesh { 2; 0;0;0;, 1;0;0;; 1; 2;0,1;; }", &mesh), D3DXERR_INVALIDDATA);
}

}  // namespace
