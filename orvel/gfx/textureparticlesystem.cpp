/*
 * Keeps the particle records and their Direct3D vertex storage. Records live in one vector.
 * Removal marks a record dead and pushes its index on freeSlots, and addParticle reuses the last
 * freed slot before appending. As a result, freeSlots holds exactly the dead records and
 * particleAmount counts the live ones. Adding and removing clear dataCurrent so that the next
 * render refills the vertex buffer.
 */
#include "gfx/textureparticlesystem.h"

#include "core/logger.h"
#include "demo/resourcehandler.h"

namespace orvel {

TextureParticleSystem::TextureParticleSystem(int maximum, Texture* texture, int blendMode)
    : maximum(maximum), blendMode(blendMode), texture(texture) {
    IDirect3DDevice9* device = ResourceHandler::get()->getDevice();
    // Room for six vertices per particle: a maximum of 1000 gives 1000 × 28 × 6 = 168000 bytes.
    device->CreateVertexBuffer(maximum * sizeof(PVert) * 6, D3DUSAGE_DYNAMIC, D3DFVF_XYZ | D3DFVF_TEX2,
                               D3DPOOL_DEFAULT, &vb, nullptr);
    // Offsets 0, 12 and 20 match PVert's position, corner and params.
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        {0, 20, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 1},
        D3DDECL_END(),
    };
    device->CreateVertexDeclaration(elements, &d3dVDecl);
}

TextureParticleSystem::~TextureParticleSystem() {
    if (d3dVDecl) d3dVDecl->Release();
    if (vb) vb->Release();
}

int TextureParticleSystem::addParticle(const Particle& particle) {
    if (freeSlots.empty()) {
        if (particleAmount >= maximum) {
            ORVEL_LOG("Maximum particle amount reached D:<");
            return -1;
        }
        dataCurrent = false;
        particles.push_back(particle);
        particles.back().dead = false;
        // With no free slot every record is live, so particleAmount equals the vector's size and
        // is the new record's index.
        return particleAmount++;
    }
    dataCurrent = false;
    ++particleAmount;
    const int32_t index = freeSlots.back();
    freeSlots.pop_back();
    particles[index] = particle;
    particles[index].dead = false;
    return index;
}

void TextureParticleSystem::removeParticle(int index) {
    if (index < 0 || index >= static_cast<int>(particles.size()) || particles[index].dead) {
        return;
    }
    particles[index].dead = true;
    freeSlots.push_back(index);
    --particleAmount;
    dataCurrent = false;
}

void TextureParticleSystem::clear() {
    particleAmount = 0;
    freeSlots.clear();
    particles.clear();
}

BoundingBox& TextureParticleSystem::getBoundingBox() {
    box = BoundingBox(Vector3(10000.0f), Vector3(-10000.0f));
    for (const Particle& particle : particles) {
        box.include(particle.position);
    }
    return box;
}

}  // namespace orvel
