/*
 * Keeps an effect's derived textures up to date. setSpecs lists them. Before a draw, commit
 * forwards parameter values to the compute program of each texture the bound program samples.
 * prepare then compares each source's content version with the one last made from and calls make
 * only when it moved. make reallocates the half-size RGBA16F target when the size changed, runs
 * the compute program into level 0 and fills the lower levels by halving. glName reports 0 until a
 * texture has been made from a present source.
 */
#include "derived_textures.h"

#include <d3d9/gl_bridge.h>
#include <d3d9/mip_chain.h>

#include <epoxy/gl.h>

#include <algorithm>

namespace d3dx {

namespace {

constexpr GLuint kLocalSize = 8;  // the compute stage's work group is 8 x 8 texels

void dispatchOver(unsigned width, unsigned height) {
    // Rounds the group count up so every texel is covered. Example: a 20 x 9 texture dispatches 3
    // x 2 groups.
    glDispatchCompute((width + kLocalSize - 1) / kLocalSize, (height + kLocalSize - 1) / kLocalSize, 1);
    // Makes the image writes visible to later sampling and texture updates.
    glMemoryBarrier(GL_TEXTURE_FETCH_BARRIER_BIT | GL_TEXTURE_UPDATE_BARRIER_BIT);
}

}  // namespace

void DerivedTextures::release(d3d9gl::GlBindings& gl) {
    for (Made& made : made_) {
        if (made.texture == 0) continue;
        // Forgets the name in the bind record before deleting it, so the record does not keep a
        // deleted name.
        gl.forgetTexture(made.texture);
        glDeleteTextures(1, &made.texture);
        made.texture = 0;
        // A zero version marks the texture unmade, so glName returns 0 and the next prepare makes
        // it again.
        made.sourceVersion = 0;
    }
    halving_.release(gl);
}

void DerivedTextures::setSpecs(const std::vector<Spec>& specs) {
    made_.clear();
    for (const Spec& spec : specs) made_.push_back({spec});
}

bool DerivedTextures::isDerived(size_t slot) const {
    return std::any_of(made_.begin(), made_.end(), [&](const Made& made) { return made.spec.slot == slot; });
}

unsigned DerivedTextures::glName(size_t slot) const {
    for (const Made& made : made_)
        if (made.spec.slot == slot) return made.sourceVersion != 0 ? made.texture : 0;
    return 0;
}

void DerivedTextures::commit(const ProgramUniforms& reader, const uint8_t* values) {
    for (Made& made : made_)
        if (reader.readsTexture(made.spec.slot)) made.spec.reduce->upload(values);
}

void DerivedTextures::prepare(const ProgramUniforms& reader, const std::vector<IDirect3DBaseTexture9*>& textures,
                              const std::vector<unsigned>& samplers, d3d9gl::GlBindings& gl) {
    for (Made& made : made_) {
        if (!reader.readsTexture(made.spec.slot)) continue;
        IDirect3DBaseTexture9* source = textures[made.spec.sourceSlot];
        if (source == nullptr) {
            // A missing source makes the texture unreported rather than stale, and the version
            // mismatch remakes it once a source returns.
            made.sourceVersion = 0;
            continue;
        }
        if (d3d9gl::textureContent(source).version != made.sourceVersion) make(made, source, samplers, gl);
    }
}

void DerivedTextures::make(Made& made, IDirect3DBaseTexture9* source, const std::vector<unsigned>& samplers,
                           d3d9gl::GlBindings& gl) {
    const d3d9gl::TextureContent content = d3d9gl::textureContent(source);
    // Example: a 5 x 1 source gives 3 x 1. The max keeps even a 0 x 0 source at 1 x 1.
    const unsigned width = std::max(1u, (content.width + 1) / 2), height = std::max(1u, (content.height + 1) / 2);
    if (made.texture == 0 || made.width != width || made.height != height) {
        if (made.texture != 0) {
            gl.forgetTexture(made.texture);
            glDeleteTextures(1, &made.texture);
        }
        glCreateTextures(GL_TEXTURE_2D, 1, &made.texture);
        // Immutable storage cannot change size, so a new size needs a new texture, created with
        // its full chain.
        glTextureStorage2D(made.texture, GLsizei(d3d9gl::fullChainLength(width, height)), GL_RGBA16F, GLsizei(width),
                           GLsizei(height));
        made.width = width;
        made.height = height;
    }
    // The source is bound at the unit mapped from its source slot, with that slot's sampler.
    const GLuint sourceUnit = GLuint(textureUnitOf(made.spec.sourceSlot));
    gl.bindTexture(sourceUnit, d3d9gl::glTextureName(source));
    gl.bindSampler(sourceUnit, samplers[made.spec.sourceSlot]);
    gl.useProgram(made.spec.reduce->program());
    // Level 0 is bound as image unit 0 for the compute program to write, and unbound after the
    // dispatch.
    glBindImageTexture(0, made.texture, 0, GL_FALSE, 0, GL_WRITE_ONLY, GL_RGBA16F);
    dispatchOver(width, height);
    glBindImageTexture(0, 0, 0, GL_FALSE, 0, GL_WRITE_ONLY, GL_RGBA16F);
    // Passes the number of levels below level 0. Example: a 3 x 1 texture has a chain of 2, so one
    // level is halved.
    halving_.fill(made.texture, int(d3d9gl::fullChainLength(width, height)) - 1, GLuint(textureUnitOf(made.spec.slot)),
                  gl);
    // Recorded after the work, so prepare skips this texture until the source's version changes.
    made.sourceVersion = content.version;
}

}  // namespace d3dx
