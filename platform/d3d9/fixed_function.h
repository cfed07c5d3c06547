// The fixed-function pipeline as far as it is emulated: one program compiled once, fed
// per draw with the transforms, texture stage 0, the texture factor and the alpha test.
#pragma once

#include "state_record.h"

#include <epoxy/gl.h>

#include <string>

namespace d3d9gl {

class GlBindings;

class FixedFunction {
public:
    FixedFunction();  // needs the context current
    ~FixedFunction();
    FixedFunction(const FixedFunction&) = delete;
    FixedFunction& operator=(const FixedFunction&) = delete;

    bool valid() const { return program_ != 0; }
    const std::string& error() const { return error_; }

    // Binds the program and uploads the uniforms whose states changed since the last draw.
    void prepare(StateRecord& record, bool stage0HasTexture, GlBindings& gl);

private:
    GLuint program_ = 0;
    std::string error_;
    GLint worldViewProj_ = -1;
    GLint colorStage_ = -1;
    GLint alphaStage_ = -1;
    GLint textureFactor_ = -1;
    GLint hasTexture_ = -1;
    GLint alphaFunc_ = -1;
    GLint alphaRef_ = -1;
    int lastHasTexture_ = -1;
};

// Row-vector product a · b of two Direct3D matrices.
D3DMATRIX multiply(const D3DMATRIX& a, const D3DMATRIX& b);

}  // namespace d3d9gl
