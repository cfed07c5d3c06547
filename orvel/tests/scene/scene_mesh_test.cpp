/*
 * Tests how a Mesh keeps an editable side (vertices, edges, faces) and a GPU side (vertices,
 * indices) in step. A parameterised table starts a mesh in a named state and runs one named
 * operation or a copyFrom. It then checks the resulting sync state, which of four error lines was
 * logged and whether the editable-to-GPU conversion ran. meshIn builds the starting state and
 * operations maps names to calls. Further tests cover the cached bounding box, transforms, the
 * normals switch, copyFrom, InvertFaces and bone collection.
 */
#include "scene_support.h"

#include "core/matrix_kinds.h"
#include "gfx/bone.h"
#include "gfx/dummynode.h"
#include "gfx/edge.h"
#include "gfx/face.h"
#include "gfx/mesh.h"
#include "gfx/meshmodifier.h"
#include "gfx/orvelmesh.h"
#include "gfx/vertex.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

using namespace orvel;
using scenetest::hasLine;
using enginetest::outputOf;

namespace {

// Caller-owned element lists; setData copies them.
struct Elements {
    std::vector<VertexBase*> vertices;
    std::vector<Edge*> edges;
    std::vector<FaceBase*> faces;

    // Elements are deleted in the reverse order of construction: faces hold edges, and edges hold
    // vertices.
    ~Elements() {
        for (FaceBase* face : faces) delete face;
        for (Edge* edge : edges) delete edge;
        for (VertexBase* vertex : vertices) delete vertex;
    }

    // A closed ring of edges through the given corner positions, as one face.
    static std::unique_ptr<Elements> polygon(const std::vector<Vector3>& corners) {
        auto elements = std::make_unique<Elements>();
        for (const Vector3& corner : corners) {
            elements->vertices.push_back(new Vertex(corner));
        }
        // Edge i joins corner i to corner (i + 1) mod n, so the last edge closes the ring. For n =
        // 3 the edges are 0-1, 1-2 and 2-0.
        const size_t n = corners.size();
        for (size_t i = 0; i < n; ++i) {
            elements->edges.push_back(new Edge(elements->vertices[i], elements->vertices[(i + 1) % n]));
        }
        auto& e = elements->edges;
        // Only rings of three or four corners are built here.
        if (n == 3) {
            elements->faces.push_back(new TriFace(e[0], e[1], e[2]));
        } else {
            elements->faces.push_back(new QuadFace(e[0], e[1], e[2], e[3]));
        }
        return elements;
    }
};

std::unique_ptr<Elements> triangle() {
    return Elements::polygon({Vector3(0.0f, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f)});
}

// GPU data: three vertices and one triangle.
struct GpuTriangle {
    // The pointer list refers to this struct's own members, so a copied or moved GpuTriangle would
    // still point at the original's vertices.
    Vertex a{Vector3(0.0f, 0.0f, 0.0f)}, b{Vector3(1.0f, 0.0f, 0.0f)}, c{Vector3(0.0f, 1.0f, 0.0f)};
    std::vector<VertexBase*> vertices{&a, &b, &c};
    std::vector<INDEX> indices{0, 1, 2};
};

void fillEditable(Mesh& mesh) {
    // The elements are deleted when this function returns.
    auto elements = triangle();
    mesh.setData(&elements->vertices, &elements->edges, &elements->faces);
}

void fillGpu(Mesh& mesh) {
    GpuTriangle data;
    mesh.setGpuData(&data.vertices, &data.indices);
}

// Meshes brought into each sync state.
std::unique_ptr<Mesh> meshIn(const std::string& setup) {
    // Any other name, such as "new", leaves the mesh as constructed, which is the Uninitialised
    // state S0.
    auto mesh = std::make_unique<Mesh>(0, 0);
    if (setup == "edited") {
        fillEditable(*mesh);
    } else if (setup == "gpu") {
        fillGpu(*mesh);
    } else if (setup == "synced") {
        fillEditable(*mesh);
        mesh->upload();
    } else if (setup == "syncedWithNormals") {
        fillEditable(*mesh);
        // Normals are computed before the upload, so a later calculateNormals finds nothing to
        // change and the mesh stays InSync.
        mesh->calculateNormals();
        mesh->upload();
    }
    return mesh;
}

const std::map<std::string, std::function<void(Mesh&)>>& operations() {
    // The table is built once. Its keys must match Transition::operation, because at() throws
    // std::out_of_range for an unknown name.
    static const std::map<std::string, std::function<void(Mesh&)>> table = {
        {"setGpuData", fillGpu},
        {"setData", fillEditable},
        {"clear", [](Mesh& m) { m.clear(); }},
        {"transform", [](Mesh& m) { m.transform(TranslationMatrix(Vector3(1.0f, 0.0f, 0.0f))); }},
        {"getDataPtr", [](Mesh& m) { std::vector<VertexBase*>* v; m.getDataPtr(v); }},
        {"getDataPtrReadOnly", [](Mesh& m) { std::vector<FaceBase*>* f; m.getDataPtrReadOnly(f); }},
        {"getEditableMesh", [](Mesh& m) { m.getEditableMesh(); }},
        {"calculateNormals", [](Mesh& m) { m.calculateNormals(); }},
        {"calculateTangents", [](Mesh& m) { m.calculateTangents(); }},
        {"upload", [](Mesh& m) { m.upload(); }},
        {"render", [](Mesh& m) { m.render(); }},
        {"getBoundingBox", [](Mesh& m) { m.getBoundingBox(); }},
    };
    return table;
}

const char* const readOnlyError = "ERROR:\tTried to getDataPtrReadOnly for uninitialized mesh.";
const char* const copyError = "ERROR:\tAttempted to copy from an uninitialized mesh.";
const char* const renderError = "ERROR:\tTried to render non-initialized mesh.";
const char* const tangentError = "ERROR:\tTried to calculate normals for uninitialized mesh.";
const char* const uploadLine = "Log:\tconvertToVertexIndexMesh";

struct Transition {
    const char* setup;
    const char* operation;  // an operation name, or "copyFrom" a mesh made with the setup `source` ("self": itself)
    Mesh::SyncState after;
    const char* error;  // the report, or null for none
    bool uploads;       // the editable-to-GPU conversion ran
    const char* source = nullptr;
};

// gtest uses this to name the row in failure messages.
std::ostream& operator<<(std::ostream& out, const Transition& t) { return out << t.setup << " / " << t.operation; }

class SyncStateTable : public testing::TestWithParam<Transition> {};

}  // namespace

TEST_P(SyncStateTable, MovesTheStateAsTheTableSays) {
    const Transition& t = GetParam();
    auto mesh = meshIn(t.setup);
    const bool self = t.source && std::string(t.source) == "self";
    // A separate source is built only for a source other than "self" and is freed with the test.
    std::unique_ptr<Mesh> source = t.source && !self ? meshIn(t.source) : nullptr;
    const auto lines = outputOf([&] {
        if (t.source) {
            mesh->copyFrom(self ? mesh.get() : source.get());
        } else {
            operations().at(t.operation)(*mesh);
        }
    }).log;
    EXPECT_EQ(mesh->getSyncState(), t.after);
    // Each error line must appear exactly when the row names it. Rows are compared by pointer, so
    // they must use these constants rather than equal strings.
    for (const char* error : {readOnlyError, copyError, renderError, tangentError}) {
        EXPECT_EQ(hasLine(lines, error), t.error == error) << error;
    }
    EXPECT_EQ(hasLine(lines, uploadLine), t.uploads);
}

// Short names that keep the table rows readable.
constexpr auto S0 = Mesh::Uninitialised;
constexpr auto S1 = Mesh::EditableChanged;
constexpr auto S2 = Mesh::GpuDataSet;
constexpr auto S3 = Mesh::InSync;

// For example, the row edited / upload starts from setData (S1), logs the conversion line and ends
// InSync (S3).
INSTANTIATE_TEST_SUITE_P(
    Mesh, SyncStateTable,
    testing::Values(
        // setup states: new 0, edited 1, gpu 2, synced 3
        Transition{"new", "setGpuData", S2, nullptr, false}, Transition{"edited", "setGpuData", S2, nullptr, false},
        Transition{"synced", "setGpuData", S2, nullptr, false},
        Transition{"new", "setData", S1, nullptr, false}, Transition{"gpu", "setData", S1, nullptr, false},
        Transition{"synced", "clear", S1, nullptr, false}, Transition{"gpu", "clear", S1, nullptr, false},
        Transition{"new", "transform", S1, nullptr, false}, Transition{"gpu", "transform", S1, nullptr, false},
        Transition{"synced", "transform", S1, nullptr, false},
        Transition{"new", "getDataPtr", S1, nullptr, false}, Transition{"gpu", "getDataPtr", S1, nullptr, false},
        Transition{"synced", "getDataPtr", S1, nullptr, false},
        Transition{"new", "getDataPtrReadOnly", S0, readOnlyError, false},
        Transition{"edited", "getDataPtrReadOnly", S1, nullptr, false},
        Transition{"gpu", "getDataPtrReadOnly", S3, nullptr, false},
        Transition{"synced", "getDataPtrReadOnly", S3, nullptr, false},
        Transition{"new", "getEditableMesh", S3, nullptr, false},
        Transition{"edited", "getEditableMesh", S1, nullptr, false},
        Transition{"gpu", "getEditableMesh", S3, nullptr, false},
        // an empty editable side always reports new normals
        Transition{"new", "calculateNormals", S1, nullptr, false},
        Transition{"gpu", "calculateNormals", S1, nullptr, false},
        Transition{"synced", "calculateNormals", S1, nullptr, false},
        Transition{"syncedWithNormals", "calculateNormals", S3, nullptr, false},
        Transition{"new", "calculateTangents", S0, tangentError, false},
        Transition{"edited", "calculateTangents", S1, nullptr, false},
        Transition{"gpu", "calculateTangents", S2, nullptr, false},
        Transition{"synced", "calculateTangents", S3, nullptr, false},
        Transition{"new", "upload", S0, nullptr, false}, Transition{"edited", "upload", S3, nullptr, true},
        Transition{"gpu", "upload", S2, nullptr, false}, Transition{"synced", "upload", S3, nullptr, false},
        Transition{"new", "render", S0, renderError, false}, Transition{"edited", "render", S3, nullptr, true},
        Transition{"gpu", "render", S2, nullptr, false}, Transition{"synced", "render", S3, nullptr, false},
        Transition{"new", "getBoundingBox", S0, nullptr, false},
        Transition{"edited", "getBoundingBox", S1, nullptr, false},
        Transition{"gpu", "getBoundingBox", S3, nullptr, false},
        // copyFrom moves by the source's state
        Transition{"synced", "copyFrom", S3, copyError, false, "new"},
        Transition{"gpu", "copyFrom", S1, nullptr, false, "edited"},
        Transition{"new", "copyFrom", S1, nullptr, false, "gpu"},
        Transition{"gpu", "copyFrom", S1, nullptr, false, "synced"},
        Transition{"new", "copyFrom", S0, copyError, false, "self"},
        Transition{"synced", "copyFrom", S1, nullptr, false, "self"},
        Transition{"gpu", "copyFrom", S1, nullptr, false, "self"}),
    [](const testing::TestParamInfo<Transition>& info) {
        const Transition& t = info.param;
        // Gives names such as synced_copyFrom_new. Rows with the same setup and operation differ
        // only in their source, which keeps the names unique.
        return std::string(t.setup) + "_" + t.operation + (t.source ? std::string("_") + t.source : "");
    });

TEST(Mesh, BoundingBoxOfTheEditableVertices) {
    Mesh mesh(0, 0);
    auto elements = Elements::polygon({Vector3(1.0f, 2.0f, 3.0f), Vector3(-1.0f, 5.0f, 0.0f), Vector3(0.0f, 3.0f, 1.0f)});
    mesh.setData(&elements->vertices, &elements->edges, &elements->faces);
    // The box spans the three corners: min (-1, 2, 0), max (1, 5, 3).
    const BoundingBox first = mesh.getBoundingBox();
    EXPECT_EQ(first.min, Vector3(-1.0f, 2.0f, 0.0f));
    EXPECT_EQ(first.max, Vector3(1.0f, 5.0f, 3.0f));

    // The cache outlives transform; setData clears it.
    mesh.transform(TranslationMatrix(Vector3(10.0f, 0.0f, 0.0f)));
    EXPECT_EQ(mesh.getBoundingBox().min, Vector3(-1.0f, 2.0f, 0.0f));
    std::vector<VertexBase*>* vertices = nullptr;
    mesh.getDataPtrReadOnly(vertices);
    // The vertex has moved to x = 11 while the cached box still starts at -1.
    EXPECT_EQ(*(*vertices)[0]->getPosition(), Vector3(11.0f, 2.0f, 3.0f));

    // The caller's elements were never moved, so after setData and the same translation, min x =
    // -1 + 10 = 9.
    mesh.setData(&elements->vertices, &elements->edges, &elements->faces);
    mesh.transform(TranslationMatrix(Vector3(10.0f, 0.0f, 0.0f)));
    EXPECT_EQ(mesh.getBoundingBox().min, Vector3(9.0f, 2.0f, 0.0f));
}

TEST(Mesh, BoundingBoxOfAGpuFilledMeshIsInverted) {
    auto mesh = meshIn("gpu");
    const BoundingBox& box = mesh->getBoundingBox();
    EXPECT_EQ(box.min, Vector3(10000.0f));
    EXPECT_EQ(box.max, Vector3(-10000.0f));
    // Reading the box of a GPU-only mesh also moves it to InSync, as the gpu / getBoundingBox row
    // expects.
    EXPECT_EQ(mesh->getSyncState(), Mesh::InSync);
}

TEST(Mesh, TransformMovesPositionsAndTurnsNormals) {
    Mesh mesh(0, 0);
    auto elements = triangle();
    static_cast<Vertex*>(elements->vertices[1])->normal = Vector3(1.0f, 0.0f, 0.0f);
    mesh.setData(&elements->vertices, &elements->edges, &elements->faces);
    // The scale applies first, then the translation: (1, 0, 0) becomes (2, 0, 0) and then (2, 0,
    // 5). The normal only scales, to (2, 0, 0).
    mesh.transform(ScaleMatrix(2.0f) * TranslationMatrix(Vector3(0.0f, 0.0f, 5.0f)));
    std::vector<VertexBase*>* vertices = nullptr;
    mesh.getDataPtrReadOnly(vertices);
    EXPECT_EQ(*(*vertices)[1]->getPosition(), Vector3(2.0f, 0.0f, 5.0f));
    EXPECT_EQ(*(*vertices)[1]->getNormal(), Vector3(2.0f, 0.0f, 0.0f)) << "not renormalised, not moved";
}

TEST(Mesh, DisabledNormalsLeaveEverythingAsItIs) {
    auto mesh = meshIn("synced");
    mesh->setCalculateNormals(false);
    mesh->calculateNormals();
    // With normals switched off, the call changes neither the state nor the zero normal.
    EXPECT_EQ(mesh->getSyncState(), Mesh::InSync);
    std::vector<VertexBase*>* vertices = nullptr;
    mesh->getDataPtrReadOnly(vertices);
    EXPECT_EQ(*(*vertices)[0]->getNormal(), Vector3(0.0f, 0.0f, 0.0f));

    mesh->setCalculateNormals(true);
    mesh->calculateNormals();
    // The triangle lies in the XY plane, so its normal is (0, 0, 1). The list pointer fetched
    // earlier already shows the new value.
    EXPECT_EQ(*(*vertices)[0]->getNormal(), Vector3(0.0f, 0.0f, 1.0f));
}

TEST(Mesh, CopyFromAGpuFilledMeshKeepsTheEditableSide) {
    auto mesh = meshIn("synced");
    // The source is a temporary that is destroyed at the end of this statement.
    mesh->copyFrom(meshIn("gpu").get());
    std::vector<FaceBase*>* faces = nullptr;
    mesh->getDataPtrReadOnly(faces);
    EXPECT_EQ(faces->size(), 1u);

    auto copy = meshIn("new");
    // Copying into a new mesh brings over all three vertices, with corner 1 at (1, 0, 0).
    copy->copyFrom(mesh.get());
    std::vector<VertexBase*>* copied = nullptr;
    copy->getDataPtrReadOnly(copied);
    ASSERT_EQ(copied->size(), 3u);
    EXPECT_EQ(*(*copied)[1]->getPosition(), Vector3(1.0f, 0.0f, 0.0f));

    // Copying a mesh onto itself keeps its data, and logs the copy as any other.
    const auto lines = outputOf([&] { mesh->copyFrom(mesh.get()); }).log;
    EXPECT_TRUE(hasLine(lines, "Log:\torvelMesh::copy"));
    mesh->getDataPtrReadOnly(faces);
    EXPECT_EQ(faces->size(), 1u);
}

TEST(Mesh, InvertFacesReversesTheEdgeRing) {
    Mesh mesh(0, 0);
    auto elements = Elements::polygon(
        {Vector3(0.0f, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f), Vector3(1.0f, 1.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f)});
    mesh.setData(&elements->vertices, &elements->edges, &elements->faces);
    std::vector<Edge*>* edges = nullptr;
    mesh.getDataPtrReadOnly(edges);
    // The edge list and the face's corners are captured before the inversion for comparison.
    const std::vector<Edge*> before = *edges;
    std::vector<FaceBase*>* faces = nullptr;
    mesh.getDataPtrReadOnly(faces);
    std::vector<VertexBase*> cornersBefore;
    (*faces)[0]->getCornerVertices(cornersBefore);
    mesh.getEditableMesh()->computeMeshConnections();

    meshmodify::InvertFaces invert;
    invert.apply(&mesh);

    EXPECT_EQ(mesh.getSyncState(), Mesh::EditableChanged);
    mesh.getDataPtrReadOnly(faces);
    FaceBase* face = (*faces)[0];
    for (int j = 0; j < 4; ++j) {
        // The ring is reversed, so new edge j is old edge 3 - j. For example, edge 0 is old edge
        // 3.
        EXPECT_EQ(face->getEdge(j), before[3 - j]) << "edge " << j;
        EXPECT_EQ(before[j]->adjacentFaces.first, face) << "the edge names the new face";
    }
    std::vector<VertexBase*> cornersAfter;
    face->getCornerVertices(cornersAfter);
    // Reversing the ring turns corners 0, 1, 2, 3 into 2, 1, 0, 3.
    EXPECT_EQ(cornersAfter, (std::vector<VertexBase*>{cornersBefore[2], cornersBefore[1], cornersBefore[0],
                                                      cornersBefore[3]}))
        << "the corners run the other way";
    // The mesh's edge list, still read through the same pointer, keeps its order and contents.
    EXPECT_EQ(*edges, before) << "edges are not changed";
}

TEST(Mesh, InvertFacesOnAnEmptyMeshOnlyMovesTheState) {
    Mesh mesh(0, 0);
    // With no faces, apply only marks the editable side as changed.
    meshmodify::InvertFaces().apply(&mesh);
    EXPECT_EQ(mesh.getSyncState(), Mesh::EditableChanged);
    std::vector<FaceBase*>* faces = nullptr;
    mesh.getDataPtrReadOnly(faces);
    EXPECT_TRUE(faces->empty());
}

TEST(Mesh, CollectBonesSkipsOtherMeshes) {
    Mesh mesh(0, 0), inner(0, 0);
    Bone b1(0, Vector3(), Vector3(0.0f, 0.0f, 1.0f)), b2(1, Vector3(), Vector3(0.0f, 0.0f, 1.0f)),
        b3(2, Vector3(), Vector3(0.0f, 0.0f, 1.0f)), b4(3, Vector3(), Vector3(0.0f, 0.0f, 1.0f));
    DummyNode group;
    mesh.addChild(&b1);
    b1.addChild(&b2);
    mesh.addChild(&inner);
    inner.addChild(&b3);
    mesh.addChild(&group);
    group.addChild(&b4);

    Bone existing(9, Vector3(), Vector3(0.0f, 0.0f, 1.0f));
    std::vector<Bone*> bones{&existing};
    // Bones are appended after the existing entry in depth-first order: b1, its child b2, then b4
    // inside the DummyNode. b3 is skipped because it sits under another Mesh.
    mesh.collectBones(bones);
    EXPECT_EQ(bones, (std::vector<Bone*>{&existing, &b1, &b2, &b4}));
}
