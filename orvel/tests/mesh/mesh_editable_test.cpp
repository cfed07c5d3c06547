/*
 * Tests orvelMesh as an editable mesh. setData copies the caller's vertex, edge and face lists
 * into the mesh's own elements. The mesh then computes face and vertex normals, tangents and
 * binormals, and connections: each edge's adjacent faces and each vertex's incident edges. Each
 * test builds triangles with meshtest::buildTriangles, reads the mesh's lists back read-only
 * through getData, and captures log lines and assertions with outputOf. Normals are recomputed
 * only after writable access. Copies, partial setData calls and broken links must leave only links
 * to the mesh's own elements, or null.
 */
#include "gfx/orvelmesh.h"
#include "mesh_support.h"

#include <layer/win32_testing.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace orvel;
using meshtest::Elements;
using meshtest::outputOf;

namespace {

// Pointers to the mesh's own lists, exactly as getData hands them out.
struct MeshLists {
    std::vector<VertexBase*>* vertices;
    std::vector<Edge*>* edges;
    std::vector<FaceBase*>* faces;
};

// Read-only access, so reading the lists back does not make the normals stale.
MeshLists listsOf(orvelMesh& mesh) {
    MeshLists lists{};
    mesh.getData(&lists.vertices, &lists.edges, &lists.faces, true);
    return lists;
}

void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Returns the element's position in the list, or -1. Copies hold different pointers, so links are
// compared by index instead.
template <typename T>
int indexIn(const std::vector<T*>& list, const void* element) {
    const auto found = std::find(list.begin(), list.end(), element);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

// Two triangles on the edge A-B with face normals (0, 0, 2) and (0, 2, 0), and a vertex used by no face.
void buildCrease(Elements& elements) {
    meshtest::buildTriangles(elements, {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 0, 2}, {5, 5, 5}},
                             {{0, 1, 2}, {0, 3, 1}});
}

// A vertex kind with no storage.
struct BareVertex : VertexBase {
    std::size_t getSize() const override { return sizeof(BareVertex); }
    VertexBase* clone() const override { return new BareVertex(*this); }
};

}  // namespace

// With no elements, calculateVertexNormals returns true on both calls. Each call logs only its own
// name; no face-normal pass is logged, unlike the one-triangle case.
TEST(EditableMesh, EmptyMeshHasNothingToCompute) {
    orvelMesh mesh;
    const auto out = outputOf([&] {
        EXPECT_TRUE(mesh.calculateVertexNormals());
        EXPECT_TRUE(mesh.calculateVertexNormals());
        mesh.calculateVertexTangents();
    });
    EXPECT_EQ(out.log, (std::vector<std::string>{"Log:\tcalculateVertexNormals", "Log:\tcalculateVertexNormals",
                                                 "Log:\tcalculateVertexTangents"}));
}

TEST(EditableMesh, OneTriangleNormalsAndTheFlagsThatSkipThem) {
    Elements given;
    meshtest::buildTriangles(given, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    orvelMesh mesh;
    mesh.setData(&given.vertices, &given.edges, &given.faces);

    // The first call computes the face normals as well and returns true. The immediate second call
    // returns false because nothing has changed.
    const auto first = outputOf([&] { EXPECT_TRUE(mesh.calculateVertexNormals()); });
    EXPECT_EQ(first.log, (std::vector<std::string>{"Log:\tcalculateVertexNormals", "Log:\tcalculateFaceNormals"}));
    const MeshLists lists = listsOf(mesh);
    EXPECT_EQ(lists.faces->front()->getNormal(), Vector3(0, 0, 1));
    for (VertexBase* v : *lists.vertices) EXPECT_EQ(*v->getNormal(), Vector3(0, 0, 1));
    EXPECT_FALSE(mesh.calculateVertexNormals());

    // Writable access to any list makes the normals stale; read-only access does not.
    struct Access {
        const char* name;
        bool vertices, edges, faces, readOnly, recomputes;
    };
    // Each row lists the lists requested, whether access is read-only, and whether the next normal
    // calculation recomputes. Only writable access to at least one list does.
    const Access accesses[] = {
        {"vertices", true, false, false, false, true},
        {"edges", false, true, false, false, true},
        {"faces", false, false, true, false, true},
        {"all read-only", true, true, true, true, false},
        {"none", false, false, false, false, false},
    };
    for (const Access& a : accesses) {
        SCOPED_TRACE(a.name);
        std::vector<VertexBase*>* v = nullptr;
        std::vector<Edge*>* e = nullptr;
        std::vector<FaceBase*>* f = nullptr;
        // A list not requested gets a null out-pointer and is left alone; a requested one receives
        // the mesh's own list.
        mesh.getData(a.vertices ? &v : nullptr, a.edges ? &e : nullptr, a.faces ? &f : nullptr, a.readOnly);
        EXPECT_EQ(v, a.vertices ? lists.vertices : nullptr);
        EXPECT_EQ(f, a.faces ? lists.faces : nullptr);
        EXPECT_EQ(mesh.calculateVertexNormals(), a.recomputes);
        // After each row the mesh is current again, so every row starts from the same state.
        EXPECT_FALSE(mesh.calculateVertexNormals());
    }
}

TEST(EditableMesh, VertexNormalsSumTheFaceNormalsAround) {
    Elements given;
    buildCrease(given);
    orvelMesh mesh;
    mesh.setData(&given.vertices, &given.edges, &given.faces);
    mesh.calculateVertexNormals();

    const MeshLists lists = listsOf(mesh);
    // Face normals are cross(p1 - p0, p2 - p0) and are not normalised: (1,0,0) × (0,2,0) = (0,0,2)
    // and (0,0,2) × (1,0,0) = (0,2,0).
    EXPECT_EQ((*lists.faces)[0]->getNormal(), Vector3(0, 0, 2));
    EXPECT_EQ((*lists.faces)[1]->getNormal(), Vector3(0, 2, 0));
    const float d = std::sqrt(0.5f);
    // Vertex normals are the normalised sum of the normals of the faces around each vertex. A and
    // B lie on both faces, so (0,2,2) becomes (0,√½,√½). C and D lie on one face each. The unused
    // vertex stays at zero.
    const Vector3 expected[] = {{0, d, d}, {0, d, d}, {0, 0, 1}, {0, 1, 0}, {0, 0, 0}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        expectNear(*(*lists.vertices)[i]->getNormal(), expected[i]);
    }
}

// These vertices carry only the bare type, with no normal or tangent storage. Normal calculation
// reports nothing done, and neither pass raises a debug assertion.
TEST(EditableMesh, VerticesWithoutStorageAreLeftAlone) {
    BareVertex a, b, c;
    Edge ab(&a, &b), bc(&b, &c), ca(&c, &a);
    TriFace face(&ab, &bc, &ca);
    std::vector<VertexBase*> vertices{&a, &b, &c};
    std::vector<Edge*> edges{&ab, &bc, &ca};
    std::vector<FaceBase*> faces{&face};
    orvelMesh mesh;
    mesh.setData(&vertices, &edges, &faces);
    const auto out = outputOf([&] {
        EXPECT_FALSE(mesh.calculateVertexNormals());
        mesh.calculateVertexTangents();
    });
    EXPECT_EQ(out.assertions, 0);
}

TEST(EditableMesh, ConnectionsOfTwoTrianglesOnOneEdge) {
    Elements given;
    buildCrease(given);
    orvelMesh mesh;
    mesh.setData(&given.vertices, &given.edges, &given.faces);
    const auto out = outputOf([&] {
        mesh.computeMeshConnections();
        mesh.computeMeshConnections();  // current: nothing is added twice
    });
    EXPECT_EQ(out.log, (std::vector<std::string>{"Log:\torvelMesh::computeMeshConnections",
                                                 "Log:\torvelMesh::computeMeshConnections"}));

    // The shared edge records both faces in face-list order. Every other edge records exactly one
    // face, and the unused vertex gets no incident edges.
    const MeshLists lists = listsOf(mesh);
    FaceBase* first = (*lists.faces)[0];
    FaceBase* second = (*lists.faces)[1];
    Edge* shared = first->findSharedEdge(*second);
    ASSERT_NE(shared, nullptr);
    for (Edge* e : *lists.edges) {
        if (e == shared) {
            EXPECT_EQ(e->adjacentFaces.first, first);
            EXPECT_EQ(e->adjacentFaces.second, second);
        } else {
            EXPECT_NE(e->adjacentFaces.first, nullptr);
            EXPECT_EQ(e->adjacentFaces.second, nullptr);
        }
    }
    // Each end of the shared edge lists the edges meeting it, in edge-list order.
    for (VertexBase* end : {shared->a, shared->b}) {
        std::vector<Edge*> meeting;
        for (Edge* e : *lists.edges) {
            if (e->a == end || e->b == end) meeting.push_back(e);
        }
        EXPECT_EQ(end->incidentEdges, meeting);
    }
    EXPECT_TRUE((*lists.vertices)[4]->incidentEdges.empty());
}

// Three faces use edge 0–1. The error is logged once, shown in one message box and raised as one
// assertion. The edge keeps the first two faces, and the third is left off.
TEST(EditableMesh, AThirdFaceOnAnEdgeIsReportedAndLeftOff) {
    Elements given;
    meshtest::buildTriangles(given, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}},
                             {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}});
    orvelMesh mesh;
    mesh.setData(&given.vertices, &given.edges, &given.faces);
    std::vector<layer::CapturedMessageBox> boxes;
    const auto out = outputOf([&] {
        mesh.computeMeshConnections();
        boxes = layer::capturedMessageBoxes();
    });
    EXPECT_EQ(std::count(out.log.begin(), out.log.end(),
                         "ERROR:\tMesh::computeMeshConnections: more than two faces share one edge."),
              1);
    // The box and the assertion name the report's established source and line.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "gfx/orvelmesh line 433:\tORVEL_DEBUG_ERROR:\n"
                             "\"Mesh::computeMeshConnections: more than two faces share one edge.\"");
    EXPECT_EQ(out.assertions, 1);
    EXPECT_NE(out.errors.find("gfx/orvelmesh(433): Assertion failed: 0"), std::string::npos);

    const MeshLists lists = listsOf(mesh);
    Edge* shared = (*lists.faces)[0]->getEdge(1);  // corners 0-1
    EXPECT_EQ(shared->adjacentFaces.first, (*lists.faces)[0]);
    EXPECT_EQ(shared->adjacentFaces.second, (*lists.faces)[1]);
}

TEST(EditableMesh, TangentHandednessFollowsTheSummedBinormal) {
    struct Case {
        const char* name;
        float v2;  // v of the third corner: mirrored texture space below 0
        Vector3 binormal;
    };
    // The binormal is cross(n, t_summed) × w. Here cross((0,0,1), (2,0,0)) = (0,2,0), and the
    // mirrored v flips w, giving (0,-2,0).
    const Case cases[] = {{"right-handed", 1.0f, {0, 2, 0}}, {"mirrored", -1.0f, {0, -2, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Elements given;
        meshtest::buildTriangles(given, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
        given.vertices[1]->setUV0(Vector2(0.5f, 0.0f));
        given.vertices[2]->setUV0(Vector2(0.0f, c.v2));
        orvelMesh mesh;
        mesh.setData(&given.vertices, &given.edges, &given.faces);
        mesh.calculateVertexTangents();

        // Summed tangent (2, 0, 0): the tangent is normalised, the binormal is cross(n, t) * w, not.
        for (VertexBase* v : *listsOf(mesh).vertices) {
            EXPECT_EQ(*v->getNormal(), Vector3(0, 0, 1));
            expectNear(*v->getTangent(), Vector3(1, 0, 0));
            expectNear(*v->getBinormal(), c.binormal);
        }
    }
}

// Vertex 1's UV tilts the summed tangent toward the creased normal (0,√½,√½). The stored tangent
// must still be unit length and perpendicular to that normal.
TEST(EditableMesh, TangentsAreOrthogonalToCreasedNormalsAndNotRedone) {
    Elements given;
    buildCrease(given);
    given.vertices[1]->setUV0(Vector2(1, 0.5f));  // the summed tangent leans along the normal
    given.vertices[2]->setUV0(Vector2(0, 1));
    given.vertices[3]->setUV0(Vector2(0, 1));
    orvelMesh mesh;
    mesh.setData(&given.vertices, &given.edges, &given.faces);
    mesh.calculateVertexTangents();

    VertexBase* sharedCorner = (*listsOf(mesh).vertices)[0];
    const Vector3 tangent = *sharedCorner->getTangent();
    EXPECT_NEAR(tangent.length(), 1.0f, 1e-5f);
    EXPECT_NEAR(tangent.dot(*sharedCorner->getNormal()), 0.0f, 1e-5f);

    *sharedCorner->getTangent() = Vector3(9, 9, 9);
    const auto out = outputOf([&] { mesh.calculateVertexTangents(); });
    EXPECT_EQ(out.log, (std::vector<std::string>{"Log:\tcalculateVertexTangents"}));
    EXPECT_EQ(*sharedCorner->getTangent(), Vector3(9, 9, 9));
}

TEST(EditableMesh, SetDataAndCopyRedirectEveryLinkToTheNewElements) {
    // Four vertices, five edges, two faces.
    Elements given;
    meshtest::buildTriangles(given, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}});
    ASSERT_EQ(given.edges.size(), 5u);
    const VertexBase* firstGiven = given.vertices[0];
    // The edge is copied by value, so the caller's links can be compared after setData and copy.
    const Edge givenEdge = *given.edges[0];

    orvelMesh source;
    source.setData(&given.vertices, &given.edges, &given.faces);
    source.computeMeshConnections();
    source.calculateVertexNormals();
    orvelMesh copy;
    const auto out = outputOf([&] { copy.copy(source); });
    EXPECT_EQ(out.log, (std::vector<std::string>{"Log:\torvelMesh::copy"}));
    EXPECT_EQ(out.assertions, 0);

    // The caller's elements are untouched.
    EXPECT_EQ(given.vertices[0], firstGiven);
    EXPECT_EQ(given.edges[0]->a, givenEdge.a);
    EXPECT_EQ(given.edges[0]->adjacentFaces, givenEdge.adjacentFaces);

    const MeshLists from = listsOf(source);
    const MeshLists to = listsOf(copy);
    struct Pair {
        const char* name;
        const MeshLists& original;
        const MeshLists& duplicate;
    };
    // setData's copy of the caller's lists, then the copy of that mesh.
    const MeshLists caller{&given.vertices, &given.edges, &given.faces};
    // Each pair is a source and its duplicate. Every duplicate element is a new pointer holding
    // the same position or the same links by index, and every face edge has a match.
    for (const Pair& p : {Pair{"setData", caller, from}, Pair{"copy", from, to}}) {
        SCOPED_TRACE(p.name);
        ASSERT_EQ(p.duplicate.vertices->size(), 4u);
        ASSERT_EQ(p.duplicate.edges->size(), 5u);
        ASSERT_EQ(p.duplicate.faces->size(), 2u);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NE((*p.duplicate.vertices)[i], (*p.original.vertices)[i]);
            EXPECT_EQ(*(*p.duplicate.vertices)[i]->getPosition(), *(*p.original.vertices)[i]->getPosition());
        }
        for (size_t i = 0; i < 5; ++i) {
            const Edge* o = (*p.original.edges)[i];
            const Edge* d = (*p.duplicate.edges)[i];
            EXPECT_NE(d, o);
            EXPECT_EQ(indexIn(*p.duplicate.vertices, d->a), indexIn(*p.original.vertices, o->a));
            EXPECT_EQ(indexIn(*p.duplicate.vertices, d->b), indexIn(*p.original.vertices, o->b));
        }
        for (size_t i = 0; i < 2; ++i) {
            for (int k = 0; k < 3; ++k) {
                const int original = indexIn(*p.original.edges, (*p.original.faces)[i]->getEdge(k));
                EXPECT_EQ(indexIn(*p.duplicate.edges, (*p.duplicate.faces)[i]->getEdge(k)), original);
                EXPECT_NE(original, -1);
            }
        }
    }

    // The source keeps its elements and flags; the copy starts unconnected and connects cleanly.
    EXPECT_FALSE(source.calculateVertexNormals());
    EXPECT_EQ((*from.edges)[0]->adjacentFaces.first != nullptr, true);
    for (Edge* e : *to.edges) EXPECT_EQ(e->adjacentFaces.first, nullptr);
    for (VertexBase* v : *to.vertices) EXPECT_TRUE(v->incidentEdges.empty());
    const auto connect = outputOf([&] { copy.computeMeshConnections(); });
    EXPECT_EQ(connect.assertions, 0);

    // Copying a mesh onto itself keeps its four vertices and raises no assertion.
    const auto self = outputOf([&] { copy.copy(copy); });
    EXPECT_EQ(listsOf(copy).vertices->size(), 4u);
    EXPECT_EQ(self.assertions, 0);
}

TEST(EditableMesh, BrokenInputIsReportedAndLeftNull) {
    Elements given;
    meshtest::buildTriangles(given, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    orvelMesh mesh;

    // Faces without edges raise one assertion for the missing list, then one per face edge that
    // cannot be redirected (three). All three edges of the copied face are left null.
    const auto facesOnly = outputOf([&] { mesh.setData(nullptr, nullptr, &given.faces); });
    EXPECT_EQ(facesOnly.assertions, 1 + 3);
    EXPECT_NE(facesOnly.errors.find("gfx/orvelmesh(51): Assertion failed: !(faces && !edges )"),
              std::string::npos);
    EXPECT_NE(facesOnly.errors.find("(121): Assertion failed: (currEdge != NULL && newEdge != NULL) || "
                                        "!\"Invalid edge pointer(s) in face struct!\""),
              std::string::npos);
    FaceBase* copied = listsOf(mesh).faces->front();
    for (int k = 0; k < 3; ++k) EXPECT_EQ(copied->getEdge(k), nullptr);

    orvelMesh other;
    // Edges without vertices raise one assertion for the missing list, then one for each of the
    // three edges whose ends cannot be redirected.
    const auto edgesOnly = outputOf([&] { other.setData(nullptr, &given.edges, nullptr); });
    EXPECT_EQ(edgesOnly.assertions, 1 + 3);
    EXPECT_NE(edgesOnly.errors.find("(50): Assertion failed: !(edges && !vertices)"), std::string::npos);
    EXPECT_NE(edgesOnly.errors.find("(94): Assertion failed: (currEdge->a && currEdge->b) || "
                                        "!\"Invalid vertex pointer(s) in edge struct!\""),
              std::string::npos);
}

TEST(EditableMesh, ComputationsPassOverLinksLeftNullByBrokenInput) {
    // The crease, plus: a triangle whose vertices were not given (its edges lose their ends) and
    // one edge of a triangle whose other edges were not given either (the face loses two edges).
    Elements crease, strays, loose;
    buildCrease(crease);
    meshtest::buildTriangles(strays, {{0, 0, 9}, {1, 0, 9}, {0, 1, 9}}, {{0, 1, 2}});
    meshtest::buildTriangles(loose, {{0, 0, 7}, {1, 0, 7}, {0, 1, 7}}, {{0, 1, 2}});
    std::vector<VertexBase*> vertices = crease.vertices;
    std::vector<Edge*> edges = crease.edges;
    std::vector<FaceBase*> faces = crease.faces;
    edges.insert(edges.end(), strays.edges.begin(), strays.edges.end());
    edges.push_back(loose.edges[0]);
    faces.push_back(strays.faces[0]);
    faces.push_back(loose.faces[0]);

    orvelMesh broken, reference;
    const auto reported = outputOf([&] { broken.setData(&vertices, &edges, &faces); });
    // Four edges lose their ends: the three stray edges and loose.edges[0]. The loose face loses
    // its two edges that were not given: 4 + 2 = 6.
    EXPECT_EQ(reported.assertions, 4 + 2);  // four edges without ends, two face edges not given
    reference.setData(&crease.vertices, &crease.edges, &crease.faces);

    const auto computed = outputOf([&] {
        // Both meshes run the same passes. The broken links must raise no further assertion.
        for (orvelMesh* mesh : {&broken, &reference}) {
            mesh->computeMeshConnections();
            EXPECT_TRUE(mesh->calculateVertexNormals());
            mesh->calculateVertexTangents();
        }
    });
    EXPECT_EQ(computed.assertions, 0);

    // The whole part comes out exactly as the same mesh without the broken elements.
    const MeshLists got = listsOf(broken);
    const MeshLists want = listsOf(reference);
    ASSERT_EQ(got.vertices->size(), want.vertices->size());
    for (size_t i = 0; i < want.vertices->size(); ++i) {
        SCOPED_TRACE(i);
        VertexBase& g = *(*got.vertices)[i];
        VertexBase& w = *(*want.vertices)[i];
        EXPECT_EQ(*g.getNormal(), *w.getNormal());
        EXPECT_EQ(*g.getTangent(), *w.getTangent());
        EXPECT_EQ(*g.getBinormal(), *w.getBinormal());
        ASSERT_EQ(g.incidentEdges.size(), w.incidentEdges.size());
        for (size_t e = 0; e < w.incidentEdges.size(); ++e) {
            EXPECT_EQ(indexIn(*got.edges, g.incidentEdges[e]), indexIn(*want.edges, w.incidentEdges[e]));
        }
    }
    // The crease edges come first in the broken list, so the first want.edges->size() edges line
    // up by index. Every edge after them touches no face.
    for (size_t i = 0; i < want.edges->size(); ++i) {
        const auto& g = (*got.edges)[i]->adjacentFaces;
        const auto& w = (*want.edges)[i]->adjacentFaces;
        EXPECT_EQ(indexIn(*got.faces, g.first), indexIn(*want.faces, w.first));
        EXPECT_EQ(indexIn(*got.faces, g.second), indexIn(*want.faces, w.second));
    }
    for (size_t i = want.edges->size(); i < got.edges->size(); ++i) {
        EXPECT_EQ((*got.edges)[i]->adjacentFaces.first, nullptr);
    }
}

TEST(EditableMesh, ReplacingVerticesAloneDropsTheElementsBuiltOnThem) {
    Elements given;
    meshtest::buildTriangles(given, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    orvelMesh mesh;
    mesh.setData(&given.vertices, &given.edges, &given.faces);

    // Vertices given alone empty both the edge and the face lists. Vertices and edges without
    // faces keep the 3 edges and empty the faces.
    mesh.setData(&given.vertices, nullptr, nullptr);
    MeshLists lists = listsOf(mesh);
    EXPECT_EQ(lists.vertices->size(), 3u);
    EXPECT_TRUE(lists.edges->empty());
    EXPECT_TRUE(lists.faces->empty());

    mesh.setData(&given.vertices, &given.edges, &given.faces);
    mesh.setData(&given.vertices, &given.edges, nullptr);
    lists = listsOf(mesh);
    EXPECT_EQ(lists.edges->size(), 3u);
    EXPECT_TRUE(lists.faces->empty());
}

TEST(EditableMesh, ConvertToVertexIndexMeshOnlyLogs) {
    orvelMesh mesh;
    // With a null argument it only logs its name.
    const auto out = outputOf([&] { mesh.convertToVertexIndexMesh(nullptr); });
    EXPECT_EQ(out.log, (std::vector<std::string>{"Log:\tconvertToVertexIndexMesh"}));
}
