/*
 * Drives D3DMesh<VertexData> against a headless Direct3D 9 device held by the resource handler. It
 * checks the vertex declaration, buffer sizes and growth, buffer contents, draw calls and fault
 * reports. Fills copy vertex blocks and indices into dynamic buffers sized to at least both the
 * constructor's minimum and the fill's count. Draw then binds the stream and the indices and
 * issues one indexed triangle-list call. A tracing layer records each device call so tests can
 * pick out one method's lines, and it can inject a failure into a named method. outputOf captures
 * the log lines, error text and assertion count produced while a block runs.
 */
#include "gfx/d3dmesh.h"
#include "gfx/vertex.h"
#include "mesh_support.h"

#include <resource_device_fixture.h>
#include <trace_capture.h>
#include <layer/d3d9_testing.h>
#include <layer/trace.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace orvel;
using meshtest::outputOf;

namespace {

// The back buffer is 64 by 32 pixels; the pixel coordinates checked in DrawPutsTheTriangleOnScreen
// assume this size.
constexpr UINT kWidth = 64;
constexpr UINT kHeight = 32;

// A headless device in the resource handler, where the mesh buffers find it.
class GpuMeshTest : public enginetest::ResourceDeviceTest {
protected:
    GpuMeshTest() : ResourceDeviceTest(kWidth, kHeight) {}

    // Trace lines of one method written while `block` runs.
    static std::vector<std::string> callsOf(const std::string& method, const std::function<void()>& block) {
        // Traces the block, then keeps only the named method's lines, each written as the call
        // with its arguments.
        return layertest::callsOf(layertest::traceOf(block), method);
    }

    // Reads the buffer's byte size from its description; a failed GetDesc fails the test but still
    // returns the zeroed size.
    static UINT sizeOf(IDirect3DVertexBuffer9* buffer) {
        D3DVERTEXBUFFER_DESC desc{};
        EXPECT_EQ(buffer->GetDesc(&desc), D3D_OK);
        return desc.Size;
    }
    static UINT sizeOf(IDirect3DIndexBuffer9* buffer) {
        D3DINDEXBUFFER_DESC desc{};
        EXPECT_EQ(buffer->GetDesc(&desc), D3D_OK);
        return desc.Size;
    }
};

// Owns n vertices, as Mesh hands them over.
struct VertexList {
    // Vertex i sits at (i, 0, 0) so that blocks differ, and the destructor deletes every vertex
    // when the list goes out of scope.
    explicit VertexList(int n) {
        for (int i = 0; i < n; ++i) list.push_back(new Vertex(Vector3(float(i), 0, 0)));
    }
    ~VertexList() {
        for (VertexBase* v : list) delete v;
    }
    std::vector<VertexBase*> list;
};

// Keeps only the buffer allocation and release lines, so other log output cannot break the
// comparisons.
std::vector<std::string> allocationLines(const meshtest::Output& out) {
    std::vector<std::string> lines;
    for (const std::string& line : out.log) {
        if (line.find("D3D Index Buffer") != std::string::npos || line.find("D3D Vertex Buffer") != std::string::npos)
            lines.push_back(line);
    }
    return lines;
}

}  // namespace

TEST(VertexDeclaration, DescribesTheVertexBlockFieldByField) {
    Vertex v;
    const auto at = [&](const void* field) {
        // Byte offset of a member measured from position, which the block starts with, in the form
        // a declaration element stores it.
        return WORD(static_cast<const char*>(field) - reinterpret_cast<const char*>(&v.position));
    };
    struct Element {
        WORD offset;
        BYTE type, usage, usageIndex;
    };
    const Element expected[] = {
        {at(&v.position), D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0},
        {at(&v.normal), D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0},
        {at(&v.color), D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0},
        {at(&v.uv0), D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD, 0},
        {at(&v.uv1), D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD, 1},
        {at(&v.tangent), D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_TEXCOORD, 2},
        {at(&v.binormal), D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_TEXCOORD, 3},
        {at(&v.blendWeight), D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_BLENDWEIGHT, 0},
        {at(&v.blendIndices0), D3DDECLTYPE_UBYTE4, D3DDECLUSAGE_BLENDINDICES, 0},
        {at(&v.blendIndices1), D3DDECLTYPE_UBYTE4, D3DDECLUSAGE_BLENDINDICES, 1},
    };
    // Ten elements in stream 0 are followed by the end marker (stream 0xFF, unused type), and
    // tangent and binormal travel as texture coordinate sets 2 and 3. The caller frees the array
    // with delete[].
    D3DVERTEXELEMENT9* declaration = getVertexDeclaration();
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(declaration[i].Stream, 0);
        EXPECT_EQ(declaration[i].Offset, expected[i].offset);
        EXPECT_EQ(declaration[i].Type, expected[i].type);
        EXPECT_EQ(declaration[i].Method, D3DDECLMETHOD_DEFAULT);
        EXPECT_EQ(declaration[i].Usage, expected[i].usage);
        EXPECT_EQ(declaration[i].UsageIndex, expected[i].usageIndex);
    }
    EXPECT_EQ(declaration[10].Stream, 0xFF);
    EXPECT_EQ(declaration[10].Type, D3DDECLTYPE_UNUSED);
    delete[] declaration;

    // The simple declaration has two elements, the second a texture coordinate at byte 12, before
    // its end marker.
    D3DVERTEXELEMENT9* simple = makeSimpleVertexDeclaration();
    EXPECT_EQ(simple[1].Offset, 12);
    EXPECT_EQ(simple[1].Usage, D3DDECLUSAGE_TEXCOORD);
    EXPECT_EQ(simple[2].Stream, 0xFF);
    delete[] simple;
}

TEST_F(GpuMeshTest, BuffersStartAtTheDeclaredMaximumAndOnlyGrow) {
    // Minimums of 100 and 50 size the index buffer for 50 × 3 = 150 indices, which is 600 bytes at
    // 4 bytes per INDEX. The vertex buffer gets 100 × 80 = 8000 bytes, even though this fill has
    // only 3 of each.
    D3DMesh<VertexData> mesh(100, 50);
    VertexList three(3);
    std::vector<INDEX> indices{0, 1, 2};

    auto out = outputOf([&] { mesh.fillFromVertices(&three.list, &indices); });
    EXPECT_EQ(allocationLines(out), (std::vector<std::string>{"Log:\tAllocating D3D Index Buffer of size 150.",
                                                              "Log:\tAllocating D3D Vertex Buffer of size 100."}));
    ASSERT_NE(mesh.d3dIndexBuffer, nullptr);
    ASSERT_NE(mesh.d3dVertexBuffer, nullptr);
    EXPECT_EQ(sizeOf(mesh.d3dIndexBuffer), 600u);
    EXPECT_EQ(sizeOf(mesh.d3dVertexBuffer), 8000u);
    // The vertex amount is passed as the vertex count and indices / 3 as the primitive count: 3
    // vertices, 1 triangle.
    EXPECT_EQ(callsOf("DrawIndexedPrimitive", [&] { mesh.draw(); }),
              (std::vector<std::string>{"DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 0, 1)"}));

    // More vertices than the capacity: a new vertex buffer; the index buffer and amount stay.
    IDirect3DIndexBuffer9* indexBuffer = mesh.d3dIndexBuffer;
    VertexList many(120);
    // A null index list leaves the index buffer and its amount of 3 untouched. 120 vertices exceed
    // the capacity of 100, so the vertex buffer is released and recreated at exactly 120 × 80 =
    // 9600 bytes.
    out = outputOf([&] { mesh.fillFromVertices(&many.list, nullptr); });
    EXPECT_EQ(allocationLines(out), (std::vector<std::string>{"Log:\tReleasing D3D Vertex Buffer.",
                                                              "Log:\tAllocating D3D Vertex Buffer of size 120."}));
    EXPECT_EQ(mesh.d3dIndexBuffer, indexBuffer);
    EXPECT_EQ(sizeOf(mesh.d3dVertexBuffer), 120u * 80u);

    // Fewer: the buffer is kept and the draw uses the new amount.
    IDirect3DVertexBuffer9* vertexBuffer = mesh.d3dVertexBuffer;
    VertexList ten(10);
    // 10 fits in the capacity of 120, so no buffer is made; the draw now reports 10 vertices,
    // while the triangle count still comes from the earlier 3 indices.
    out = outputOf([&] { mesh.fillFromVertices(&ten.list, nullptr); });
    EXPECT_TRUE(allocationLines(out).empty());
    EXPECT_EQ(mesh.d3dVertexBuffer, vertexBuffer);
    EXPECT_EQ(callsOf("DrawIndexedPrimitive", [&] { mesh.draw(); }),
              (std::vector<std::string>{"DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 10, 0, 1)"}));
}

TEST_F(GpuMeshTest, WithoutMinimumsTheBuffersFitTheFill) {
    D3DMesh<VertexData> mesh(0, 0);
    std::vector<INDEX> indices{0, 1, 2};
    // With zero minimums, 3 indices give a buffer of exactly 3 × 4 = 12 bytes, and a null vertex
    // list creates no vertex buffer.
    const auto out = outputOf([&] { mesh.fillFromVertices(nullptr, &indices); });
    EXPECT_EQ(allocationLines(out), (std::vector<std::string>{"Log:\tAllocating D3D Index Buffer of size 3."}));
    EXPECT_EQ(sizeOf(mesh.d3dIndexBuffer), 12u);
    EXPECT_EQ(mesh.d3dVertexBuffer, nullptr);
}

TEST_F(GpuMeshTest, FillsWriteTheBlocksAndIndicesInOrder) {
    D3DMesh<VertexData> mesh(0, 0);
    VertexList vertices(4);
    // A distinct colour on one vertex makes the blocks differ beyond their x position.
    static_cast<Vertex*>(vertices.list[2])->color = 0x11223344u;
    std::vector<INDEX> indices{3, 2, 1, 0, 1, 2};
    mesh.fillFromVertices(&vertices.list, &indices);

    void* bytes = nullptr;
    ASSERT_EQ(mesh.d3dVertexBuffer->Lock(0, 0, &bytes, D3DLOCK_READONLY), D3D_OK);
    for (int i = 0; i < 4; ++i) {
        unsigned char block[80];
        vertices.list[i]->writeData(block);
        // Blocks sit back to back at an 80-byte stride, in list order.
        EXPECT_EQ(std::memcmp(static_cast<char*>(bytes) + 80 * i, block, 80), 0) << "vertex " << i;
    }
    mesh.d3dVertexBuffer->Unlock();
    ASSERT_EQ(mesh.d3dIndexBuffer->Lock(0, 0, &bytes, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(std::memcmp(bytes, indices.data(), 6 * sizeof(INDEX)), 0);
    mesh.d3dIndexBuffer->Unlock();
}

TEST_F(GpuMeshTest, FillFromArraysScalesPositionsInThePlace) {
    D3DMesh<VertexData> mesh(0, 0);
    VertexData records[2];
    for (int i = 0; i < 2; ++i) {
        Vertex source(Vector3(1.0f + i, 2, 3));
        source.normal = Vector3(0, 1, 0);
        source.uv0 = Vector2(0.25f, 0.5f);
        source.color = 0xFF00FF00u;
        source.writeData(&records[i]);
    }
    INDEX indices[3] = {0, 1, 1};
    // Two records, three indices and a scale of 2: (1,2,3) becomes (2,4,6) and (2,2,3) becomes
    // (4,4,6), while the other fields are copied unscaled.
    mesh.fillFromArrays(records, indices, 2, 3, 2.0f);

    EXPECT_EQ(records[1].position, Vector3(4, 4, 6));  // the caller's records are scaled too
    void* bytes = nullptr;
    ASSERT_EQ(mesh.d3dVertexBuffer->Lock(0, 0, &bytes, D3DLOCK_READONLY), D3D_OK);
    const VertexData* written = static_cast<const VertexData*>(bytes);
    EXPECT_EQ(written[0].position, Vector3(2, 4, 6));
    EXPECT_EQ(written[1].position, Vector3(4, 4, 6));
    EXPECT_EQ(written[1].normal, Vector3(0, 1, 0));
    EXPECT_EQ(written[1].color, 0xFF00FF00u);
    EXPECT_EQ(written[1].uv0.y, 0.5f);
    mesh.d3dVertexBuffer->Unlock();
}

TEST_F(GpuMeshTest, NothingIsDrawnFromAMissingBuffer) {
    struct Case {
        const char* name;
        int vertexSize;  // a list without vertices leaves the stride as it was
        std::function<void(D3DMesh<VertexData>&)> fill;
    };
    // These are static so the capture-free lambdas below can refer to them.
    static std::vector<INDEX> six{0, 1, 2, 2, 1, 0};
    static std::vector<VertexBase*> none;
    // d3dVertexSize starts at -1. The array fill sets it to 80 even with null records, while a
    // null or empty vertex list leaves it alone. In every case no vertex buffer exists, so draw
    // makes no call, raises no assertion and logs nothing.
    const Case cases[] = {
        {"never filled", -1, [](D3DMesh<VertexData>&) {}},
        {"records missing", 80, [](D3DMesh<VertexData>& m) { m.fillFromArrays(nullptr, six.data(), 0, 6, 1.0f); }},
        {"vertex list missing", -1, [](D3DMesh<VertexData>& m) { m.fillFromVertices(nullptr, &six); }},
        {"vertex list empty", -1, [](D3DMesh<VertexData>& m) { m.fillFromVertices(&none, &six); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        D3DMesh<VertexData> mesh(0, 0);
        c.fill(mesh);
        EXPECT_EQ(mesh.d3dVertexBuffer, nullptr);
        EXPECT_EQ(mesh.d3dVertexSize, c.vertexSize);
        meshtest::Output out;
        EXPECT_TRUE(callsOf("Draw", [&] { out = outputOf([&] { mesh.draw(); }); }).empty());
        EXPECT_EQ(out.assertions, 0);
        EXPECT_TRUE(out.log.empty());
    }
}

TEST_F(GpuMeshTest, SevenIndicesAreReportedThenDrawnAsTwoTriangles) {
    D3DMesh<VertexData> mesh(0, 0);
    VertexList four(4);
    // Seven indices fail the multiple-of-three assertion at draw time, yet the draw still goes
    // ahead with 7 / 3 = 2 triangles by integer division.
    std::vector<INDEX> indices{0, 1, 2, 2, 1, 3, 0};
    mesh.fillFromVertices(&four.list, &indices);
    std::vector<std::string> draws;
    const auto out = outputOf([&] { draws = callsOf("DrawIndexedPrimitive", [&] { mesh.draw(); }); });
    EXPECT_EQ(out.assertions, 1);
    EXPECT_NE(out.errors.find("gfx/d3dmesh(506): Assertion failed: ( d3dIndexAmount % 3 ) == 0"),
              std::string::npos);
    EXPECT_EQ(draws, (std::vector<std::string>{"DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2)"}));
}

TEST_F(GpuMeshTest, FailedCallsAreReportedWithTheirSourceTextAndLine) {
    // What runs while the fault is pending; the index-only fills make the first Lock the index buffer's.
    enum class Run { Vertices, IndicesOnly, Arrays, ArrayIndicesOnly, Draw };
    struct Case {
        const char* method;
        const char* text;
        Run run;
        int line;  // of the report's source, gfx/d3dmesh
    };
    // Reports quote the failing call's source text exactly, so these strings must match it
    // character for character.
    const char* const createIndices =
        "ResourceHandler::instance()->getDevice()->CreateIndexBuffer ( allocateIndices * sizeof(INDEX), "
        "D3DUSAGE_DYNAMIC, D3DFMT_INDEX32, D3DPOOL_SYSTEMMEM, &d3dIndexBuffer, NULL )";
    const char* const createVertices =
        "ResourceHandler::instance()->getDevice()->CreateVertexBuffer ( vertexSize * allocateVertices , "
        "D3DUSAGE_DYNAMIC, fvf, D3DPOOL_SYSTEMMEM, &d3dVertexBuffer, NULL )";
    const char* const lockVertices =
        "d3dVertexBuffer->Lock ( 0, d3dVertexAmount*d3dVertexSize, (LPVOID*)&vData, D3DLOCK_DISCARD )";
    const char* const lockIndices =
        "d3dIndexBuffer->Lock ( 0, sizeof(INDEX) * indexAmount , (LPVOID*)&vData, D3DLOCK_DISCARD )";
    // Each row gives the device method that fails, the call text and source line its report must
    // carry, and which fill or draw triggers it.
    const Case cases[] = {
        {"CreateIndexBuffer", createIndices, Run::Vertices, 67},
        {"CreateVertexBuffer", createVertices, Run::Vertices, 101},
        {"Lock", lockVertices, Run::Arrays, 119},
        {"Unlock", "d3dVertexBuffer->Unlock()", Run::Arrays, 127},
        {"Lock", lockIndices, Run::ArrayIndicesOnly, 133},
        {"Unlock", "d3dIndexBuffer->Unlock()", Run::ArrayIndicesOnly, 138},
        {"Lock", lockVertices, Run::Vertices, 171},
        {"Unlock", "d3dVertexBuffer->Unlock()", Run::Vertices, 197},
        {"Lock", lockIndices, Run::IndicesOnly, 203},
        {"Unlock", "d3dIndexBuffer->Unlock()", Run::IndicesOnly, 208},
        {"SetStreamSource", "d3dDevice->SetStreamSource ( 0, d3dVertexBuffer, 0, d3dVertexSize )", Run::Draw, 512},
        {"SetIndices", "d3dDevice->SetIndices( d3dIndexBuffer )", Run::Draw, 517},
        {"DrawIndexedPrimitive", "d3dDevice->DrawIndexedPrimitive( D3DPT_TRIANGLELIST, 0, 0, verts, 0, polys )",
         Run::Draw, 518},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        D3DMesh<VertexData> mesh(0, 0);
        VertexList three(3);
        std::vector<INDEX> indices{0, 1, 2};
        VertexData records[3] = {};
        const auto run = [&](Run r) {
            switch (r) {
            case Run::Vertices: mesh.fillFromVertices(&three.list, &indices); break;
            case Run::IndicesOnly: mesh.fillFromVertices(nullptr, &indices); break;
            case Run::Arrays: mesh.fillFromArrays(records, indices.data(), 3, 3, 1.0f); break;
            case Run::ArrayIndicesOnly: mesh.fillFromArrays(nullptr, indices.data(), 0, 3, 1.0f); break;
            case Run::Draw: mesh.draw(); break;
            }
        };
        // A draw case first fills without a fault, so the buffers exist before the draw runs.
        if (c.run == Run::Draw) run(Run::Vertices);
        const auto out = outputOf([&] {
            layer::injectFault(c.method, D3DERR_INVALIDCALL);
            run(c.run);
        });
        // Cleared after each case so that an armed fault cannot carry into the next one.
        layer::clearFaults();
        // The first report names the failed call (a failed binding may fail the draw after it too).
        const auto report = std::find(out.log.begin(), out.log.end(), "SAFE_DX_CALL: ");
        ASSERT_NE(report, out.log.end());
        ASSERT_NE(report + 1, out.log.end());
        EXPECT_EQ(report[-1], "ERROR:\t");
        EXPECT_EQ(report[1], std::string("\"") + c.text + "\"");
        // rfind starting at position 0 works as a starts-with test: the error text must begin with
        // this assertion line.
        EXPECT_EQ(out.errors.rfind("gfx/d3dmesh(" + std::to_string(c.line) + "): Assertion failed: 0\n", 0), 0u)
            << out.errors;
    }
}

TEST_F(GpuMeshTest, AFailedCreationKeepsItsCapacityAndDrawsNothing) {
    D3DMesh<VertexData> mesh(0, 0);
    VertexList three(3);
    std::vector<INDEX> indices{0, 1, 2};
    layer::injectFault("CreateVertexBuffer", E_OUTOFMEMORY);
    outputOf([&] { mesh.fillFromVertices(&three.list, &indices); });
    EXPECT_EQ(mesh.d3dVertexBuffer, nullptr);
    // A capacity of 3 is recorded though no buffer was made. The identical second fill therefore
    // finds that the count fits and neither allocates nor asserts, and draw issues no call without
    // a buffer.
    EXPECT_EQ(mesh.d3dAllocatedVertices, 3);

    const auto again = outputOf([&] { mesh.fillFromVertices(&three.list, &indices); });
    EXPECT_TRUE(allocationLines(again).empty());
    EXPECT_EQ(again.assertions, 0);
    EXPECT_TRUE(callsOf("DrawIndexedPrimitive", [&] { mesh.draw(); }).empty());
}

TEST_F(GpuMeshTest, DestructionReleasesWhatWasMade) {
    auto never = std::make_unique<D3DMesh<VertexData>>(10, 10);
    // A mesh that was never filled has nothing to release and logs nothing when destroyed.
    EXPECT_TRUE(outputOf([&] { never.reset(); }).log.empty());

    auto filled = std::make_unique<D3DMesh<VertexData>>(10, 10);
    VertexList three(3);
    std::vector<INDEX> indices{0, 1, 2};
    filled->fillFromVertices(&three.list, &indices);
    // A filled mesh releases its index buffer before its vertex buffer.
    EXPECT_EQ(outputOf([&] { filled.reset(); }).log,
              (std::vector<std::string>{"Log:\tReleasing D3D Index Buffer.", "Log:\tReleasing D3D Vertex Buffer."}));
}

TEST_F(GpuMeshTest, DrawPutsTheTriangleOnScreen) {
    // Clip-space corners (identity transforms): the left half's upper-left triangle, in red.
    D3DMesh<VertexData> mesh(0, 0);
    VertexList corners(3);
    // In the 64 × 32 viewport these corners map to pixels (0,32), (0,0) and (32,0), so red should
    // cover x + y < 32 in the left half.
    const Vector3 positions[3] = {{-1, -1, 0.5f}, {-1, 1, 0.5f}, {0, 1, 0.5f}};
    for (int i = 0; i < 3; ++i) {
        corners.list[i]->setPosition(positions[i]);
        corners.list[i]->setColor(D3DCOLOR_ARGB(255, 255, 0, 0));
    }
    std::vector<INDEX> indices{0, 1, 2};
    mesh.fillFromVertices(&corners.list, &indices);

    // Lighting and culling are off, and stage 0 passes the vertex diffuse colour through, so the
    // triangle is pure red over the blue clear.
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_ARGB(255, 0, 0, 255), 1.0f, 0),
              D3D_OK);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    const auto out = outputOf([&] { mesh.draw(); });
    ASSERT_EQ(device->EndScene(), D3D_OK);
    EXPECT_EQ(out.assertions, 0);

    UINT width = 0, height = 0;
    const std::vector<uint32_t> pixels = layer::readBackBuffer(device, &width, &height);
    ASSERT_EQ(pixels.size(), size_t(kWidth) * kHeight);
    // Alpha is masked off so that only RGB is compared, and rows are width pixels apart.
    const auto pixel = [&](UINT x, UINT y) { return pixels[size_t(y) * width + x] & 0x00FFFFFFu; };
    EXPECT_EQ(pixel(6, 8), 0xFF0000u);    // inside, near the upper-left corner
    EXPECT_EQ(pixel(1, 28), 0xFF0000u);   // inside, near the lower-left corner
    // (25, 28) sums to 53, which lies past the x + y = 32 edge.
    EXPECT_EQ(pixel(25, 28), 0x0000FFu);  // below the slanted edge
    EXPECT_EQ(pixel(60, 4), 0x0000FFu);   // right half
}
