// The fixed-function pipeline as far as it is emulated: transforms, texture stage 0, the
// texture factor and the alpha test. Each combination of the states that shape the shader
// (FixedFunctionKey) gets a program of its own, compiled on first use and kept; the values
// that do not (transforms, texture factor, alpha reference) are uniforms, sent to a program
// only when they differ from what it last received.
#pragma once

#include "fixed_function_key.h"
#include "state_record.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <unordered_map>

namespace d3d9gl {

class GlBindings;

class FixedFunction {
public:
    FixedFunction();  // builds the default states' program; needs the context current
    ~FixedFunction();
    FixedFunction(const FixedFunction&) = delete;
    FixedFunction& operator=(const FixedFunction&) = delete;

    // False when the default states' program did not build; error() has the last build's log.
    bool valid() const { return valid_; }
    const std::string& error() const { return error_; }

    // Binds the program of the record's states and sends the uniforms it lacks. False when
    // that program does not build (reported once per combination).
    bool prepare(StateRecord& record, bool stage0HasTexture, GlBindings& gl);

private:
    struct Program {
        GLuint name = 0;
        GLint worldViewProj = -1;
        GLint textureFactor = -1;
        GLint alphaRef = -1;
        uint64_t sentTransforms = 0;  // transformsVersion_ it last received
        DWORD sentTextureFactor = 0;
        DWORD sentAlphaRef = 0;
        bool sentValues = false;
    };

    // The key's program, built (or its failure reported and kept) on first use. Entries never
    // move, so current_ stays valid.
    Program& program(const FixedFunctionKey& key);
    void sendUniforms(Program& program, const StateRecord& record);

    std::unordered_map<uint32_t, Program> programs_;
    Program* current_ = nullptr;
    bool currentHasTexture_ = false;
    bool valid_ = false;
    std::string error_;
    D3DMATRIX worldViewProj_{};
    uint64_t transformsVersion_ = 0;
};

// Row-vector product a · b of two Direct3D matrices.
D3DMATRIX multiply(const D3DMATRIX& a, const D3DMATRIX& b);

}  // namespace d3d9gl
