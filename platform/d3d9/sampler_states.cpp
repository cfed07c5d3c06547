/*
 * Translates one set of Direct3D sampler states into GL sampler-object parameters, using an
 * anisotropy limit that supportedAnisotropy queries from the current context.
 */
#include "sampler_states.h"

#include "gl_enums.h"

#include <algorithm>

namespace d3d9gl {

float supportedAnisotropy() {
    float supported = 1.0f;
    // Without either extension the result stays 1, which makes applySamplerStates skip anisotropy.
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
        epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &supported);
    return supported;
}

void applySamplerStates(GLuint s, const SamplerStates& states, float supported) {
    glSamplerParameteri(s, GL_TEXTURE_WRAP_S, GLint(wrapMode(states.addressU)));
    glSamplerParameteri(s, GL_TEXTURE_WRAP_T, GLint(wrapMode(states.addressV)));
    glSamplerParameteri(s, GL_TEXTURE_WRAP_R, GLint(wrapMode(states.addressW)));
    const D3DCOLOR border = states.borderColor;
    // D3DCOLOR is ARGB in one DWORD, while GL wants RGBA floats. For example, 0x80FF0000 gives red
    // 1.0, green 0, blue 0 and alpha 128/255 ≈ 0.502.
    const float borderColor[4] = {((border >> 16) & 0xff) / 255.0f, ((border >> 8) & 0xff) / 255.0f,
                                  (border & 0xff) / 255.0f, ((border >> 24) & 0xff) / 255.0f};
    glSamplerParameterfv(s, GL_TEXTURE_BORDER_COLOR, borderColor);
    glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, GLint(magFilter(states.magFilter)));
    glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, GLint(minFilter(states.minFilter, states.mipFilter)));
    if (supported > 1.0f) {
        const bool anisotropic = states.magFilter == D3DTEXF_ANISOTROPIC || states.minFilter == D3DTEXF_ANISOTROPIC;
        // Anisotropy is reset to 1 unless mag or min is anisotropic. A maxAnisotropy of 0 counts
        // as 1, and the result is clamped to the limit, so 16 wanted with 8 supported gives 8.
        const float wanted = anisotropic ? float(std::max<DWORD>(1, states.maxAnisotropy)) : 1.0f;
        glSamplerParameterf(s, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(wanted, supported));
    }
}

}  // namespace d3d9gl
