// .x meshes: the file's own data in device buffers, subsets, clones to other layouts.
#include "d3dx9_test_support.h"
#include "mesh/d3dx_mesh.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

using d3dx9test::DeviceTest;

// Exact comparison, because loaded and cloned positions must keep the file's values bit for bit.
struct Vec3 {
    float x, y, z;
    bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
};

// UVs are compared this way only where they are copied unchanged; loaded UVs are checked with
// float tolerance.
struct Vec2 {
    float u, v;
    bool operator==(const Vec2& o) const { return u == o.u && v == o.v; }
};

// The engine's 80-byte vertex.
const D3DVERTEXELEMENT9 kEngineDeclaration[] = {
    {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
    {0, 24, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
    {0, 28, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    {0, 36, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 1},
    {0, 44, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 2},
    {0, 56, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 3},
    {0, 68, D3DDECLTYPE_FLOAT1, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_BLENDWEIGHT, 0},
    {0, 72, D3DDECLTYPE_UBYTE4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_BLENDINDICES, 0},
    {0, 76, D3DDECLTYPE_UBYTE4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_BLENDINDICES, 1},
    D3DDECL_END()};

// Fixture holding at most one loaded mesh in `mesh`. Tests that release the mesh themselves reset
// the pointer to null, so TearDown does not release it twice.
class MeshTest : public DeviceTest {
protected:
    void TearDown() override {
        if (mesh != nullptr) mesh->Release();
        DeviceTest::TearDown();
    }

    // Loads a .x file into `mesh`. The path is widened one char per wchar_t, so it must be ASCII.
    HRESULT load(const std::string& path, DWORD options = 0) {
        const std::wstring wide(path.begin(), path.end());
        return D3DXLoadMeshFromXW(wide.c_str(), options, device, nullptr, nullptr, nullptr, nullptr, &mesh);
    }

    template <typename T>
    std::vector<T> vertexField(ID3DXMesh* of, size_t offset) {
        void* data = nullptr;
        EXPECT_EQ(of->LockVertexBuffer(D3DLOCK_READONLY, &data), D3D_OK);
        std::vector<T> values(of->GetNumVertices());
        for (size_t i = 0; i < values.size(); ++i)
            std::memcpy(&values[i], static_cast<uint8_t*>(data) + i * of->GetNumBytesPerVertex() + offset, sizeof(T));
        EXPECT_EQ(of->UnlockVertexBuffer(), D3D_OK);
        return values;
    }

    // Reads the three indices of every face as 16- or 32-bit values, chosen by D3DXMESH_32BIT,
    // widened to uint32_t.
    std::vector<uint32_t> indices(ID3DXMesh* of) {
        void* data = nullptr;
        EXPECT_EQ(of->LockIndexBuffer(D3DLOCK_READONLY, &data), D3D_OK);
        std::vector<uint32_t> values(of->GetNumFaces() * 3);
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = (of->GetOptions() & D3DXMESH_32BIT) ? static_cast<uint32_t*>(data)[i]
                                                             : static_cast<uint16_t*>(data)[i];
        EXPECT_EQ(of->UnlockIndexBuffer(), D3D_OK);
        return values;
    }

    D3DFORMAT indexFormat(ID3DXMesh* of) {
        IDirect3DIndexBuffer9* buffer = nullptr;
        // GetIndexBuffer hands back a reference, which is released once the description has been
        // read.
        EXPECT_EQ(of->GetIndexBuffer(&buffer), D3D_OK);
        D3DINDEXBUFFER_DESC desc{};
        EXPECT_EQ(buffer->GetDesc(&desc), D3D_OK);
        buffer->Release();
        return desc.Format;
    }

    ID3DXMesh* mesh = nullptr;
};

TEST_F(MeshTest, OneTriangleKeepsTheFilesData) {
    // The text and binary forms of the same triangle must load alike.
    for (const char* file : {"d3dx9_triangle.x", "d3dx9_triangle_bin.x"}) {
        SCOPED_TRACE(file);
        ASSERT_EQ(load(d3dx9test::dataPath(file)), D3D_OK);
        EXPECT_EQ(mesh->GetNumVertices(), 3u);
        EXPECT_EQ(mesh->GetNumFaces(), 1u);
        EXPECT_EQ(mesh->GetFVF(), DWORD(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1));
        // 12 bytes of position, 12 of normal and 8 for one UV pair.
        EXPECT_EQ(mesh->GetNumBytesPerVertex(), 32u);
        // With options 0 the index buffer is 16-bit.
        EXPECT_EQ(mesh->GetOptions(), 0u);
        EXPECT_EQ(indexFormat(mesh), D3DFMT_INDEX16);
        // Left-handed positions and normals, v downwards, corners in the file's (clockwise) order.
        EXPECT_EQ(vertexField<Vec3>(mesh, 0), (std::vector<Vec3>{{1, 2, 3}, {4, 5, 6}, {7, 8, 9.5f}}));
        EXPECT_EQ(vertexField<Vec3>(mesh, 12), (std::vector<Vec3>{{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}));
        const std::vector<Vec2> uv = {{0, 0.25f}, {1, 0.5f}, {0.5f, 1}};
        const std::vector<Vec2> loaded = vertexField<Vec2>(mesh, 24);
        for (size_t i = 0; i < uv.size(); ++i) {
            EXPECT_FLOAT_EQ(loaded[i].u, uv[i].u);
            EXPECT_FLOAT_EQ(loaded[i].v, uv[i].v);
        }
        EXPECT_EQ(indices(mesh), (std::vector<uint32_t>{0, 1, 2}));
        D3DVERTEXELEMENT9 declaration[MAXD3DDECLLENGTH];
        ASSERT_EQ(mesh->GetDeclaration(declaration), D3D_OK);
        // The third element is the texture coordinates at byte 24, and the fourth is the end
        // marker, Stream 0xFF.
        EXPECT_EQ(declaration[2].Usage, D3DDECLUSAGE_TEXCOORD);
        EXPECT_EQ(declaration[2].Offset, 24);
        EXPECT_EQ(declaration[3].Stream, 0xFF);
        // Released here so the next file's load, and TearDown, start from null.
        mesh->Release();
        mesh = nullptr;
    }
}

TEST_F(MeshTest, PolygonsBecomeFansGroupedByMaterial) {
    // Loaded with 32-bit indices.
    ASSERT_EQ(load(d3dx9test::dataPath("d3dx9_quads.x"), D3DXMESH_32BIT), D3D_OK);
    EXPECT_EQ(indexFormat(mesh), D3DFMT_INDEX32);
    EXPECT_EQ(mesh->GetNumVertices(), 6u);  // the shared edge stays shared
    // Two quads, each split into two triangles.
    ASSERT_EQ(mesh->GetNumFaces(), 4u);
    DWORD* attributes = nullptr;
    ASSERT_EQ(mesh->LockAttributeBuffer(D3DLOCK_READONLY, &attributes), D3D_OK);
    // Faces are grouped by material: both triangles of attribute 0 come first, then both of
    // attribute 1.
    EXPECT_EQ(std::vector<DWORD>(attributes, attributes + 4), (std::vector<DWORD>{0, 0, 1, 1}));
    ASSERT_EQ(mesh->UnlockAttributeBuffer(), D3D_OK);

    // Attribute 0 is the file's second quad (1, 2, 5, 4) as the fan (1, 2, 5), (1, 5, 4), moved by the frame.
    const std::vector<Vec3> positions = vertexField<Vec3>(mesh, 0);
    const std::vector<uint32_t> order = indices(mesh);
    const Vec3 file[6] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}};
    // After the first fan, attribute 1 is the file's first quad (0, 3, 2, 1) as the fan (0, 3, 2),
    // (0, 2, 1).
    const int expected[12] = {1, 2, 5, 1, 5, 4, 0, 3, 2, 0, 2, 1};
    for (int i = 0; i < 12; ++i) {
        // The frame moves every position by (10, 20, 30).
        const Vec3 moved{file[expected[i]].x + 10, file[expected[i]].y + 20, file[expected[i]].z + 30};
        EXPECT_EQ(positions[order[i]], moved) << "corner " << i;
    }
}

TEST_F(MeshTest, CloneToTheEngineLayoutKeepsDataAndZeroFillsTheRest) {
    ASSERT_EQ(load(d3dx9test::dataPath("d3dx9_triangle.x")), D3D_OK);
    ID3DXMesh* clone = nullptr;
    // Clone to the 80-byte engine layout with 32-bit indices.
    ASSERT_EQ(mesh->CloneMesh(D3DXMESH_32BIT, kEngineDeclaration, device, &clone), D3D_OK);
    EXPECT_EQ(clone->GetNumBytesPerVertex(), 80u);
    // No FVF code describes this layout, so the FVF is 0.
    EXPECT_EQ(clone->GetFVF(), 0u);
    EXPECT_EQ(clone->GetNumVertices(), 3u);
    EXPECT_EQ(indexFormat(clone), D3DFMT_INDEX32);
    EXPECT_EQ(indices(clone), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(vertexField<Vec3>(clone, 0), vertexField<Vec3>(mesh, 0));
    EXPECT_EQ(vertexField<Vec3>(clone, 12), vertexField<Vec3>(mesh, 12));
    // The file's UVs, at byte 24 of its 32-byte vertex, land at byte 28 of the engine vertex,
    // behind the colour.
    EXPECT_EQ(vertexField<Vec2>(clone, 28), vertexField<Vec2>(mesh, 24));
    // Colour, the other coordinates, weight and bone indices: all zero.
    void* data = nullptr;
    ASSERT_EQ(clone->LockVertexBuffer(D3DLOCK_READONLY, &data), D3D_OK);
    for (UINT v = 0; v < 3; ++v) {
        const uint8_t* vertex = static_cast<uint8_t*>(data) + v * 80;
        // Bytes 24 to 27 hold the colour. Bytes 36 to 79, 44 of them, run from the second
        // coordinate set through the second bone indices.
        EXPECT_EQ(std::vector<uint8_t>(vertex + 24, vertex + 28), std::vector<uint8_t>(4, 0));
        EXPECT_EQ(std::vector<uint8_t>(vertex + 36, vertex + 80), std::vector<uint8_t>(44, 0));
    }
    ASSERT_EQ(clone->UnlockVertexBuffer(), D3D_OK);
    clone->Release();
}

// Layouts with an FVF code, texture coordinate sizes included, get it; the others draw through a declaration.
TEST_F(MeshTest, ClonesGetTheFvfCodeOfTheirLayout) {
    ASSERT_EQ(load(d3dx9test::dataPath("d3dx9_triangle.x")), D3D_OK);
    constexpr BYTE kPosition = D3DDECLUSAGE_POSITION, kNormal = D3DDECLUSAGE_NORMAL, kColor = D3DDECLUSAGE_COLOR,
                   kTexCoord = D3DDECLUSAGE_TEXCOORD;
    constexpr BYTE kF1 = D3DDECLTYPE_FLOAT1, kF2 = D3DDECLTYPE_FLOAT2, kF3 = D3DDECLTYPE_FLOAT3,
                   kF4 = D3DDECLTYPE_FLOAT4, kColour = D3DDECLTYPE_D3DCOLOR;
    struct Case {
        const char* name;
        std::vector<D3DVERTEXELEMENT9> elements;
        DWORD fvf;
        UINT stride;
    };
    // Builds an element in stream 0 with the default method.
    auto e = [](WORD offset, BYTE type, BYTE usage, BYTE index = 0) {
        return D3DVERTEXELEMENT9{0, offset, type, D3DDECLMETHOD_DEFAULT, usage, index};
    };
    // Each stride is the sum of the element sizes, for example 12 + 12 + 12 + 16 = 52. FVF 0 is
    // expected for sets out of order, for a four-byte gap at offset 12 and for byte coordinates.
    const Case cases[] = {
        {"3- and 4-float sets",
         {e(0, kF3, kPosition), e(12, kF3, kNormal), e(24, kF3, kTexCoord, 0), e(36, kF4, kTexCoord, 1)},
         D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX2 | D3DFVF_TEXCOORDSIZE3(0) | D3DFVF_TEXCOORDSIZE4(1), 52},
        {"1-float set after a colour",
         {e(0, kF3, kPosition), e(12, kColour, kColor), e(16, kF1, kTexCoord, 0)},
         D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE1(0), 20},
        {"the file's own layout", {e(0, kF3, kPosition), e(12, kF3, kNormal), e(24, kF2, kTexCoord, 0)},
         D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, 32},
        {"sets out of order", {e(0, kF3, kPosition), e(12, kF2, kTexCoord, 1), e(20, kF2, kTexCoord, 0)}, 0, 28},
        {"a gap before the normal", {e(0, kF3, kPosition), e(16, kF3, kNormal)}, 0, 28},
        {"a coordinate set of bytes", {e(0, kF3, kPosition), e(12, D3DDECLTYPE_UBYTE4, kTexCoord, 0)}, 0, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<D3DVERTEXELEMENT9> elements = c.elements;
        elements.push_back(D3DDECL_END());
        ID3DXMesh* clone = nullptr;
        ASSERT_EQ(mesh->CloneMesh(0, elements.data(), device, &clone), D3D_OK);
        EXPECT_EQ(clone->GetFVF(), c.fvf);
        EXPECT_EQ(clone->GetNumBytesPerVertex(), c.stride);
        // Positions survive every clone.
        EXPECT_EQ(vertexField<Vec3>(clone, 0), vertexField<Vec3>(mesh, 0));
        // The clone draws whether or not it has an FVF code.
        EXPECT_EQ(clone->DrawSubset(0), D3D_OK);
        clone->Release();
    }
}

TEST_F(MeshTest, CloneTakesNoMoreElementsThanGetDeclarationCanReturn) {
    ASSERT_EQ(load(d3dx9test::dataPath("d3dx9_triangle.x")), D3D_OK);
    std::vector<D3DVERTEXELEMENT9> elements;
    // MAXD3DDECLLENGTH + 1 float elements, one more than GetDeclaration can return alongside its
    // end marker.
    for (BYTE i = 0; i <= MAXD3DDECLLENGTH; ++i)
        elements.push_back({0, WORD(i * 4), D3DDECLTYPE_FLOAT1, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, i});
    elements.push_back(D3DDECL_END());
    // A non-null sentinel checks that the failed call writes null.
    ID3DXMesh* clone = reinterpret_cast<ID3DXMesh*>(0x1);
    EXPECT_EQ(mesh->CloneMesh(0, elements.data(), device, &clone), D3DERR_INVALIDCALL);
    EXPECT_EQ(clone, nullptr);

    elements.erase(elements.end() - 2);  // MAXD3DDECLLENGTH elements fit
    ASSERT_EQ(mesh->CloneMesh(0, elements.data(), device, &clone), D3D_OK);
    // One extra slot for the end marker.
    D3DVERTEXELEMENT9 returned[MAXD3DDECLLENGTH + 1];
    ASSERT_EQ(clone->GetDeclaration(returned), D3D_OK);
    EXPECT_EQ(returned[MAXD3DDECLLENGTH - 1].UsageIndex, MAXD3DDECLLENGTH - 1);
    EXPECT_EQ(returned[MAXD3DDECLLENGTH].Stream, 0xFF);
    clone->Release();
}

TEST_F(MeshTest, CompressedFileLoadsAsItsOriginal) {
    // The reference mesh, loaded from the demo data directory.
    ASSERT_EQ(load(std::string(VELMORA_DATA) + "/donut.x"), D3D_OK);
    ID3DXMesh* original = mesh;
    // The reference is kept in `original` and released by hand, while the compressed copy goes
    // into `mesh` for TearDown.
    mesh = nullptr;
    ASSERT_EQ(load(d3dx9test::dataPath("d3dx9_donut_tzip.x")), D3D_OK);
    EXPECT_EQ(mesh->GetFVF(), original->GetFVF());
    EXPECT_EQ(mesh->GetNumFaces(), original->GetNumFaces());
    EXPECT_EQ(vertexField<Vec3>(mesh, 0), vertexField<Vec3>(original, 0));
    EXPECT_EQ(vertexField<Vec3>(mesh, 12), vertexField<Vec3>(original, 12));
    EXPECT_EQ(indices(mesh), indices(original));
    original->Release();
}

TEST_F(MeshTest, VerticesMustBeWholeStrides) {
    // XYZ alone is 12 bytes per vertex.
    const d3dx::Declaration layout = d3dx::declarationFromFvf(D3DFVF_XYZ);
    const std::vector<uint32_t> triangle = {0, 1, 2};
    const std::vector<DWORD> attributes = {0};
    mesh = reinterpret_cast<ID3DXMesh*>(0x1);
    // 35 bytes is not a whole number of 12-byte vertices, so it is refused and the sentinel is
    // overwritten with null.
    EXPECT_EQ(d3dx::Mesh::create(device, 0, layout, std::vector<uint8_t>(35), triangle, attributes, &mesh),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(mesh, nullptr);
    // 36 bytes are exactly 3 vertices.
    ASSERT_EQ(d3dx::Mesh::create(device, 0, layout, std::vector<uint8_t>(36), triangle, attributes, &mesh), D3D_OK);
    EXPECT_EQ(mesh->GetNumVertices(), 3u);
}

TEST_F(MeshTest, MissingOrUnreadableFilesFail) {
    // A file that does not exist, and one that is not a mesh.
    for (const std::string& path : {d3dx9test::dataPath("d3dx9_missing.x"), d3dx9test::dataPath("d3dx9_broken.fx")}) {
        mesh = reinterpret_cast<ID3DXMesh*>(0x1);
        EXPECT_TRUE(FAILED(load(path))) << path;
        EXPECT_EQ(mesh, nullptr);
    }
}

// Vertex and face counts a .x text file declares for its one mesh: the first number in the
// "Mesh <name> {" block, and the one after the vertex list's closing ";;".
std::pair<unsigned, unsigned> declaredCounts(const std::string& path) {
    std::ifstream file(path);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // If "Mesh " is absent, find returns npos and the search for '{' from npos also returns npos,
    // so the check below catches both misses.
    const size_t open = text.find('{', text.find("Mesh "));
    const size_t verticesEnd = text.find(";;", open);
    if (open == std::string::npos || verticesEnd == std::string::npos) {
        ADD_FAILURE() << path << " declares no mesh";
        return {0, 0};
    }
    // stoul skips leading whitespace and stops at the first non-digit, so it reads the numbers
    // right after '{' and after ";;".
    return {unsigned(std::stoul(text.substr(open + 1))), unsigned(std::stoul(text.substr(verticesEnd + 2)))};
}

TEST_F(MeshTest, DemoMeshesHaveTheirFilesCounts) {
    for (const char* name : {"donut.x", "paski.x"}) {
        const std::string path = std::string(VELMORA_DATA) + "/" + name;
        ASSERT_EQ(load(path), D3D_OK) << path;
        // These are the counts the file itself declares, checked against what the loader built.
        const auto [vertices, faces] = declaredCounts(path);
        EXPECT_EQ(mesh->GetNumVertices(), vertices) << name;
        EXPECT_EQ(mesh->GetNumFaces(), faces) << name;  // triangles in these files
        mesh->Release();
        mesh = nullptr;
    }
}

}  // namespace
