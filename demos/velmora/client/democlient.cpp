/*
 * Builds every resource the demo draws with. Textures come through the scene composer, meshes and
 * effects come from the Direct3D extension helpers below on the resource handler's device, model
 * trees come from the scene loader, and one render target is sized from the window options. Each
 * helper hands back whatever the library wrote to its out pointer, which starts null.
 * recompileSceneEffect reuses the same effect helper, so a recompile behaves exactly like the
 * first load.
 */
#include "democlient.h"

#include "scenecomposer.h"

#include "demo/d3dwindow.h"
#include "demo/resourcehandler.h"
#include "gfx/inode.h"
#include "gfx/sceneloader.h"
#include "gfx/texture.h"

namespace {

ID3DXEffect* compileEffect(IDirect3DDevice9* device, LPCWSTR path) {
    ID3DXEffect* effect = nullptr;
    // No compile-error buffer is requested, so a failing effect shows only as a null result.
    D3DXCreateEffectFromFileW(device, path, NULL, NULL, 0, NULL, &effect, NULL);
    return effect;
}

ID3DXMesh* loadMesh(IDirect3DDevice9* device, LPCWSTR path) {
    ID3DXMesh* mesh = nullptr;
    D3DXLoadMeshFromXW(path, 0, device, NULL, NULL, NULL, NULL, &mesh);
    return mesh;
}

}  // namespace

DemoClient::DemoClient() {
    composer = new SceneComposer();
    gravelTexture = composer->loadTexture(orvel::FileName("data/gravel.jpg"));
    slides[0] = composer->loadTexture(orvel::FileName("data//f.png"));
    slides[1] = composer->loadTexture(orvel::FileName("data//vorra1.png"));
    slides[2] = composer->loadTexture(orvel::FileName("data//vorra2.png"));
    slides[3] = composer->loadTexture(orvel::FileName("data//vorra3.png"));

    IDirect3DDevice9* device = ResourceHandler::get()->getDevice();
    donutMesh = loadMesh(device, L"data/donut.x");
    paskiMesh = loadMesh(device, L"data/paski.x");

    orvel::SceneLoader loader;
    // Each model file is read twice: once above as a Direct3D mesh for drawing, and once here into
    // a node tree with an identity matrix.
    donutTree = loader.Load("data/donut.x", false, false, orvel::Matrix());
    paskiTree = loader.Load("data/paski.x", false, false, orvel::Matrix());

    spareGravelTexture = composer->loadTexture(orvel::FileName("data\\gravel.jpg"));

    sceneEffect = compileEffect(device, L"data\\kookos.fx");
    slideEffect = compileEffect(device, L"data\\BloomEffect.fxo");

    // The active window must already exist. The target takes the window's size (for example 1366 x
    // 768), has one mip level and lives in the default pool.
    const InitOptions& options = activeWindow->getImpl()->options;
    D3DXCreateTexture(device, options.width, options.height, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                      D3DPOOL_DEFAULT, &renderTexture);
}

// The textures belong to the resource handler; the Direct3D objects live until the process ends.
// Deleting a tree's root detaches its nodes without deleting them.
DemoClient::~DemoClient() {
    delete paskiTree;
    delete donutTree;
}

void DemoClient::recompileSceneEffect() {
    ID3DXEffect* recompiled = compileEffect(ResourceHandler::get()->getDevice(), L"data\\kookos.fx");
    // If the compile fails, the running effect stays in use, so a broken edit to the effect file
    // leaves the scene drawing as before.
    if (recompiled != nullptr) {
        if (sceneEffect != nullptr) sceneEffect->Release();
        sceneEffect = recompiled;
    }
}
