/*
 * Immediate-mode drawing helpers on the shared device: buffer clears, full-screen textured or
 * colored quads, and a textured quad under a caller's view matrix. Each quad is two triangles of
 * six vertices drawn with DrawPrimitiveUP, with corners at -1 and 1 under an orthographic
 * projection. The full-screen texture draws run a blend step, then a texture step only when a
 * texture is given, then the draw. So with a null texture, stage 0's texture, color operation and
 * transforms stay as the caller left them. No helper restores the states it sets; later draws
 * inherit them.
 */
#include "gfx/renderutils.h"

#include "core/logger.h"
#include "core/matrix_kinds.h"
#include "demo/d3dwindow.h"
#include "demo/resourcehandler.h"

namespace orvel {
namespace {

struct TexturedVertex {
    float x, y, z, u, v;
};
// DrawPrimitiveUP below is given a stride of five floats and the XYZ|TEX1 format, which need this
// packed layout.
static_assert(sizeof(TexturedVertex) == 20);

struct ColoredVertex {
    float x, y, z;
    D3DCOLOR diffuse;
};
// Three floats then one 32-bit color: the XYZ|DIFFUSE layout, with stride sizeof(ColoredVertex).
static_assert(sizeof(ColoredVertex) == 16);

// Two clockwise triangles: bottom-left, top-left, top-right; top-right, bottom-right, bottom-left.
void fillQuad(TexturedVertex (&verts)[6], float bx, float by) {
    // The border pushes the quad past -1..1; e.g. border 0.1 on a 16:9 viewport gives x from -1.1
    // to 1.1 and y from -1.05625 to 1.05625.
    const float left = -1.0f - bx, right = 1.0f + bx;
    const float bottom = -1.0f - by, top = 1.0f + by;
    // v is 1 at the bottom edge and 0 at the top; u is 0 at the left and 1 at the right.
    verts[0] = {left, bottom, 0.0f, 0.0f, 1.0f};
    verts[1] = {left, top, 0.0f, 0.0f, 0.0f};
    verts[2] = {right, top, 0.0f, 1.0f, 0.0f};
    verts[3] = {right, top, 0.0f, 1.0f, 0.0f};
    verts[4] = {right, bottom, 0.0f, 1.0f, 1.0f};
    verts[5] = {left, bottom, 0.0f, 0.0f, 1.0f};
}

void fillQuad(ColoredVertex (&verts)[6]) {
    // Every vertex color is 0; of the color given to drawFullscreenColor, only w reaches the
    // device, as the texture factor's alpha.
    verts[0] = {-1.0f, -1.0f, 0.0f, 0};
    verts[1] = {-1.0f, 1.0f, 0.0f, 0};
    verts[2] = {1.0f, 1.0f, 0.0f, 0};
    verts[3] = {1.0f, 1.0f, 0.0f, 0};
    verts[4] = {1.0f, -1.0f, 0.0f, 0};
    verts[5] = {-1.0f, -1.0f, 0.0f, 0};
}

// Alpha clamped to [0, 1] (NaN as 0), times 255, truncated, in the alpha byte only.
D3DCOLOR textureFactor(float alpha) {
    // e.g. 0.5 gives 127, 1.7 gives 255 and -0.2 gives 0.
    float clamped = alpha > 0.0f ? alpha : 0.0f;
    if (clamped > 1.0f) {
        clamped = 1.0f;
    }
    return D3DCOLOR_ARGB(static_cast<DWORD>(clamped * 255.0f), 0, 0, 0);
}

// Everything of the full-screen draw before the texture binding.
void setFullscreenBlendStates(IDirect3DDevice9* device, float alpha, D3DBLENDOP blendOp, D3DBLEND destBlend,
                              D3DBLEND srcBlend) {
    // Depth writes go off here; the textured step turns them back on before drawing, so only
    // untextured draws leave them off.
    SAFE_DX_CALL(device->SetRenderState( D3DRS_ZWRITEENABLE, FALSE ));
    SAFE_DX_CALL(device->SetRenderState ( D3DRS_SRCBLEND, srcBlend ));
    SAFE_DX_CALL(device->SetRenderState ( D3DRS_DESTBLEND, destBlend ));
    SAFE_DX_CALL(device->SetRenderState ( D3DRS_BLENDOP, blendOp ));
    SAFE_DX_CALL(device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE ));
    SAFE_DX_CALL(device->SetSamplerState( 0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP ));
    SAFE_DX_CALL(device->SetSamplerState( 0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP ));
    // Alpha from the factor alone; the textured step then replaces this with factor times texture
    // alpha.
    SAFE_DX_CALL(device->SetTextureStageState ( 0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1 ));
    SAFE_DX_CALL(device->SetTextureStageState ( 0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR ));
    const D3DCOLOR tFactor = textureFactor(alpha);
    SAFE_DX_CALL(device->SetRenderState( D3DRS_TEXTUREFACTOR, tFactor ));
}

// The textured path's stage, transform and filter states around the binding that `bind` makes.
template <typename Bind>
void setFullscreenTextureStates(IDirect3DDevice9* device, Bind bind) {
    OrthoMatrix ortho(-1.0f, -1.0f, 1.0f, -1.0f);
    Matrix identity;
    SAFE_DX_CALL(device->SetTextureStageState ( 0, D3DTSS_COLOROP, D3DTOP_SELECTARG1 ));
    SAFE_DX_CALL(device->SetTextureStageState ( 0, D3DTSS_COLORARG1, D3DTA_TEXTURE ));
    SAFE_DX_CALL(device->SetTextureStageState ( 0, D3DTSS_ALPHAOP, D3DTOP_MODULATE ));
    SAFE_DX_CALL(device->SetTextureStageState ( 0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR ));
    SAFE_DX_CALL(device->SetTextureStageState ( 0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE ));
    bind();
    SAFE_DX_CALL(device->SetTransform ( D3DTS_PROJECTION, (D3DMATRIX*) &ortho ));
    SAFE_DX_CALL(device->SetTransform ( D3DTS_VIEW, (D3DMATRIX*) &identity ));
    SAFE_DX_CALL(device->SetTransform ( D3DTS_WORLD, (D3DMATRIX*) &identity ));
    SAFE_DX_CALL(device->SetSamplerState ( 0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR ));
    SAFE_DX_CALL(device->SetSamplerState ( 0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR ));
    SAFE_DX_CALL(device->SetRenderState( D3DRS_ZWRITEENABLE, TRUE ));
}

// Culling off, the vertex format, the draw and the optional scene around it.
void drawFullscreenQuad(IDirect3DDevice9* device, float border, bool ownScene) {
    const D3DVIEWPORT9& viewport = activeWindow->getDefaultViewport();
    // Taken from the default viewport, whatever render target is bound.
    const float aspect = static_cast<float>(viewport.Width) / static_cast<float>(viewport.Height);
    TexturedVertex verts[6];
    fillQuad(verts, border, border / aspect);

    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    SAFE_DX_CALL(device->SetFVF( D3DFVF_XYZ | D3DFVF_TEX1 ));
    // False for callers drawing inside a scene they opened themselves.
    if (ownScene) {
        device->BeginScene();
    }
    // Two triangles from the six vertices, each 20 bytes apart.
    SAFE_DX_CALL(device->DrawPrimitiveUP ( D3DPT_TRIANGLELIST, 2, (void*)verts, sizeof(float) * 5 ));
    if (ownScene) {
        device->EndScene();
    }
}

}  // namespace

// Clears the whole current target, with no rectangles: color as given, depth to 1, stencil to 0.
void clearBuffers(unsigned char alpha, unsigned char r, unsigned char g, unsigned char b) {
    SAFE_DX_CALL(ResourceHandler::instance()->getDevice()->Clear(0, NULL, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_ARGB( alpha, r, g, b ), 1.0f, 0));
}

// Depth only, to 1; the color is not used without D3DCLEAR_TARGET.
void clearDepth() {
    SAFE_DX_CALL(ResourceHandler::instance()->getDevice()->Clear(0, NULL, D3DCLEAR_ZBUFFER, D3DCOLOR_RGBA(0,0,0,0), 1.0f, 0));
}

// A null texture skips the texture step; the motion blur pass draws this way.
void drawFullscreenTexture(ID3dSurface* texture, float alpha, float border, D3DBLENDOP blendOp, D3DBLEND destBlend,
                           D3DBLEND srcBlend, bool ownScene) {
    IDirect3DDevice9* device = ResourceHandler::instance()->getDevice();
    setFullscreenBlendStates(device, alpha, blendOp, destBlend, srcBlend);
    if (texture) {
        setFullscreenTextureStates(device, [&] { SAFE_DX_CALL(device->SetTexture ( 0, texture->getD3DInstance() )); });
    }
    drawFullscreenQuad(device, border, ownScene);
}

// The same draw for a bare Direct3D texture instead of an ID3dSurface.
void drawFullscreenD3DTexture(IDirect3DTexture9* texture, float alpha, float border, D3DBLENDOP blendOp,
                              D3DBLEND destBlend, D3DBLEND srcBlend, bool ownScene) {
    IDirect3DDevice9* device = ResourceHandler::instance()->getDevice();
    setFullscreenBlendStates(device, alpha, blendOp, destBlend, srcBlend);
    if (texture) {
        setFullscreenTextureStates(device, [&] { SAFE_DX_CALL(device->SetTexture ( 0, texture )); });
    }
    drawFullscreenQuad(device, border, ownScene);
}

// The quad spans -1..1, moved by matrix as the view transform and colored by the caller's stage
// operation; blend, depth and alpha states are left as the device has them.
void drawTexturedQuad(ID3dSurface* texture, D3DTEXTUREOP top, Matrix matrix) {
    IDirect3DDevice9* device = ResourceHandler::instance()->getDevice();
    OrthoMatrix ortho(-1.0f, -1.0f, 1.0f, -1.0f);
    Matrix identity;
    TexturedVertex verts[6];
    fillQuad(verts, 0.0f, 0.0f);

    SAFE_DX_CALL(device->SetTextureStageState ( 0, D3DTSS_COLOROP, top ));
    SAFE_DX_CALL(device->SetTextureStageState ( 0, D3DTSS_COLORARG1, D3DTA_TEXTURE ));
    // texture must be non-null: unlike the full-screen draws, this one has no null test.
    SAFE_DX_CALL(device->SetTexture ( 0, texture->getD3DInstance() ));
    SAFE_DX_CALL(device->SetSamplerState( 0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP ));
    SAFE_DX_CALL(device->SetSamplerState( 0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP ));
    SAFE_DX_CALL(device->SetTransform ( D3DTS_PROJECTION, (D3DMATRIX*) &ortho ));
    SAFE_DX_CALL(device->SetTransform ( D3DTS_VIEW, (D3DMATRIX*) &matrix ));
    SAFE_DX_CALL(device->SetTransform ( D3DTS_WORLD, (D3DMATRIX*) &identity ));
    SAFE_DX_CALL(device->SetFVF( D3DFVF_XYZ | D3DFVF_TEX1 ));
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    SAFE_DX_CALL(device->DrawPrimitiveUP ( D3DPT_TRIANGLELIST, 2, (void*)verts, sizeof(float) * 5 ));
}

void drawFullscreenColor(const Vector4& color) {
    IDirect3DDevice9* device = ResourceHandler::instance()->getDevice();
    OrthoMatrix ortho(-1.0f, -1.0f, 1.0f, -1.0f);
    Matrix identity;
    ColoredVertex verts[6];
    fillQuad(verts);

    SAFE_DX_CALL(device->SetRenderState( D3DRS_ZWRITEENABLE, FALSE ));
    SAFE_DX_CALL(device->SetRenderState ( D3DRS_SRCBLEND, D3DBLEND_SRCALPHA ));
    SAFE_DX_CALL(device->SetRenderState ( D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA ));
    SAFE_DX_CALL(device->SetRenderState ( D3DRS_BLENDOP, D3DBLENDOP_ADD ));
    SAFE_DX_CALL(device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE ));
    SAFE_DX_CALL(device->SetTextureStageState ( 0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1 ));
    SAFE_DX_CALL(device->SetTextureStageState ( 0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR ));
    const D3DCOLOR tFactor = textureFactor(color.w);
    SAFE_DX_CALL(device->SetRenderState( D3DRS_TEXTUREFACTOR, tFactor ));
    // Unbinds stage 0's texture, so nothing left by an earlier draw is sampled.
    SAFE_DX_CALL(device->SetTexture ( 0, NULL ));
    SAFE_DX_CALL(device->SetTransform ( D3DTS_PROJECTION, (D3DMATRIX*) &ortho ));
    SAFE_DX_CALL(device->SetTransform ( D3DTS_VIEW, (D3DMATRIX*) &identity ));
    SAFE_DX_CALL(device->SetTransform ( D3DTS_WORLD, (D3DMATRIX*) &identity ));
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    SAFE_DX_CALL(device->SetFVF( D3DFVF_XYZ | D3DFVF_DIFFUSE ));
    SAFE_DX_CALL(device->DrawPrimitiveUP ( D3DPT_TRIANGLELIST, 2, (void*)verts, sizeof(ColoredVertex) ));
}

}  // namespace orvel
