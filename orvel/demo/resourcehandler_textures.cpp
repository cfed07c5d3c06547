// The resource handler's owned textures.
#include "demo/resourcehandler.h"

#include "core/logger.h"
#include "demo/resourcehandlerimpl.h"
#include "gfx/texture.h"

// The texture is returned, owned and counted whether or not its file loaded.
orvel::Texture* ResourceHandler::loadTexture(orvel::FileName name) {
    orvel::Texture* texture = new orvel::Texture();
    texture->load(name);
    // Every entry is set true and none is set false anywhere here, so cleanupTextures deletes
    // every texture made since the last clean-up; there is no way to delete a single texture.
    impl->ownedTextures[texture] = true;
    ++impl->textureCount;
    return texture;
}

orvel::Texture* ResourceHandler::createTexture(int32_t width, int32_t height) {
    ORVEL_LOG("Creating a texture of size %dx%d.", width, height);
    orvel::Texture* texture = new orvel::Texture(width, height, 0);
    impl->ownedTextures[texture] = true;
    ++impl->textureCount;
    return texture;
}

void ResourceHandler::cleanupTextures() {
    ORVEL_LOG("Cleaning up textures. %d textures were allocated.", impl->textureCount);
    for (auto& [texture, owned] : impl->ownedTextures) {
        if (owned) {
            delete texture;
        }
    }
    // After this, callers must not use any texture pointer they still hold, and later loads start
    // a new set.
    impl->ownedTextures.clear();
    impl->textureCount = 0;
}
