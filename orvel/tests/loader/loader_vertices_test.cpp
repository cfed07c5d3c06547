// The vertex and index lists built from hand-made imported meshes.
#include "gfx/sceneloader_vertices.h"
#include "gfx/vertex.h"

#include <assimp/mesh.h>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <vector>

using namespace orvel;

namespace {

// Arrays the mesh frees with delete[].
template <typename T>
T* arrayOf(const std::vector<T>& values) {
    // The values are copied into a new[] array so the aiMesh can free it with delete[] when it is
    // destroyed.
    T* array = new T[values.size()];
    std::copy(values.begin(), values.end(), array);
    return array;
}

// Only the positions are set; every other array stays unset, so the mesh reports no normals,
// colours or texture sets.
std::unique_ptr<aiMesh> meshAt(const std::vector<aiVector3D>& positions) {
    auto mesh = std::make_unique<aiMesh>();
    mesh->mNumVertices = static_cast<unsigned int>(positions.size());
    mesh->mVertices = arrayOf(positions);
    return mesh;
}

std::unique_ptr<aiMesh> oneVertexMesh() { return meshAt({aiVector3D(1.0f, 2.0f, 3.0f)}); }

// Owns the built vertices.
struct Built {
    // Owns the raw vertices buildVertices returns and deletes each of them when the test ends.
    std::vector<VertexBase*> vertices;
    explicit Built(std::vector<VertexBase*> v) : vertices(std::move(v)) {}
    ~Built() {
        for (VertexBase* vertex : vertices) delete vertex;
    }
    // vector::at throws for an index past the end. The cast assumes every built vertex is a
    // Vertex.
    Vertex& at(size_t i) { return *static_cast<Vertex*>(vertices.at(i)); }
};

}  // namespace

TEST(LoaderVertices, PositionsOnlyGiveWhiteVerticesWithZeroNormalAndTextureSets) {
    auto mesh = meshAt({aiVector3D(1.0f, 2.0f, 3.0f), aiVector3D(-4.0f, 5.0f, 6.5f)});
    // Default options: no constant colour, no flipped normals, and diffuse textures not used as
    // normal maps.
    Built built(buildVertices(*mesh, VertexOptions{}));
    ASSERT_EQ(built.vertices.size(), 2u);
    EXPECT_EQ(built.at(1).position, Vector3(-4.0f, 5.0f, 6.5f));
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(built.at(i).color, 0xFFFFFFFFu);
        EXPECT_EQ(built.at(i).normal, Vector3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(built.at(i).uv0.x, 0.0f);
        EXPECT_EQ(built.at(i).uv0.y, 0.0f);
        EXPECT_EQ(built.at(i).uv1.x, 0.0f);
        EXPECT_EQ(built.at(i).uv1.y, 0.0f);
    }
}

TEST(LoaderVertices, TextureSetsFollowTheFlipAndCopyRules) {
    struct Case {
        const char* name;
        std::optional<aiVector3D> set0;
        std::optional<aiVector3D> set1;
        bool diffuseAsNormalMap;
        Vector2 uv0;
        Vector2 uv1;
    };
    // a's v of 0.75 becomes 1 − 0.75 = 0.25 when flipped as set 0, and stays 0.75 when read as set
    // 1.
    const aiVector3D a(0.25f, 0.75f, 0.0f);
    const aiVector3D b(0.5f, 0.125f, 0.0f);
    // Set 0 is flipped and set 1 is taken as stored, and a missing set copies the other one. With
    // diffuseAsNormalMap, set 1 is never read, so set 1 alone leaves both sets at zero.
    const Case cases[] = {
        {"set 0 only: flipped, copied to uv1", a, std::nullopt, false, {0.25f, 0.25f}, {0.25f, 0.25f}},
        {"set 1 only: as stored, copied to uv0", std::nullopt, a, false, {0.25f, 0.75f}, {0.25f, 0.75f}},
        {"both sets", a, b, false, {0.25f, 0.25f}, {0.5f, 0.125f}},
        {"both sets, diffuse as normal map: set 1 ignored", a, b, true, {0.25f, 0.25f}, {0.25f, 0.25f}},
        {"set 1 only, diffuse as normal map: nothing read", std::nullopt, a, true, {0.0f, 0.0f}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = oneVertexMesh();
        if (c.set0) mesh->mTextureCoords[0] = arrayOf(std::vector<aiVector3D>{*c.set0});
        if (c.set1) mesh->mTextureCoords[1] = arrayOf(std::vector<aiVector3D>{*c.set1});
        VertexOptions options;
        options.diffuseAsNormalMap = c.diffuseAsNormalMap;
        Built built(buildVertices(*mesh, options));
        EXPECT_EQ(built.at(0).uv0.x, c.uv0.x);
        EXPECT_EQ(built.at(0).uv0.y, c.uv0.y);
        EXPECT_EQ(built.at(0).uv1.x, c.uv1.x);
        EXPECT_EQ(built.at(0).uv1.y, c.uv1.y);
    }
}

TEST(LoaderVertices, ColoursArePackedRedHighAlphaLowUnclamped) {
    struct Case {
        aiColor4D colour;
        uint32_t packed;
    };
    // Each channel is multiplied by 255 and truncated, then shifted (red by 24, green 16, blue 8,
    // alpha 0) and added without clamping. For example, (1, 0.5, 0, 1) gives 255<<24 + 127<<16 +
    // 255 = 0xFF7F00FF.
    const Case cases[] = {
        {aiColor4D(1.0f, 0.5f, 0.0f, 1.0f), 0xFF7F00FFu},
        {aiColor4D(0.0f, 0.0f, 1.0f, 0.5f), 0x0000FF7Fu},
        {aiColor4D(0.999f, 0.0f, 0.0f, 0.0f), 0xFE000000u},  // truncated, not rounded
        {aiColor4D(0.0f, 0.0f, 0.0f, 2.0f), 0x000001FEu},    // alpha 510 carries into blue
        {aiColor4D(0.0f, 0.0f, 0.0f, -1.0f), 0xFFFFFF01u},   // -255 wraps
        // Beyond every integer: the low 32 bits of such a value are zero, as for NaN.
        {aiColor4D(1e30f, 0.5f, 0.0f, 1.0f), 0x007F00FFu},
        {aiColor4D(0.0f, -1e30f, std::numeric_limits<float>::quiet_NaN(), 1.0f), 0x000000FFu},
    };
    for (const Case& c : cases) {
        // packColor on its own and the colour written by buildVertices must agree for every case.
        EXPECT_EQ(packColor(c.colour), c.packed) << std::hex << c.packed;
        auto mesh = oneVertexMesh();
        mesh->mColors[0] = arrayOf(std::vector<aiColor4D>{c.colour});
        Built built(buildVertices(*mesh, VertexOptions{}));
        EXPECT_EQ(built.at(0).color, c.packed) << std::hex << c.packed;
    }
}

TEST(LoaderVertices, ConstantColourReplacesTheFileColours) {
    auto mesh = oneVertexMesh();
    mesh->mColors[0] = arrayOf(std::vector<aiColor4D>{aiColor4D(1.0f, 0.5f, 0.0f, 1.0f)});
    VertexOptions options;
    options.useConstantColor = true;
    // The constant is used even though the mesh carries colours of its own.
    options.constantColor = 0x12345678u;
    Built built(buildVertices(*mesh, options));
    EXPECT_EQ(built.at(0).color, 0x12345678u);
}

TEST(LoaderVertices, NormalsAreTakenOrNegated) {
    for (bool flip : {false, true}) {
        auto mesh = oneVertexMesh();
        mesh->mNormals = arrayOf(std::vector<aiVector3D>{aiVector3D(0.0f, -1.0f, 0.5f)});
        VertexOptions options;
        options.flipNormals = flip;
        Built built(buildVertices(*mesh, options));
        // Flipping negates every component of the normal.
        EXPECT_EQ(built.at(0).normal, flip ? Vector3(0.0f, 1.0f, -0.5f) : Vector3(0.0f, -1.0f, 0.5f));
    }
}

TEST(LoaderVertices, EachFaceGivesItsSecondFirstAndThirdIndex) {
    auto mesh = meshAt(std::vector<aiVector3D>(9));
    // Faces of 3, 4, 2, 1 and 3 indices.
    const std::vector<std::vector<unsigned int>> faces = {{4, 5, 6}, {0, 1, 2, 3}, {7, 8}, {7}, {8, 7, 1}};
    mesh->mNumFaces = static_cast<unsigned int>(faces.size());
    mesh->mFaces = new aiFace[faces.size()];
    for (size_t f = 0; f < faces.size(); ++f) {
        mesh->mFaces[f].mNumIndices = static_cast<unsigned int>(faces[f].size());
        mesh->mFaces[f].mIndices = arrayOf(faces[f]);
    }
    // The quad loses its fourth corner; the line and the point give nothing.
    EXPECT_EQ(buildIndices(*mesh), (std::vector<INDEX>{5, 4, 6, 1, 0, 2, 7, 8, 1}));
}
