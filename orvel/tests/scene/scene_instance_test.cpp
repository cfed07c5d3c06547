/*
 * Tests Material defaults and how MeshInstance holds a material, takes its bounding box from a
 * child mesh and prints the node hierarchy. No device is opened. Texture pointers are built from
 * integers and only compared. Hierarchy output is captured with outputOf and compared line by
 * line.
 */
#include "scene_support.h"

#include "gfx/dummynode.h"
#include "gfx/edge.h"
#include "gfx/face.h"
#include "gfx/mesh.h"
#include "gfx/meshinstance.h"
#include "gfx/vertex.h"

#include <gtest/gtest.h>

using namespace orvel;
using enginetest::outputOf;

namespace {

// The pointer is used only for identity comparisons and is never dereferenced here.
Texture* fakeTexture(uintptr_t n) { return reinterpret_cast<Texture*>(n); }

// Each component is compared exactly, with no tolerance.
void expectVector4Eq(const Vector4& actual, const Vector4& expected) {
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
    EXPECT_EQ(actual.w, expected.w);
}

}  // namespace

TEST(Material, Defaults) {
    // The public fields roughness, reflectance and cookTorrance have no getters and are read
    // directly below.
    const Material m;
    expectVector4Eq(m.getAmbient(), Vector4(0.1f, 0.1f, 0.1f, 1.0f));
    expectVector4Eq(m.getDiffuse(), Vector4(0.7f, 0.7f, 0.7f, 1.0f));
    expectVector4Eq(m.getSpecular(), Vector4(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(m.getSpecularPower(), 2.0f);
    EXPECT_TRUE(m.getUseDirectionalLight());
    EXPECT_EQ(m.getDiffuseTexture(), nullptr);
    EXPECT_EQ(m.getNormalMap(), nullptr);
    EXPECT_EQ(m.getDepthMap(), nullptr);
    EXPECT_EQ(m.getParallaxHeightScale(), 0.1f);
    EXPECT_EQ(m.getBumpiness(), 1.0f);
    EXPECT_TRUE(m.isLit());
    EXPECT_EQ(m.getParallaxMode(), 0);
    EXPECT_EQ(m.getBlendMode(), 0);
    EXPECT_EQ(m.getEffectFile(), "");
    EXPECT_EQ(m.getTechnique(), "");
    EXPECT_EQ(m.roughness, 0.5f);
    EXPECT_EQ(m.reflectance, 0.5f);
    EXPECT_FALSE(m.cookTorrance);
}

TEST(MeshInstance, SetMaterialCopiesEveryField) {
    Material given;
    given.setAmbient(Vector4(0.2f, 0.3f, 0.4f, 0.5f));
    given.diffuse = Vector4(0.6f, 0.5f, 0.4f, 0.3f);
    given.specular = Vector4(0.9f, 0.8f, 0.7f, 0.6f);
    given.specularPower = 16.0f;
    given.useDirectionalLight = false;
    given.setDiffuseTexture(fakeTexture(0x10));
    given.setNormalMap(fakeTexture(0x20));
    given.depthMap = fakeTexture(0x30);
    given.parallaxHeightScale = 0.25f;
    given.bumpiness = 3.0f;
    given.lit = false;
    given.parallaxMode = 2;
    given.blendMode = 1;
    given.effectFile = "Glow.fxo";
    given.technique = "GlowTechnique";
    given.roughness = 0.125f;
    given.reflectance = 0.75f;
    given.cookTorrance = true;

    MeshInstance instance;
    // setMaterial stores a copy, so the changes made to given afterwards leave the instance's
    // effect file and specular power unchanged.
    instance.setMaterial(given);
    given.effectFile = "changed";
    given.specularPower = 1.0f;

    const Material& m = instance.getMaterial();
    expectVector4Eq(m.getAmbient(), Vector4(0.2f, 0.3f, 0.4f, 0.5f));
    expectVector4Eq(m.getDiffuse(), Vector4(0.6f, 0.5f, 0.4f, 0.3f));
    expectVector4Eq(m.getSpecular(), Vector4(0.9f, 0.8f, 0.7f, 0.6f));
    EXPECT_EQ(m.getSpecularPower(), 16.0f);
    EXPECT_FALSE(m.getUseDirectionalLight());
    EXPECT_EQ(m.getDiffuseTexture(), fakeTexture(0x10));
    EXPECT_EQ(m.getNormalMap(), fakeTexture(0x20));
    EXPECT_EQ(m.getDepthMap(), fakeTexture(0x30));
    EXPECT_EQ(m.getParallaxHeightScale(), 0.25f);
    EXPECT_EQ(m.getBumpiness(), 3.0f);
    EXPECT_FALSE(m.isLit());
    EXPECT_EQ(m.getParallaxMode(), 2);
    EXPECT_EQ(m.getBlendMode(), 1);
    EXPECT_EQ(m.getEffectFile(), "Glow.fxo");
    EXPECT_EQ(m.getTechnique(), "GlowTechnique");
    EXPECT_EQ(m.roughness, 0.125f);
    EXPECT_EQ(m.reflectance, 0.75f);
    EXPECT_TRUE(m.cookTorrance);

    // On a non-const instance, getMaterial returns a reference, so this write persists.
    instance.getMaterial().blendMode = 2;
    EXPECT_EQ(instance.getMaterial().getBlendMode(), 2);
}

TEST(MeshInstance, BoxIsTheFirstMeshChildsBox) {
    Mesh mesh(0, 0);
    Vertex a(Vector3(1.0f, 2.0f, 3.0f)), b(Vector3(-1.0f, 5.0f, 0.0f));
    std::vector<VertexBase*> vertices{&a, &b};
    // Only vertices are given, and the box spans them: min (-1, 2, 0), max (1, 5, 3).
    mesh.setData(&vertices, nullptr, nullptr);

    MeshInstance instance(&mesh);
    EXPECT_TRUE(instance.isRenderable());
    EXPECT_TRUE(instance.visible);
    EXPECT_EQ(instance.getChild(0), &mesh);
    // The instance returns the mesh's own box object, not a copy.
    EXPECT_EQ(&instance.getBoundingBox(), &mesh.getBoundingBox());
    EXPECT_EQ(instance.getBoundingBox().min, Vector3(-1.0f, 2.0f, 0.0f));
}

TEST(MeshInstance, BoxWithoutAMeshIsInverted) {
    MeshInstance empty;
    // The empty box is inverted, with min at 10000 and max at -10000, so any first point sets both
    // bounds.
    EXPECT_EQ(empty.getBoundingBox().min, Vector3(10000.0f));
    EXPECT_EQ(empty.getBoundingBox().max, Vector3(-10000.0f));

    DummyNode notAMesh;
    Mesh mesh(0, 0);
    MeshInstance instance;
    instance.addChild(&notAMesh);
    // With a DummyNode first and an empty Mesh second, the box is still the inverted sentinel.
    instance.addChild(&mesh);
    EXPECT_EQ(instance.getBoundingBox().min, Vector3(10000.0f));
    EXPECT_EQ(instance.getBoundingBox().max, Vector3(-10000.0f));
}

TEST(MeshInstance, PrintHierarchyShowsTheBoxes) {
    Mesh mesh(0, 0);
    Vertex a(Vector3(1.5f, 2.0f, 3.0f)), b(Vector3(-1.0f, 5.0f, 0.0f));
    std::vector<VertexBase*> vertices{&a, &b};
    mesh.setData(&vertices, nullptr, nullptr);
    mesh.setName("hull");
    MeshInstance instance(&mesh);
    instance.setName("ship");

    // An empty path is passed for the top of the hierarchy.
    std::vector<INode*> path;
    const auto lines = outputOf([&] { instance.printHierarchy(0, path); }).log;
    // Each line reads #id: type min - max , "name". Only the instance is marked renderable, the
    // child gets a `- prefix, and the coordinates print as 1.5 and as whole numbers without a
    // decimal point.
    const std::vector<std::string> expected = {
        "Log:\tnode hierarchy:",
        "Log:\t#" + std::to_string(instance.getId()) +
            ": MeshInstance (-1, 2, 0) - (1.5, 5, 3) , \"ship\" (renderable)",
        "Log:\t`-#" + std::to_string(mesh.getId()) + ": Mesh (-1, 2, 0) - (1.5, 5, 3) , \"hull\"",
    };
    EXPECT_EQ(lines, expected);
}
