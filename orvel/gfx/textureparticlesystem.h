// A scene-graph node that draws up to a fixed number of textured particles, sorted back to front
// against the current scene's camera, six vertices per particle through "TexParticle.fxo".
#pragma once

#include "core/vector.h"
#include "gfx/boundingbox.h"
#include "gfx/inoderenderable.h"
#include "gfx/particle.h"

#include <d3d9.h>

#include <cstdint>
#include <vector>

namespace orvel {

class TCamera;
class Texture;

// The particle vertex, stream 0: the centre, the quad corner in [0, 1]^2 and (param2, param1).
struct PVert {
    Vector3 position;
    Vector2 corner;
    Vector2 params;
};
static_assert(sizeof(PVert) == 28);

class TextureParticleSystem : public INodeRenderable {
public:
    // Blend mode 1 draws transparent, any other additive. The texture is not owned.
    TextureParticleSystem(int maximum, Texture* texture, int blendMode);
    ~TextureParticleSystem() override;

    // The new record's index, valid until the next render; -1 when the system is full.
    int addParticle(const Particle& particle);
    // Frees the slot of a live record; other indices are ignored.
    void removeParticle(int index);
    void clear();

    // Sorts, fills the vertex buffer and draws with the current scene's camera; without one,
    // nothing happens. `parentWorld` places the particles; the node's own matrix is not used.
    void render(const Matrix& parentWorld) override;
    // Spans every record, free slots included; inverted (10000 above -10000) without records.
    BoundingBox& getBoundingBox() override;

    int getParticleAmount() const { return particleAmount; }
    int getMaximum() const { return maximum; }
    const std::vector<Particle>& getParticles() const { return particles; }

private:
    void sortByDistance(const Vector3& eye);
    void fillVertexBuffer();
    void draw(TCamera* camera, const Matrix& parentWorld);

    int particleAmount = 0;
    int maximum;
    IDirect3DVertexBuffer9* vb = nullptr;
    bool dataCurrent = false;
    int blendMode;
    BoundingBox box;
    IDirect3DVertexDeclaration9* d3dVDecl = nullptr;
    Texture* texture;
    std::vector<Particle> particles;
    // Indices of the free records, the last freed on top.
    std::vector<int32_t> freeSlots;
};

}  // namespace orvel
