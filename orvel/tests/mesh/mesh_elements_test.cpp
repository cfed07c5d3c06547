/*
 * Tests the mesh element types: the Vertex's fixed 80-byte data block and its accessors, a bare
 * VertexBase that holds no data, cloning, edge vertex sharing, and faces built from rings of
 * edges. A face's corners come from consecutive edges. The first corner is the vertex shared by
 * edges 0 and 1, the next the one shared by edges 1 and 2, and so on around the ring, whichever
 * way each edge points. Triangulation, normal and tangent-space results are checked against
 * hand-computed numbers for those corner orders.
 */
#include "gfx/edge.h"
#include "gfx/face.h"
#include "gfx/vertex.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace orvel;

namespace {

// A vertex kind with no data block: every getter null, every setter ignored.
struct BareVertex : VertexBase {
    // Only size and copying are overridden, so every other accessor falls through to VertexBase;
    // BaseKindHasNoStorage shows those return null or ignore the write.
    std::size_t getSize() const override { return sizeof(BareVertex); }
    VertexBase* clone() const override { return new BareVertex(*this); }
};

// Starts from an empty vector because getCornerVertices appends rather than clearing, as the quad
// test shows.
std::vector<VertexBase*> cornersOf(const FaceBase& face) {
    std::vector<VertexBase*> corners;
    face.getCornerVertices(corners);
    return corners;
}

}  // namespace

TEST(Vertex, DefaultsAndTheEightyByteBlock) {
    const Vertex v(Vector3(1, 2, 3));
    EXPECT_EQ(v.getDataSize(), 80u);

    // Four spare bytes carry a marker, so any write past 80 bytes shows up at index 80.
    unsigned char written[84];
    std::memset(written, 0xAB, sizeof(written));
    v.writeData(written);

    const float floats[20] = {1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f, 0, 0};
    unsigned char expected[80];
    std::memcpy(expected, floats, sizeof(floats));
    const std::uint32_t white = 0xFFFFFFFFu;
    // Word 6 (byte 24) holds the colour as raw bits, so the default 0xFFFFFFFF replaces the float
    // zero there.
    std::memcpy(expected + 24, &white, 4);
    EXPECT_EQ(std::memcmp(written, expected, 80), 0);
    EXPECT_EQ(written[80], 0xAB) << "wrote past the block";

    // appendData gives the same 20 words, the colour taken bit for bit.
    std::vector<float> words{42.0f};
    v.appendData(words);
    ASSERT_EQ(words.size(), 21u);
    EXPECT_EQ(words[0], 42.0f);
    // Compared by bytes rather than as floats: the colour word read as a float is a NaN, which
    // never compares equal.
    EXPECT_EQ(std::memcmp(words.data() + 1, expected, 80), 0);
}

TEST(Vertex, AccessorsReachTheBlockAndOnlyTwoUvSets) {
    Vertex v;
    EXPECT_EQ(*v.getPosition(), Vector3(0, 0, 0));
    v.setUV(1, Vector2(0.5f, 0.25f));
    v.setColor(0x80102030u);
    v.setBlendIndices0(0x04030201u);
    *v.getTangent() = Vector3(1, 0, 0);
    EXPECT_EQ(v.getUV(1), &v.uv1);
    EXPECT_EQ(v.uv1.x, 0.5f);
    EXPECT_EQ(v.getUV(0), &v.uv0);
    EXPECT_EQ(v.getUV(2), nullptr);

    unsigned char before[80], after[80];
    v.writeData(before);
    // An out-of-range UV set is dropped, so the block bytes before and after this call match.
    v.setUV(2, Vector2(9, 9));
    v.writeData(after);
    EXPECT_EQ(std::memcmp(before, after, 80), 0);
    EXPECT_EQ(after[72], 0x01);  // first blend index in the lowest byte
    EXPECT_EQ(after[24], 0x30);  // blue in the lowest colour byte
}

TEST(Vertex, BaseKindHasNoStorage) {
    BareVertex bare;
    VertexBase& v = bare;
    bare.setPosition(Vector3(1, 2, 3));
    bare.setUV(0, Vector2(1, 1));
    EXPECT_EQ(v.getPosition(), nullptr);
    EXPECT_EQ(v.getNormal(), nullptr);
    EXPECT_EQ(v.getUV0(), nullptr);
    EXPECT_EQ(v.getUV(0), nullptr);
    EXPECT_EQ(v.getTangent(), nullptr);
    EXPECT_EQ(v.getBinormal(), nullptr);
    EXPECT_EQ(v.getColor(), nullptr);
    EXPECT_EQ(v.getBlendWeight(), nullptr);
    EXPECT_EQ(v.getBlendIndices1(), nullptr);
    EXPECT_EQ(v.getDataSize(), 0u);
}

TEST(Vertex, CloneIsADistinctCopyWithTheSameEdges) {
    Vertex a(Vector3(1, 2, 3)), b;
    Edge edge(&a, &b);
    a.normal = Vector3(0, 1, 0);
    a.incidentEdges.push_back(&edge);

    // The clone copies the incidentEdges pointer list, so the copy refers to the same Edge
    // objects; the caller owns the copy and deletes it.
    VertexBase* copy = a.clone();
    ASSERT_NE(copy, &a);
    unsigned char original[80], cloned[80];
    a.writeData(original);
    copy->writeData(cloned);
    EXPECT_EQ(std::memcmp(original, cloned, 80), 0);
    EXPECT_EQ(copy->incidentEdges, a.incidentEdges);
    delete copy;
}

TEST(Edge, SharesVertexByIdentity) {
    // All four vertices sit at the default origin, so the false case shows that sharing is decided
    // by pointer, not by position.
    Vertex a, b, c, d;
    EXPECT_TRUE(Edge(&a, &b).sharesVertex(Edge(&b, &c)));
    EXPECT_TRUE(Edge(&a, &b).sharesVertex(Edge(&c, &a)));
    EXPECT_FALSE(Edge(&a, &b).sharesVertex(Edge(&c, &d)));
}

TEST(Face, CornersFollowTheRingWhicheverWayEdgesPoint) {
    Vertex A, B, C;
    struct Case {
        const char* name;
        VertexBase *e0a, *e0b, *e1a, *e1b, *e2a, *e2b;
    };
    // Each case points the edges differently, yet the corners must still come out as B, C, A: B
    // joins e0 and e1, C joins e1 and e2, and A joins e2 and e0.
    const Case cases[] = {
        {"forward", &A, &B, &B, &C, &C, &A},
        {"backward", &B, &A, &C, &B, &A, &C},
        {"mixed", &A, &B, &C, &B, &C, &A},
        {"mixed reversed", &B, &A, &B, &C, &A, &C},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Edge e0(c.e0a, c.e0b), e1(c.e1a, c.e1b), e2(c.e2a, c.e2b);
        const TriFace face(&e0, &e1, &e2);
        EXPECT_EQ(cornersOf(face), (std::vector<VertexBase*>{&B, &C, &A}));
        std::vector<VertexBase*> triangles;
        face.appendTriangleCorners(triangles);
        EXPECT_EQ(triangles, (std::vector<VertexBase*>{&B, &C, &A}));
    }
}

TEST(Face, QuadSplitsOnTheFirstDiagonalAndAppends) {
    Vertex A, B, C, D;
    Edge e0(&A, &B), e1(&B, &C), e2(&C, &D), e3(&D, &A);
    const QuadFace quad(&e0, &e1, &e2, &e3);  // corners B, C, D, A
    std::vector<VertexBase*> triangles{&A};
    quad.appendTriangleCorners(triangles);
    // Corners B, C, D, A split into B, C, D and D, A, B, a cut along the B–D diagonal, appended
    // after the A already present.
    EXPECT_EQ(triangles, (std::vector<VertexBase*>{&A, &B, &C, &D, &D, &A, &B}));

    std::vector<VertexBase*> corners{&C};  // not cleared first
    quad.getCornerVertices(corners);
    EXPECT_EQ(corners, (std::vector<VertexBase*>{&C, &B, &C, &D, &A}));
}

TEST(Face, NormalIsTheUnnormalisedCross) {
    // Corner order B, C, A: place them at p0, p1, p2.
    Vertex A(Vector3(0, 2, 0)), B(Vector3(0, 0, 0)), C(Vector3(2, 0, 0));
    Edge e0(&A, &B), e1(&B, &C), e2(&C, &A);
    TriFace face(&e0, &e1, &e2);
    face.calculateNormal();
    // Corners B(0,0,0), C(2,0,0), A(0,2,0) give (C−B)×(A−B) = (2,0,0)×(0,2,0) = (0,0,4), which is
    // left at length 4.
    EXPECT_EQ(face.getNormal(), Vector3(0, 0, 4));
    EXPECT_EQ(face.getTangent(), Vector3(0, 0, 0));
}

TEST(Face, TangentSpaceFromPositionsAndUvs) {
    struct Case {
        const char* name;
        Vector2 t0, t1, t2;
        Vector3 tangent, binormal;
    };
    // Positions give e1 = C−B = (1,0,0) and e2 = A−B = (0,1,0). The expectations fit tangent =
    // (e1·dv2 − e2·dv1)/d and binormal = (e2·du1 − e1·du2)/d, with d = du1·dv2 − du2·dv1. For
    // scaled, d = 8, so the tangent is (0.5,0,0) and the binormal is (0,0.25,0). Degenerate UVs
    // make d zero, and both results come out zero.
    const Case cases[] = {
        {"unit", {0, 0}, {1, 0}, {0, 1}, {1, 0, 0}, {0, 1, 0}},
        {"scaled", {0, 0}, {2, 0}, {0, 4}, {0.5f, 0, 0}, {0, 0.25f, 0}},
        {"swapped axes", {0, 0}, {0, 1}, {1, 0}, {0, 1, 0}, {1, 0, 0}},
        {"degenerate", {0.3f, 0.3f}, {0.3f, 0.3f}, {0.3f, 0.3f}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Corner order B, C, A.
        Vertex B(Vector3(0, 0, 0)), C(Vector3(1, 0, 0)), A(Vector3(0, 1, 0));
        B.uv0 = c.t0;
        C.uv0 = c.t1;
        A.uv0 = c.t2;
        Edge e0(&A, &B), e1(&B, &C), e2(&C, &A);
        TriFace face(&e0, &e1, &e2);
        // The fields are preset to 7s, so the degenerate case proves that zeros are written rather
        // than left over.
        face.tangent = face.binormal = Vector3(7, 7, 7);
        face.calculateTangentSpace();
        EXPECT_EQ(face.getTangent(), c.tangent);
        EXPECT_EQ(face.getBinormal(), c.binormal);
        EXPECT_EQ(face.getNormal(), Vector3(0, 0, 0));
    }
}

TEST(Face, FindSharedEdgeBetweenTriangleAndQuad) {
    Vertex A, B, C, D, E, F;
    Edge ab(&A, &B), bc(&B, &C), ca(&C, &A), cd(&C, &D), de(&D, &E), eb(&E, &B), ef(&E, &F), fd(&F, &D);
    const TriFace tri(&ab, &bc, &ca);
    const QuadFace quad(&cd, &de, &eb, &bc);
    // bc is the only edge pointer both faces hold, and the lookup finds it from either side.
    EXPECT_EQ(tri.findSharedEdge(quad), &bc);
    EXPECT_EQ(quad.findSharedEdge(tri), &bc);

    const TriFace apart(&de, &ef, &fd);
    EXPECT_EQ(tri.findSharedEdge(apart), nullptr);
}
