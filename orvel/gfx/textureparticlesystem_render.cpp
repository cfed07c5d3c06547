// Drawing: depth sort against the current scene's camera, vertex fill, one triangle-list draw.
#include "gfx/textureparticlesystem.h"

#include "core/logger.h"
#include "demo/resourcehandler.h"
#include "gfx/camera.h"
#include "gfx/scene.h"
#include "gfx/texture.h"
#include "gfx/tshader.h"

#include <algorithm>

namespace orvel {

namespace {

// The quad corner of each of a particle's six vertices.
constexpr float kCorners[6][2] = {{0, 1}, {0, 0}, {1, 1}, {0, 0}, {1, 1}, {1, 0}};

// The camera of the scene that SceneRoot last published in currentScene; null when there is no
// scene.
TCamera* currentCamera() { return currentScene ? currentScene->getCamera() : nullptr; }

}  // namespace

void TextureParticleSystem::render(const Matrix& parentWorld) {
    TCamera* camera = currentCamera();
    if (!camera) {
        return;
    }
    // Sorting clears dataCurrent, so the buffer is refilled on every render.
    sortByDistance(camera->getPosition());
    fillVertexBuffer();
    draw(camera, parentWorld);
}

// Farthest first. The records move, so the free slots are found anew.
void TextureParticleSystem::sortByDistance(const Vector3& eye) {
    dataCurrent = false;
    // Squared distances order the records the same way distances would, without square roots.
    std::sort(particles.begin(), particles.end(), [&eye](const Particle& a, const Particle& b) {
        return a.position.distanceSquared(eye) > b.position.distanceSquared(eye);
    });
    freeSlots.clear();
    // Dead records are sorted too, so their indices change and are gathered again.
    for (int32_t i = 0; i < static_cast<int32_t>(particles.size()); ++i) {
        if (particles[i].dead) {
            freeSlots.push_back(i);
        }
    }
}

void TextureParticleSystem::fillVertexBuffer() {
    if (dataCurrent) {
        return;
    }
    // Marked current before the buffer check, so a missing buffer is not retried until the data
    // changes.
    dataCurrent = true;
    if (!vb) {
        return;
    }
    PVert* data = nullptr;
    // Locks particleAmount × 6 vertices, exactly enough for the live records, which are written in
    // sorted, farthest-first order.
    SAFE_DX_CALL(vb->Lock ( 0, particleAmount*sizeof(PVert)*6, (void**)&data, D3DLOCK_DISCARD ));
    if (!data) {
        return;
    }
    for (const Particle& particle : particles) {
        // Dead records keep their place in the vector but produce no vertices.
        if (particle.dead) {
            continue;
        }
        for (const auto& corner : kCorners) {
            data->position = particle.position;
            data->corner = Vector2(corner[0], corner[1]);
            data->params = Vector2(particle.param2, particle.param1);
            ++data;
        }
    }
    SAFE_DX_CALL(vb->Unlock());
}

void TextureParticleSystem::draw(TCamera* camera, const Matrix& parentWorld) {
    TShader shader(FileName("TexParticle.fxo"), "TexParticleAdditive");
    if (blendMode == 1) {
        shader.setTechnique("TexParticleTransparent");
    }
    shader.setTexture("tex", texture);
    shader.setFloat("alpha", 0.1f);
    shader.setMatrix("projection", camera->getProjection());
    shader.setMatrix("worldView", parentWorld * camera->getView());

    // Culling is off, so the quads show whichever way their triangles wind.
    ResourceHandler::get()->getDevice()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    SAFE_DX_CALL(ResourceHandler::get()->getDevice()->SetStreamSource ( 0, vb, 0, sizeof(PVert) ));
    SAFE_DX_CALL(ResourceHandler::get()->getDevice()->SetVertexDeclaration( d3dVDecl ));

    shader.begin();
    shader.beginPass(0);
    // Two triangles per live particle: 3 particles give 6 triangles, or 18 vertices.
    SAFE_DX_CALL(ResourceHandler::get()->getDevice()->DrawPrimitive ( D3DPT_TRIANGLELIST, 0, 2*particleAmount ));
    shader.endPass();
    shader.end();
}

}  // namespace orvel
