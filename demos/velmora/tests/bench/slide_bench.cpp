// The slide pass on the headless device at 1366 x 768: the slide effect's pass 0 over the first
// slide, as the demo draws it, at a few radii, against a plain fixed-function textured quad of
// the same texture and against a clear alone. Each batch of draws ends with a read-back, which
// waits for the renderer; a draw's cost is (batch time - clear alone) / draws.
// Pass 1, as the composer's blooms draw it, reads a render target of the screen's size holding
// the slide; one texel of it is filled anew before each draw, so every draw makes its glow again.
//
//   velmora_slide_bench [benchmark flags]
// ORVEL_SLIDE_EFFECT names another compiled slide effect to measure (default: the built one).
#include <d3dx9.h>
#include <headless_device.h>
#include <layer/d3d9_testing.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr UINT kWidth = 1366;
constexpr UINT kHeight = 768;
constexpr int kDrawsPerBatch = 8;

struct QuadVertex {
    float x, y, z, u, v;
};
const QuadVertex kScreen[6] = {{-1, -1, 0, 0, 1}, {-1, 1, 0, 0, 0}, {1, 1, 0, 1, 0},
                               {1, 1, 0, 1, 0},   {1, -1, 0, 1, 1}, {-1, -1, 0, 0, 1}};
const D3DXMATRIX kIdentity(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);

std::string effectPath() {
    const char* chosen = std::getenv("ORVEL_SLIDE_EFFECT");
    return chosen != nullptr ? chosen : VELMORA_RUN_DIR "/data/BloomEffect.fxo";
}

// The device, the first slide loaded as the engine loads textures, and the slide effect.
class SlideScene {
public:
    explicit SlideScene(benchmark::State& state) {
        if (FAILED(layertest::createHeadlessDevice(kWidth, kHeight, &d3d_, &device_))) {
            state.SkipWithError("no device");
            return;
        }
        std::ifstream in(VELMORA_DATA "/f.png", std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (FAILED(D3DXCreateTextureFromFileInMemoryEx(device_, bytes.data(), UINT(bytes.size()), D3DX_DEFAULT,
                                                       D3DX_DEFAULT, 0, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT,
                                                       D3DX_FILTER_TRIANGLE | D3DX_FILTER_DITHER, D3DX_FILTER_BOX,
                                                       0, nullptr, nullptr, &slide_))) {
            state.SkipWithError("cannot load the slide");
            return;
        }
        if (FAILED(D3DXCreateEffectFromFileA(device_, effectPath().c_str(), nullptr, nullptr, 0, nullptr, &effect_,
                                             nullptr))) {
            state.SkipWithError("cannot compile the slide effect");
            return;
        }
        device_->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
        device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device_->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        device_->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
        device_->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
        if (!drawSlideIntoTarget()) {
            state.SkipWithError("cannot draw the slide into a render target");
            effect_->Release();
            effect_ = nullptr;
        }
    }
    ~SlideScene() {
        if (target_ != nullptr) target_->Release();
        if (effect_ != nullptr) effect_->Release();
        if (slide_ != nullptr) slide_->Release();
        layertest::releaseHeadlessDevice(&d3d_, &device_);
    }
    SlideScene(const SlideScene&) = delete;
    SlideScene& operator=(const SlideScene&) = delete;

    bool ready() const { return effect_ != nullptr; }

    // Clears, draws `draws` times (none when `draw` is null) and waits for the picture.
    template <typename Draw>
    void batch(int draws, Draw draw) {
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        device_->BeginScene();
        for (int i = 0; i < draws; ++i) draw();
        device_->EndScene();
        UINT width = 0, height = 0;
        benchmark::DoNotOptimize(layer::readBackBuffer(device_, &width, &height));
    }

    void slidePass(float radius) { bloomPass(0, radius, 3.5f, slide_); }

    // Pass 1 over the target, with the composer's first bloom's power.
    void composerPass(float radius) {
        IDirect3DSurface9* level = nullptr;
        target_->GetSurfaceLevel(0, &level);
        const RECT corner{0, 0, 1, 1};
        device_->ColorFill(level, &corner, D3DCOLOR_ARGB(255, 0, 0, 0));
        level->Release();
        bloomPass(1, radius, 2.0f, target_);
    }

    void bloomPass(UINT pass, float radius, float power, IDirect3DTexture9* texture) {
        effect_->SetTechnique("BloomEffect");
        effect_->SetMatrix("worldViewProjection", &kIdentity);
        effect_->SetFloat("radius", radius);
        effect_->SetFloat("power", power);
        effect_->SetFloat("alpha", 1.0f);
        effect_->SetTexture("tex", texture);
        UINT passes = 0;
        effect_->Begin(&passes, 0);
        effect_->BeginPass(pass);
        device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, kScreen, sizeof(QuadVertex));
        effect_->EndPass();
        effect_->End();
    }

    void plainQuad() {
        device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        device_->SetTexture(0, slide_);
        device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, kScreen, sizeof(QuadVertex));
    }

private:
    bool drawSlideIntoTarget() {
        IDirect3DSurface9* backBuffer = nullptr;
        IDirect3DSurface9* level = nullptr;
        if (FAILED(device_->CreateTexture(kWidth, kHeight, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                          &target_, nullptr)) ||
            FAILED(target_->GetSurfaceLevel(0, &level)) || FAILED(device_->GetRenderTarget(0, &backBuffer)))
            return false;
        device_->SetRenderTarget(0, level);
        device_->BeginScene();
        plainQuad();
        device_->EndScene();
        device_->SetRenderTarget(0, backBuffer);
        backBuffer->Release();
        level->Release();
        return true;
    }

    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    IDirect3DTexture9* slide_ = nullptr;
    ID3DXEffect* effect_ = nullptr;
    IDirect3DTexture9* target_ = nullptr;
};

void finishBatches(benchmark::State& state, int draws) {
    state.SetItemsProcessed(int64_t(state.iterations()) * draws);
}

void BM_ClearAlone(benchmark::State& state) {
    SlideScene scene(state);
    if (!scene.ready()) return;
    for (auto _ : state) scene.batch(0, [] {});
}
BENCHMARK(BM_ClearAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainTexturedQuads(benchmark::State& state) {
    SlideScene scene(state);
    if (!scene.ready()) return;
    for (auto _ : state) scene.batch(kDrawsPerBatch, [&] { scene.plainQuad(); });
    finishBatches(state, kDrawsPerBatch);
}
BENCHMARK(BM_PlainTexturedQuads)->Unit(benchmark::kMillisecond)->UseRealTime();

// Pass 0 over the slide or pass 1 over the target, at the benchmark's argument in thousandths.
void drawPasses(benchmark::State& state, UINT pass) {
    SlideScene scene(state);
    if (!scene.ready()) return;
    const float radius = float(state.range(0)) / 1000.0f;
    for (auto _ : state)
        scene.batch(kDrawsPerBatch, [&] { pass == 0 ? scene.slidePass(radius) : scene.composerPass(radius); });
    finishBatches(state, kDrawsPerBatch);
}

// The radius: 0, the middle of what the music brings, and its loudest.
void BM_SlidePasses(benchmark::State& state) { drawPasses(state, 0); }
BENCHMARK(BM_SlidePasses)->Arg(0)->Arg(18)->Arg(36)->Unit(benchmark::kMillisecond)->UseRealTime();

// The radius: from about the smallest the composer is given to its largest.
void BM_ComposerPasses(benchmark::State& state) { drawPasses(state, 1); }
BENCHMARK(BM_ComposerPasses)->Arg(5)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
