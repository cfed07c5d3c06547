/*
 * Checks how a Mesh reaches the GPU and gets drawn. A fresh mesh only logs an error. A mesh given
 * vertices and indices issues one indexed triangle-list draw, and one loaded from a D3DX mesh
 * clones it and draws five vertices and two faces. The fixture counts draws in the layer's call
 * trace and reads the drawn vertex buffer back through stream 0. DefectiveClones wraps a loaded
 * D3DX mesh so that its clones fail at one chosen buffer step. The last tests require that each
 * such failure, and a failed clone, leave the mesh in EditableChanged with nothing drawn.
 */
#include "scene_support.h"

#include "gfx/mesh.h"
#include "gfx/vertex.h"

#include <d3dx9.h>
#include <resource_device_fixture.h>
#include <trace_capture.h>
#include <layer/d3d9_testing.h>
#include <layer/trace.h>

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

using namespace orvel;
using scenetest::hasLine;
using enginetest::outputOf;

namespace {

// A headless device in the resource handler's slot, where meshes find it; the call trace is on.
class MeshDrawTest : public enginetest::ResourceDeviceTest {
protected:
    MeshDrawTest() : ResourceDeviceTest(32, 32) {}

    void SetUp() override {
        ResourceDeviceTest::SetUp();
        // Tracing is switched on after the base fixture's SetUp, so the device calls made by the
        // test body land in layer::traceLines(), which traced and tracedDraws read.
        layer::setTraceEnabled(true);
    }

    // This matches one whole trace line exactly, so the argument list must be spelled as the trace
    // writes it, with pointers shown as ptr.
    static bool traced(const std::string& line) { return hasLine(layer::traceLines(), line); }

    // A test expecting zero relies on nothing else having drawn since tracing was turned on.
    static int tracedDraws() {
        return static_cast<int>(layertest::callsOf(layer::traceLines(), "DrawIndexedPrimitive").size());
    }

    // Positions of the vertex buffer the last draw used, 80 bytes per vertex.
    std::vector<Vector3> drawnPositions(int count) {
        // This is stream 0 as currently bound on the device, which after render() is the buffer
        // the mesh drew from.
        IDirect3DVertexBuffer9* buffer = layer::streamSource(device, 0);
        std::vector<Vector3> positions;
        void* data = nullptr;
        // An unbound stream or a failed read-only lock yields an empty vector, which the callers'
        // size assertion turns into a failure instead of a bad read.
        if (!buffer || FAILED(buffer->Lock(0, 0, &data, D3DLOCK_READONLY))) return positions;
        for (int i = 0; i < count; ++i) {
            // Each position is the three floats at the start of its vertex; for example, vertex 3
            // starts at byte 240.
            positions.push_back(*reinterpret_cast<const Vector3*>(static_cast<const char*>(data) + 80 * i));
        }
        buffer->Unlock();
        return positions;
    }
};

// One triangle and one quad in the text .x format.
ID3DXMesh* loadSmallXMesh(IDirect3DDevice9* device) {
    // The process id in the name keeps concurrently running test processes from writing the same
    // temporary file.
    const std::string path = testing::TempDir() + "scene_small_" + std::to_string(getpid()) + ".x";
    // The data holds five positions and two three-index faces, (0,1,2) and (2,3,4), which is why
    // the loaded draw expects 5 vertices and 2 primitives.
    std::ofstream(path) << "xof 0303txt 0032\n"
                           "Mesh {\n 5;\n 0.0;0.0;0.0;,\n 1.0;0.0;0.0;,\n 0.0;1.0;0.0;,\n 2.0;2.0;2.0;,\n"
                           " -1.0;4.0;0.5;;\n 2;\n 3;0,1,2;,\n 3;2,3,4;;\n}\n";
    // D3DXLoadMeshFromXW takes a wide path, so each char is widened as is.
    const std::wstring widePath(path.begin(), path.end());
    ID3DXMesh* mesh = nullptr;
    // The HRESULT is ignored: on failure mesh stays nullptr, which every caller checks with
    // ASSERT_NE.
    D3DXLoadMeshFromXW(widePath.c_str(), D3DXMESH_MANAGED, device, nullptr, nullptr, nullptr, nullptr, &mesh);
    return mesh;
}

// A D3DX mesh whose clones are real clones with a defect: one buffer cannot be had, or the vertex
// buffer cannot be locked (the fault is injected when that buffer is handed out, just before its lock).
class DefectiveClones : public ID3DXMesh {
public:
    // NoIndexBuffer and NoVertexBuffer make the matching getter fail with D3DERR_INVALIDCALL and a
    // null buffer. VerticesLocked hands out the vertex buffer but first arms a Lock fault.
    enum Defect { NoIndexBuffer, NoVertexBuffer, VerticesLocked };

    // The wrapper takes over the caller's reference to real and gives it up only when its own
    // count reaches zero.
    DefectiveClones(ID3DXMesh* real, Defect defect) : real(real), defect(defect) {}

    ULONG AddRef() override { return ++references; }
    // Counting starts at 1 for the creator; the last Release frees the wrapped mesh and then the
    // wrapper itself.
    ULONG Release() override {
        const ULONG left = --references;
        if (left == 0) {
            real->Release();
            delete this;
        }
        return left;
    }
    HRESULT CloneMesh(DWORD options, const D3DVERTEXELEMENT9* declaration, IDirect3DDevice9* device,
                      ID3DXMesh** cloneMesh) override {
        ID3DXMesh* clone = nullptr;
        // The real clone is made with the caller's own arguments and then wrapped with the same
        // defect, so the clone a caller reads buffers from carries the fault.
        const HRESULT hr = real->CloneMesh(options, declaration, device, &clone);
        *cloneMesh = SUCCEEDED(hr) ? new DefectiveClones(clone, defect) : nullptr;
        // A failed clone passes back its HRESULT with a null out pointer and creates no wrapper.
        return hr;
    }
    HRESULT GetIndexBuffer(IDirect3DIndexBuffer9** buffer) override {
        if (defect != NoIndexBuffer) return real->GetIndexBuffer(buffer);
        *buffer = nullptr;
        return D3DERR_INVALIDCALL;
    }
    HRESULT GetVertexBuffer(IDirect3DVertexBuffer9** buffer) override {
        if (defect == NoVertexBuffer) {
            *buffer = nullptr;
            return D3DERR_INVALIDCALL;
        }
        // The fault is armed on every GetVertexBuffer call, so the next Lock through the layer
        // fails with D3DERR_INVALIDCALL.
        if (defect == VerticesLocked) layer::injectFault("Lock", D3DERR_INVALIDCALL);
        return real->GetVertexBuffer(buffer);
    }

    // This and every member below simply forward to the wrapped mesh.
    HRESULT DrawSubset(DWORD attribId) override { return real->DrawSubset(attribId); }
    DWORD GetNumFaces() override { return real->GetNumFaces(); }
    DWORD GetNumVertices() override { return real->GetNumVertices(); }
    DWORD GetFVF() override { return real->GetFVF(); }
    HRESULT GetDeclaration(D3DVERTEXELEMENT9 declaration[MAXD3DDECLLENGTH]) override {
        return real->GetDeclaration(declaration);
    }
    DWORD GetNumBytesPerVertex() override { return real->GetNumBytesPerVertex(); }
    DWORD GetOptions() override { return real->GetOptions(); }
    HRESULT GetDevice(IDirect3DDevice9** device) override { return real->GetDevice(device); }
    HRESULT LockVertexBuffer(DWORD flags, LPVOID* data) override { return real->LockVertexBuffer(flags, data); }
    HRESULT UnlockVertexBuffer() override { return real->UnlockVertexBuffer(); }
    HRESULT LockIndexBuffer(DWORD flags, LPVOID* data) override { return real->LockIndexBuffer(flags, data); }
    HRESULT UnlockIndexBuffer() override { return real->UnlockIndexBuffer(); }
    HRESULT LockAttributeBuffer(DWORD flags, DWORD** data) override { return real->LockAttributeBuffer(flags, data); }
    HRESULT UnlockAttributeBuffer() override { return real->UnlockAttributeBuffer(); }

private:
    // The destructor is private, so Release is the only way to free a wrapper.
    ~DefectiveClones() override = default;

    ID3DXMesh* real;
    Defect defect;
    ULONG references = 1;
};

}  // namespace

TEST_F(MeshDrawTest, NewMeshDrawsNothingUntilItHasGpuData) {
    Mesh mesh(0, 0);
    const auto lines = outputOf([&] { mesh.render(); }).log;
    EXPECT_TRUE(hasLine(lines, "ERROR:\tTried to render non-initialized mesh."));
    EXPECT_EQ(tracedDraws(), 0);

    Vertex a(Vector3(0.0f, 0.0f, 0.0f)), b(Vector3(1.0f, 0.0f, 0.0f)), c(Vector3(0.0f, 1.0f, 0.0f));
    std::vector<VertexBase*> vertices{&a, &b, &c};
    std::vector<INDEX> indices{0, 1, 2};
    // Three vertices and one index triple give the arguments 0, 0, 3, 0, 1 checked below: base
    // vertex 0, minimum index 0, 3 vertices, start index 0 and 1 triangle.
    mesh.setGpuData(&vertices, &indices);
    mesh.render();
    EXPECT_TRUE(traced("DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 0, 1)"));
    const auto positions = drawnPositions(3);
    ASSERT_EQ(positions.size(), 3u);
    // Vertex b is second in the list, so its position must come back at index 1; this shows the
    // vertices were written in list order.
    EXPECT_EQ(positions[1], Vector3(1.0f, 0.0f, 0.0f));
}

TEST_F(MeshDrawTest, LoadFromD3DXMeshFillsTheGpuSide) {
    ID3DXMesh* source = loadSmallXMesh(device);
    ASSERT_NE(source, nullptr);
    Mesh mesh(0, 0);
    mesh.loadFromD3DXMesh(source);
    // The source is released right after loading, so the draw below must rely only on what the
    // mesh took during the load.
    source->Release();
    EXPECT_EQ(mesh.getSyncState(), Mesh::GpuDataSet);
    // The trace prints CloneMesh's options as a number and its two pointers as ptr.
    EXPECT_TRUE(traced("CloneMesh(1, ptr, ptr)"));

    mesh.render();
    EXPECT_TRUE(traced("DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 5, 0, 2)"));
    const auto positions = drawnPositions(5);
    ASSERT_EQ(positions.size(), 5u);
    // Indices 3 and 4 are the file's last two positions, so matching them shows the draw used the
    // loaded data.
    EXPECT_EQ(positions[3], Vector3(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(positions[4], Vector3(-1.0f, 4.0f, 0.5f));
}

TEST_F(MeshDrawTest, FailedCloneLeavesTheGpuSideEmpty) {
    ID3DXMesh* source = loadSmallXMesh(device);
    ASSERT_NE(source, nullptr);
    Mesh mesh(0, 0);
    // The armed fault makes the next traced CloneMesh, the first step of the load, return
    // D3DERR_INVALIDCALL.
    layer::injectFault("CloneMesh", D3DERR_INVALIDCALL);
    mesh.loadFromD3DXMesh(source);
    source->Release();
    // EditableChanged, not GpuDataSet, marks that the GPU side was never filled.
    EXPECT_EQ(mesh.getSyncState(), Mesh::EditableChanged);
    mesh.render();
    EXPECT_EQ(tracedDraws(), 0);
}

TEST_F(MeshDrawTest, ACloneWhoseBuffersCannotBeReadLeavesTheGpuSideEmpty) {
    // Each defect gets a fresh source and mesh, so no state carries from one case into the next.
    for (auto defect : {DefectiveClones::NoIndexBuffer, DefectiveClones::NoVertexBuffer,
                        DefectiveClones::VerticesLocked}) {
        // Failures are labelled with the defect's enum value, 0 to 2 in declaration order.
        SCOPED_TRACE(defect);
        ID3DXMesh* loaded = loadSmallXMesh(device);
        ASSERT_NE(loaded, nullptr);
        ID3DXMesh* source = new DefectiveClones(loaded, defect);
        Mesh mesh(0, 0);
        mesh.loadFromD3DXMesh(source);
        source->Release();
        // A VerticesLocked case arms a Lock fault on each GetVertexBuffer call. Clearing here
        // keeps any unfired fault from failing the render's locks or the next case's.
        layer::clearFaults();
        EXPECT_EQ(mesh.getSyncState(), Mesh::EditableChanged);
        mesh.render();
        EXPECT_EQ(tracedDraws(), 0);
    }
}
