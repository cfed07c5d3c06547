/*
 * Builds, caches and selects GLSL programs that imitate the Direct3D 9 fixed-function pipeline.
 * Each program is keyed by a packed FixedFunctionKey, made from the state record and whether stage
 * 0 has a texture. The key's constants are spliced into one shared fragment shader. On each draw,
 * prepare recomputes world·view·projection when the transforms are dirty. It then picks or links
 * the program for the current key, binds it and sends only the uniforms that changed. The
 * constructor links the default-state program to decide whether the pipeline is usable, and the
 * destructor deletes every program that linked.
 */
#include "fixed_function.h"

#include "fixed_function_shaders.h"
#include "gl_bindings.h"

#include <gl/gl_program.h>
#include <layer/report.h>


namespace d3d9gl {
namespace {

// The fragment shader with the key's constants right after its #version line.
std::string fragmentSource(const FixedFunctionKey& key) {
    // The defines go right after the first line; if there is no newline, they are appended at the
    // end.
    std::string source = glsl::fixed_function_fragment;
    const size_t lineEnd = source.find('\n');
    source.insert(lineEnd == std::string::npos ? source.size() : lineEnd + 1, key.defines());
    return source;
}

}  // namespace

// Row-by-column product of two 4x4 matrices. With row vectors, multiply(world, view) applies world
// first.
D3DMATRIX multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
    D3DMATRIX r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    return r;
}

// Whether the pipeline is usable rests on linking the program for a default state record without a
// texture.
FixedFunction::FixedFunction() { valid_ = program(FixedFunctionKey::of(StateRecord(), false)).name != 0; }

FixedFunction::~FixedFunction() {
    for (const auto& [key, program] : programs_)
        if (program.name != 0) glDeleteProgram(program.name);
}

FixedFunction::Program& FixedFunction::program(const FixedFunctionKey& key) {
    // try_emplace creates an entry once per key. A failed link is cached too, with name 0, so that
    // key is never relinked and prepare keeps failing for it.
    auto [found, added] = programs_.try_emplace(key.packed());
    Program& p = found->second;
    if (!added) return p;
    p.name = gl::linkProgram(glsl::fixed_function_vertex, fragmentSource(key).c_str(), &error_);
    if (p.name == 0) {
        // A failure while the device is being made is the device's to report.
        if (valid_) layer::report("fixed-function program: %s", error_.c_str());
        return p;
    }
    // Uniforms the linker dropped get location -1; sendUniforms skips those for the factor and the
    // reference value.
    p.worldViewProj = glGetUniformLocation(p.name, "worldViewProj");
    p.textureFactor = glGetUniformLocation(p.name, "textureFactor");
    p.alphaRef = glGetUniformLocation(p.name, "alphaRef");
    return p;
}

void FixedFunction::sendUniforms(Program& p, const StateRecord& record) {
    // Each program records the transform version it last received, so a program switched to later
    // still gets the current matrix even when the transforms have not changed since.
    if (p.sentTransforms != transformsVersion_) {
        glProgramUniformMatrix4fv(p.name, p.worldViewProj, 1, GL_FALSE, &worldViewProj_.m[0][0]);
        p.sentTransforms = transformsVersion_;
    }
    const DWORD factor = record.render(D3DRS_TEXTUREFACTOR);
    const DWORD alphaRef = record.render(D3DRS_ALPHAREF) & 0xff;
    if (p.textureFactor >= 0 && (!p.sentValues || factor != p.sentTextureFactor)) {
        // The ARGB factor is unpacked to RGBA floats: 0x80FF0000 becomes (1, 0, 0, 0.502).
        glProgramUniform4f(p.name, p.textureFactor, ((factor >> 16) & 0xff) / 255.0f, ((factor >> 8) & 0xff) / 255.0f,
                           (factor & 0xff) / 255.0f, ((factor >> 24) & 0xff) / 255.0f);
    }
    if (p.alphaRef >= 0 && (!p.sentValues || alphaRef != p.sentAlphaRef))
        glProgramUniform1f(p.name, p.alphaRef, float(alphaRef));
    p.sentTextureFactor = factor;
    p.sentAlphaRef = alphaRef;
    p.sentValues = true;
}

bool FixedFunction::prepare(StateRecord& record, bool stage0HasTexture, GlBindings& gl) {
    const uint32_t dirty = record.dirty();
    // A version of 0 means no matrix has been computed yet, so the first prepare computes one even
    // when nothing is dirty.
    if ((dirty & kDirtyTransforms) || transformsVersion_ == 0) {
        worldViewProj_ = multiply(multiply(record.world(), record.view()), record.projection());
        ++transformsVersion_;
    }
    if (current_ == nullptr || (dirty & kDirtyFixedFunction) || stage0HasTexture != currentHasTexture_) {
        current_ = &program(FixedFunctionKey::of(record, stage0HasTexture));
        currentHasTexture_ = stage0HasTexture;
    }
    // The flags are cleared even when the program failed to link, so a later draw does not retry
    // until the fixed-function state changes.
    record.clearDirty(kDirtyTransforms | kDirtyFixedFunction);
    if (current_->name == 0) return false;
    gl.useProgram(current_->name);
    sendUniforms(*current_, record);
    return true;
}

}  // namespace d3d9gl
