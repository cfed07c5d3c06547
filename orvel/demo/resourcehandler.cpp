/*
 * Keeps one ResourceHandler, made on the first instance() or get() call and held by a file-local
 * pointer that is never reset, so destroy() empties it without deleting it. Its state lives in a
 * ResourceHandlerImpl made with it, whose device slot is filled through getDevicePointer().
 */
#include "demo/resourcehandler.h"

#include "core/logger.h"
#include "demo/d3dwindow.h"
#include "demo/resourcehandlerimpl.h"

namespace {
ResourceHandler* theResourceHandler = nullptr;
}

ResourceHandler* ResourceHandler::instance() {
    if (!theResourceHandler) {
        ORVEL_LOG("Creating ResourceHandler instance.");
        theResourceHandler = new ResourceHandler();
    }
    return theResourceHandler;
}

ResourceHandler* ResourceHandler::get() {
    return instance();
}

ResourceHandler::ResourceHandler() : impl(new ResourceHandlerImpl()) {
    ORVEL_LOG("ResourceHandler created.");
}

IDirect3DDevice9* ResourceHandler::getDevice() {
    return impl->device;
}

IDirect3DDevice9** ResourceHandler::getDevicePointer() {
    return &impl->device;
}

orvel::DDataHandler* ResourceHandler::getDDataHandler() {
    return &impl->tweak;
}

void ResourceHandler::destroy() {
    cleanup();
    ORVEL_LOG("ResourceHandler destroyed.");
}

void ResourceHandler::cleanup() {
    ORVEL_LOG("ResourceHandler::cleanup");
    cleanupMeshes();
    cleanupTextures();
    cleanupRenderTargets();
    // The owned meshes, then the owned textures, then the owned render targets and the pool
    // are deleted here, each with its count line, before the device goes.
    if (impl->device) {
        ORVEL_LOG("Releasing D3D device.");
        // Clearing the slot after the release makes getDevice() return null and keeps a second
        // cleanup from releasing again.
        impl->device->Release();
        impl->device = nullptr;
    }
}

int32_t getDefaultWidth() {
    // activeWindow is read without a check, so it must be set before any default-size render
    // target is asked for.
    return static_cast<int32_t>(activeWindow->getDefaultViewport().Width);
}

int32_t getDefaultHeight() {
    return static_cast<int32_t>(activeWindow->getDefaultViewport().Height);
}
