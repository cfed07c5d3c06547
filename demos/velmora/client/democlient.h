// The demo: loads its images, meshes and effects, and draws each frame for the demo time: two
// meshes under a circling camera and, during the first 24 seconds, an image slide on top.
#pragma once

#include <d3d9.h>
#include <d3dx9.h>

class SceneComposer;

namespace orvel {
class INode;
class Texture;
}

class DemoClient {
public:
    // Loads everything; nothing is checked, a failed load leaves its pointer null.
    DemoClient();
    ~DemoClient();
    DemoClient(const DemoClient&) = delete;
    DemoClient& operator=(const DemoClient&) = delete;

    // One frame for demoTime seconds; the caller has cleared the frame and presents it.
    void render(float demoTime);

    // Never deleted; it also loads the textures.
    SceneComposer* composer = nullptr;
    orvel::Texture* gravelTexture = nullptr;
    IDirect3DTexture9* renderTexture = nullptr;
    ID3DXMesh* donutMesh = nullptr;
    ID3DXMesh* paskiMesh = nullptr;
    orvel::Texture* slides[4] = {};
    ID3DXEffect* sceneEffect = nullptr;
    ID3DXEffect* slideEffect = nullptr;
    orvel::Texture* spareGravelTexture = nullptr;
    // The imported model trees, deleted with the demo object; null when an import failed.
    orvel::INode* paskiTree = nullptr;
    orvel::INode* donutTree = nullptr;

private:
    // Key C: a new scene effect replaces (and releases) the old one only when it compiles.
    void recompileSceneEffect();
    void drawScenePass(float t);
    void drawSlidePass(float t);
};
