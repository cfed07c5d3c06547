// An effect frame as the engine's mesh renderer draws it: per object the world-dependent
// matrices change, the camera's stay, materials alternate; CommitChanges before every draw.
// Besides the time, it counts per frame the GL binds issued and withheld by the device's
// record, and the uniforms sent and left out as unchanged.
#include "effect/effect_binding.h"

#include <d3d9/gl_bindings.h>
#include <d3d9/gl_bridge.h>
#include <d3dx9.h>
#include <headless_device.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

// Every parameter is read by vs or ps, so each Set call in draw feeds a value the pass uses.
const char* const kEffect = R"(float4x4 worldViewProjection;
float4x4 world;
float4x4 worldView;
float4x4 view;
float4x4 viewProjection;
float4x4 viewInv;
float4 diffuse;
float time;
texture diffuseMap { MinFilter = Linear; MagFilter = Linear; };
texture environmentMap { MinFilter = Linear; MagFilter = Linear; };

technique Lit { pass p0 { VertexShader = vs; PixelShader = ps; ZEnable = false; CullMode = None; } }

glsl {
    varying vec2 uv;
    varying vec3 normal;
    void vs() {
        gl_Position = worldViewProjection * POSITION0;
        normal = (world * vec4(NORMAL0.xyz, 0)).xyz + (worldView * view * viewProjection * viewInv)[0].xyz;
        uv = TEXCOORD0.xy;
    }
    void ps() { COLOR0 = diffuse * texture(diffuseMap, uv) + texture(environmentMap, normal.xy) * time; }
}
)";

// Matches D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1: position, normal and one FLOAT2 set, 32 bytes
// in all.
struct Vertex {
    float x, y, z, nx, ny, nz, u, v;
};

// Two triangles covering clip space from -1 to 1, with normals along +z.
const Vertex kQuad[6] = {{-1, -1, 0, 0, 0, 1, 0, 1}, {-1, 1, 0, 0, 0, 1, 0, 0}, {1, 1, 0, 0, 0, 1, 1, 0},
                         {1, 1, 0, 0, 0, 1, 1, 0},   {1, -1, 0, 0, 0, 1, 1, 1}, {-1, -1, 0, 0, 0, 1, 0, 1}};

// A uniform scale by s with w kept at 1.
D3DXMATRIX scaled(float s) { return D3DXMATRIX(s, 0, 0, 0, 0, s, 0, 0, 0, 0, s, 0, 0, 0, 0, 1); }

// A 4 x 4 single-level managed texture with its content left as created. It returns null when
// creation fails.
IDirect3DTexture9* blankTexture(IDirect3DDevice9* device) {
    IDirect3DTexture9* texture = nullptr;
    device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
    return texture;
}

class EffectFrame {
public:
    // On failure it marks the run skipped and leaves members null; callers check ready() before
    // drawing.
    explicit EffectFrame(benchmark::State& state) {
        if (FAILED(layertest::createHeadlessDevice(64, 64, &d3d_, &device_))) {
            state.SkipWithError("no device");
            return;
        }
        ID3DXBuffer* errors = nullptr;
        if (FAILED(D3DXCreateEffect(device_, kEffect, UINT(std::strlen(kEffect)), nullptr, nullptr, 0, nullptr,
                                    &effect_, &errors)))
            state.SkipWithError("the effect does not compile");
        // The error buffer is released whether or not compiling succeeded.
        if (errors != nullptr) errors->Release();
        for (IDirect3DTexture9*& texture : textures_) texture = blankTexture(device_);
    }
    // Textures and effect go before the device they were made on.
    ~EffectFrame() {
        for (IDirect3DTexture9* texture : textures_)
            if (texture != nullptr) texture->Release();
        if (effect_ != nullptr) effect_->Release();
        layertest::releaseHeadlessDevice(&d3d_, &device_);
    }
    EffectFrame(const EffectFrame&) = delete;
    EffectFrame& operator=(const EffectFrame&) = delete;

    // Checks the effect and the environment map texture.
    bool ready() const { return effect_ != nullptr && textures_[2] != nullptr; }
    IDirect3DDevice9* device() const { return device_; }

    // One frame of `objects` draws; the effect's binding, for its counts.
    const d3dx::EffectBinding* draw(int objects, float time) {
        // Camera values are set once per frame, before Begin, and stay for every object.
        const D3DXMATRIX camera = scaled(0.5f);
        effect_->SetTechnique("Lit");
        effect_->SetMatrix("view", &camera);
        effect_->SetMatrix("viewProjection", &camera);
        effect_->SetMatrix("viewInv", &camera);
        effect_->SetFloat("time", time);
        effect_->SetTexture("environmentMap", textures_[2]);
        // Gives the device the vertex layout of kQuad.
        device_->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
        UINT passes = 0;
        // Flags 0 make Begin save the pass's render states and the current shader binding, which
        // End restores.
        effect_->Begin(&passes, 0);
        effect_->BeginPass(0);
        // BeginPass has installed the effect's binding on the device, so this reads back the
        // object whose counters the caller samples.
        const auto* binding = static_cast<const d3dx::EffectBinding*>(d3d9gl::currentShaderBinding(device_));
        for (int i = 0; i < objects; ++i) {
            // Example: object 3 uses scale 1/4, so the world matrices change with every draw.
            const D3DXMATRIX world = scaled(1.0f / float(i + 1));
            effect_->SetMatrix("world", &world);
            effect_->SetMatrix("worldView", &world);
            effect_->SetMatrix("worldViewProjection", &world);
            // Example: objects 0-7 use material 0 and objects 8-15 use material 1; with one object
            // only material 0 occurs.
            const int material = (i / 8) % 2;  // runs of eight objects share a material
            const D3DXVECTOR4 colour(1, float(material), 0, 1);
            effect_->SetVector("diffuse", &colour);
            effect_->SetTexture("diffuseMap", textures_[material]);
            // Sends the changed values to GL before the draw. Without this call the draw would see
            // the values of the previous commit.
            effect_->CommitChanges();
            device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, kQuad, sizeof(Vertex));
        }
        effect_->EndPass();
        effect_->End();
        return binding;
    }

private:
    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    ID3DXEffect* effect_ = nullptr;
    IDirect3DTexture9* textures_[3] = {};
};

// The frame lives for the whole run. Its constructor has already skipped the run if setup failed.
void EffectFrameDraws(benchmark::State& state) {
    EffectFrame frame(state);
    if (!frame.ready()) return;
    const int objects = int(state.range(0));
    // The first frame sends everything once; the counts are those of the frames after it.
    const d3dx::EffectBinding* binding = frame.draw(objects, 0.0f);
    // Snapshots taken after the first frame; the counters below are differences from here.
    const d3dx::EffectBinding::UniformCounts uniforms = binding->uniformCounts();
    const d3d9gl::GlBindings& gl = d3d9gl::glBindings(frame.device());
    const d3d9gl::GlBindings::Counts binds = gl.counts();
    float time = 0.0f;
    for (auto _ : state) {
        frame.draw(objects, time += 0.016f);
        // Waits for GL to finish, so each iteration's time includes the GPU work.
        glFinish();
    }
    // Divides a count over all timed frames by the iteration count. Example: 640 binds over 10
    // iterations reports 64.
    const auto perFrame = [&](uint64_t count) { return benchmark::Counter(double(count) / double(state.iterations())); };
    state.counters["binds_issued"] = perFrame(gl.counts().issued - binds.issued);
    state.counters["binds_withheld"] = perFrame(gl.counts().skipped - binds.skipped);
    state.counters["uniforms_sent"] = perFrame(binding->uniformCounts().sent - uniforms.sent);
    state.counters["uniforms_unchanged"] = perFrame(binding->uniformCounts().unchanged - uniforms.unchanged);
}
// One object shows the fixed cost of a frame. With 64 objects, eight runs of eight alternate
// between the two materials.
BENCHMARK(EffectFrameDraws)->Arg(1)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
