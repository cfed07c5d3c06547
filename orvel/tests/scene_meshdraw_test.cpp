/*
 * Checks that a Mesh draws only once it holds GPU data, whether it is given vertices and indices
 * directly or loaded from a D3DX mesh, and that a failed CloneMesh leaves it undrawn. The fixture
 * creates a headless device straight into the resource handler's device slot, where meshes find
 * it. It resets the layer in both SetUp and TearDown, so faults and trace lines from one test
 * cannot reach the next. Draws are counted from the trace, and the drawn vertex positions are read
 * back from stream 0.
 */
#include "scene_support.h"

#include "demo/resourcehandler.h"
#include "gfx/mesh.h"
#include "gfx/vertex.h"

#include <d3dx9.h>
#include <headless_device.h>
#include <layer/d3d9_testing.h>
#include <layer/trace.h>

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

using namespace orvel;
using scenetest::hasLine;
using scenetest::logLinesOf;

namespace {

// A headless device in the resource handler's slot, where meshes find it; the call trace is on.
class MeshDrawTest : public testing::Test {
protected:
    void SetUp() override {
        layertest::resetLayer();
        IDirect3DDevice9** slot = ResourceHandler::instance()->getDevicePointer();
        // The device is created into the handler's slot itself, and device keeps a copy for
        // reading back vertex buffers.
        ASSERT_EQ(layertest::createHeadlessDevice(32, 32, &d3d, slot), D3D_OK);
        device = *slot;
        layer::setTraceEnabled(true);
    }

    void TearDown() override {
        layertest::resetLayer();
        // Passing the handler's slot lets the release reach the same device that meshes used.
        layertest::releaseHeadlessDevice(&d3d, ResourceHandler::instance()->getDevicePointer());
    }

    static bool traced(const std::string& line) { return hasLine(layer::traceLines(), line); }

    static int tracedDraws() {
        const auto& lines = layer::traceLines();
        // Every trace line beginning with "DrawIndexedPrimitive(" counts, whatever its arguments.
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.starts_with("DrawIndexedPrimitive(");
        }));
    }

    // Positions of the vertex buffer the last draw used, 80 bytes per vertex.
    std::vector<Vector3> drawnPositions(int count) {
        IDirect3DVertexBuffer9* buffer = layer::streamSource(device, 0);
        std::vector<Vector3> positions;
        void* data = nullptr;
        // An empty result makes the callers' size assertion fail.
        if (!buffer || FAILED(buffer->Lock(0, 0, &data, D3DLOCK_READONLY))) return positions;
        for (int i = 0; i < count; ++i) {
            // Vertex i starts at byte 80 * i, so vertex 4 starts at byte 320; its position is the
            // first three floats.
            positions.push_back(*reinterpret_cast<const Vector3*>(static_cast<const char*>(data) + 80 * i));
        }
        buffer->Unlock();
        return positions;
    }

    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
};

// One triangle and one quad in the text .x format.
ID3DXMesh* loadSmallXMesh(IDirect3DDevice9* device) {
    // The process id keeps concurrent test processes from writing each other's file.
    const std::string path = testing::TempDir() + "scene_small_" + std::to_string(getpid()) + ".x";
    std::ofstream(path) << "xof 0303txt 0032\n"
                           "Mesh {\n 5;\n 0.0;0.0;0.0;,\n 1.0;0.0;0.0;,\n 0.0;1.0;0.0;,\n 2.0;2.0;2.0;,\n"
                           " -1.0;4.0;0.5;;\n 2;\n 3;0,1,2;,\n 3;2,3,4;;\n}\n";
    const std::wstring widePath(path.begin(), path.end());
    ID3DXMesh* mesh = nullptr;
    D3DXLoadMeshFromXW(widePath.c_str(), D3DXMESH_MANAGED, device, nullptr, nullptr, nullptr, nullptr, &mesh);
    return mesh;
}

}  // namespace

TEST_F(MeshDrawTest, NewMeshDrawsNothingUntilItHasGpuData) {
    Mesh mesh(0, 0);
    // logLinesOf collects what render() logs, here the report for a mesh without GPU data.
    const auto lines = logLinesOf([&] { mesh.render(); });
    EXPECT_TRUE(hasLine(lines, "ERROR:\tTried to render non-initialized mesh."));
    EXPECT_EQ(tracedDraws(), 0);

    Vertex a(Vector3(0.0f, 0.0f, 0.0f)), b(Vector3(1.0f, 0.0f, 0.0f)), c(Vector3(0.0f, 1.0f, 0.0f));
    std::vector<VertexBase*> vertices{&a, &b, &c};
    std::vector<INDEX> indices{0, 1, 2};
    mesh.setGpuData(&vertices, &indices);
    mesh.render();
    // The arguments are base vertex 0, minimum index 0, 3 vertices, start index 0 and 1 triangle.
    EXPECT_TRUE(traced("DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 0, 1)"));
    const auto positions = drawnPositions(3);
    ASSERT_EQ(positions.size(), 3u);
    EXPECT_EQ(positions[1], Vector3(1.0f, 0.0f, 0.0f));
}

TEST_F(MeshDrawTest, LoadFromD3DXMeshFillsTheGpuSide) {
    ID3DXMesh* source = loadSmallXMesh(device);
    ASSERT_NE(source, nullptr);
    Mesh mesh(0, 0);
    mesh.loadFromD3DXMesh(source);
    source->Release();
    EXPECT_EQ(mesh.getSyncState(), Mesh::GpuDataSet);
    EXPECT_TRUE(traced("CloneMesh(1, ptr, ptr)"));

    mesh.render();
    // Five vertices and two triangles match the positions and faces written in the .x file.
    EXPECT_TRUE(traced("DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 5, 0, 2)"));
    const auto positions = drawnPositions(5);
    ASSERT_EQ(positions.size(), 5u);
    EXPECT_EQ(positions[3], Vector3(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(positions[4], Vector3(-1.0f, 4.0f, 0.5f));
}

TEST_F(MeshDrawTest, FailedCloneLeavesTheGpuSideEmpty) {
    ID3DXMesh* source = loadSmallXMesh(device);
    ASSERT_NE(source, nullptr);
    Mesh mesh(0, 0);
    // The fault makes the load's first call, CloneMesh, fail with D3DERR_INVALIDCALL.
    layer::injectFault("CloneMesh", D3DERR_INVALIDCALL);
    mesh.loadFromD3DXMesh(source);
    source->Release();
    EXPECT_EQ(mesh.getSyncState(), Mesh::EditableChanged);
    mesh.render();
    EXPECT_EQ(tracedDraws(), 0);
}
