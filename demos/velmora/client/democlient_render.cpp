// One frame of the demo: the scene pass with the circling camera, then, for the first 24
// seconds, the slide pass over it.
#include "democlient.h"

#include "core/matrix.h"
#include "core/matrix_kinds.h"
#include "core/vector.h"
#include "demo/d3dwindow.h"
#include "demo/resourcehandler.h"
#include "demo/spectrum.h"
#include "gfx/texture.h"

#include <cmath>

using orvel::LookAtMatrix;
using orvel::Matrix;
using orvel::OrthoMatrix;
using orvel::PerspectiveMatrix;
using orvel::RotationXMatrix;
using orvel::RotationYMatrix;
using orvel::Vector3;

namespace {

// The virtual-key code of the C key, used to index the window's key array.
constexpr int kKeyC = 0x43;
// With one slide every 6 seconds, t / 6 below 24 gives the indices 0 to 3, one per loaded slide.
constexpr double kSlideSeconds = 24.0;

struct SlideVertex {
    float x, y, z, u, v;
};
// The 20-byte stride passed to DrawPrimitiveUP and the XYZ|TEX1 format (three position floats, two
// texture floats) both depend on this size.
static_assert(sizeof(SlideVertex) == 20);

// Bins 14 to 19, summed in order in float.
float bassOf(const float* bins) {
    float bass = 0.0f;
    for (int i = 14; i <= 19; i++) {
        bass += bins[i];
    }
    return bass;
}

}  // namespace

void DemoClient::render(float t) {
    uint8_t* keys = activeWindow->getImpl()->keys;
    // The flag is cleared here so that one press recompiles once rather than on every following
    // frame.
    if (keys[kKeyC]) {
        keys[kKeyC] = 0;
        recompileSceneEffect();
    }
    drawScenePass(t);
    if (t < kSlideSeconds) {
        drawSlidePass(t);
    }
}

void DemoClient::drawScenePass(float t) {
    IDirect3DDevice9* device = ResourceHandler::get()->getDevice();
    // p3 flips every 3 seconds and p15 every 1.5 seconds. For example, at t = 4, p3 = 1 and p15 =
    // int(2.67) % 2 = 0.
    const int p3 = static_cast<int>(t / 3.0) % 2;
    const int p15 = static_cast<int>(t / 1.5) % 2;

    // The device leaves the floating-point unit at single precision: every arithmetic result
    // below is rounded to float, also where a value is kept in double between steps.
    const auto single = [](double value) { return static_cast<double>(static_cast<float>(value)); };
    // s is 2t, halved back to t during the odd 3-second periods.
    double s = single(2.0 * t);
    if (p3 == 1) {
        s = single(s * 0.5);
    }
    // The yaw is s / 1000 / 1.4. For example, at t = 1, s = 2 and the angle is about 0.00143
    // radians.
    const double angle = single(static_cast<float>(static_cast<float>(s) / 1000.0) / static_cast<double>(1.4f));
    Matrix world = RotationYMatrix(static_cast<float>(angle));

    const float bass = bassOf(spectrum);
    // The sawtooth 1.25 * (0.75 - t mod 0.75) falls from 0.9375 towards 0 every 0.75 s. It is then
    // scaled by q and squared, so k ends at most about 0.879.
    double k = single(single(0.75 - fmodf(t, 0.75f)) * 1.25);
    const float x = static_cast<float>(single(single(t / 3.0) * 3.1415f) + single(bass / 5.0));
    // Dividing by 1 leaves q = |cos x|, which lies in [0, 1]; x follows time and the bass.
    const double q = std::fabs(std::cos(x)) / 1.0f;
    k = single(k * q);
    k = single(k * k);

    // Even periods tilt by k² + π/2 and raise k by 1. Odd periods tilt by k·q² and make k =
    // cos(q)·k + 1. Either way k ends within about [1, 1.88].
    if (p3 == 0) {
        world = world * RotationXMatrix(static_cast<float>(single(k * k) + 1.5707963267948966));
        k = single(k + 1.0);
    } else {
        world = world * RotationXMatrix(static_cast<float>(single(k * q) * q));
        k = single(single(single(std::cos(q / 1.0)) * k) + 1.0);
    }

    // s is reused here only for the camera: bins 37 to 40 make the orbit phase jump with the
    // music. The yaw above is already fixed.
    for (int bin = 37; bin <= 40; bin++) {
        s = single(s + spectrum[bin]);
    }
    const double phase = single(k + s);
    // The camera circles the origin at radius 5 in the XY plane, with Z up.
    const Vector3 eye = Vector3(static_cast<float>(std::sin(phase)), static_cast<float>(std::cos(phase)), 0.0f) * 5.0f;
    const Matrix view = LookAtMatrix(eye, Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f));
    // Because k lies in [1, 1.88], the first argument stays between about 4.01 and 4.89.
    const Matrix projection = PerspectiveMatrix(static_cast<float>(5.890486225480856 - k), 0.75f, 0.0f, 100.0f);

    // The camera maths always runs. Without an effect only the mesh draw is skipped, and the slide
    // pass can still run.
    if (sceneEffect == nullptr) {
        return;
    }
    sceneEffect->SetTexture("texture0", gravelTexture->getD3DInstance());
    sceneEffect->SetTexture("texture1", renderTexture);
    // The technique alternates every 1.5 seconds.
    sceneEffect->SetTechnique(p15 == 1 ? "RenderScene" : "RenderScene2");

    const Matrix wvp = (world * view) * projection;
    // The same matrices go both to the fixed-function transforms and to the effect, together with
    // their product.
    device->SetTransform(D3DTS_PROJECTION, reinterpret_cast<const D3DMATRIX*>(&projection));
    device->SetTransform(D3DTS_WORLD, reinterpret_cast<const D3DMATRIX*>(&world));
    device->SetTransform(D3DTS_VIEW, reinterpret_cast<const D3DMATRIX*>(&view));

    sceneEffect->SetMatrix("World", reinterpret_cast<const D3DXMATRIX*>(&world));
    sceneEffect->SetMatrix("View", reinterpret_cast<const D3DXMATRIX*>(&view));
    sceneEffect->SetMatrix("Proj", reinterpret_cast<const D3DXMATRIX*>(&projection));
    sceneEffect->SetMatrix("worldViewProjection", reinterpret_cast<const D3DXMATRIX*>(&wvp));
    sceneEffect->CommitChanges();

    device->BeginScene();
    UINT passes = 0;
    sceneEffect->Begin(&passes, 0);
    for (UINT i = 0; i < passes; i++) {
        sceneEffect->BeginPass(i);
        // Both meshes share one world matrix, and only subset 0 of each is drawn.
        if (paskiMesh != nullptr) {
            paskiMesh->DrawSubset(0);
        }
        if (donutMesh != nullptr) {
            donutMesh->DrawSubset(0);
        }
        sceneEffect->EndPass();
    }
    sceneEffect->End();
    device->EndScene();
}

void DemoClient::drawSlidePass(float t) {
    if (slideEffect == nullptr) {
        return;
    }
    IDirect3DDevice9* device = ResourceHandler::get()->getDevice();
    device->BeginScene();
    const float b = bassOf(spectrum);
    const Matrix ortho = OrthoMatrix(-1.0f, -1.0f, 1.0f, -1.0f);

    slideEffect->SetTechnique("BloomEffect");
    slideEffect->SetMatrix("worldViewProjection", reinterpret_cast<const D3DXMATRIX*>(&ortho));
    // The same bass / 10 sets both the effect's radius and how far the quad overshoots the screen.
    slideEffect->SetFloat("radius", static_cast<float>(b / 10.0));
    slideEffect->SetFloat("power", 3.5f);
    slideEffect->SetFloat("alpha", 1.0f);
    // For example, t = 13 picks slide 2. The index stays in range only because render calls this
    // pass while t < 24.
    slideEffect->SetTexture("tex", slides[static_cast<int>(t / 6.0)]->getD3DInstance());

    // This clears colour to transparent black and the stencil, but not depth, so it also clears
    // what the scene pass just drew to the current target.
    device->Clear(0, NULL, D3DCLEAR_TARGET | D3DCLEAR_STENCIL, 0, 1.0f, 0);

    const D3DVIEWPORT9& viewport = activeWindow->getDefaultViewport();
    // For example, 1366 / 768 is about 1.779. With a bass of 1.8, r = 0.18 and the vertical
    // overshoot a is about 0.101.
    const float aspect = static_cast<float>(static_cast<double>(viewport.Width) / static_cast<double>(viewport.Height));
    const float r = static_cast<float>(b / 10.0);
    const float a = r / aspect;
    // Two triangles cover the screen, enlarged by r sideways and a vertically. v = 1 sits at the
    // bottom, so the image appears upright, and the whole texture spreads over the enlarged quad.
    const SlideVertex verts[6] = {
        {-1.0f - r, -1.0f - a, 0.0f, 0.0f, 1.0f}, {-1.0f - r, 1.0f + a, 0.0f, 0.0f, 0.0f},
        {1.0f + r, 1.0f + a, 0.0f, 1.0f, 0.0f},   {1.0f + r, 1.0f + a, 0.0f, 1.0f, 0.0f},
        {1.0f + r, -1.0f - a, 0.0f, 1.0f, 1.0f},  {-1.0f - r, -1.0f - a, 0.0f, 0.0f, 1.0f},
    };

    // The quad is alpha-blended without depth writes. Clamp addressing keeps the texture's edges
    // from wrapping where the quad overshoots.
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);

    UINT passes = 0;
    slideEffect->Begin(&passes, 0);
    // Only pass 0 is drawn, whatever count Begin reports.
    slideEffect->BeginPass(0);
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, verts, sizeof(SlideVertex));
    slideEffect->EndPass();
    slideEffect->End();
    device->EndScene();
}
