// Clears of the current render target and one-rectangle draws over the current viewport with
// the fixed-function pipeline. Every device state set here stays set.
#pragma once

#include "core/matrix.h"
#include "core/vector.h"
#include "gfx/id3dsurface.h"

#include <d3d9.h>

namespace orvel {

// Colour and depth (1.0) of the whole current render target.
void clearBuffers(unsigned char alpha, unsigned char r, unsigned char g, unsigned char b);
void clearDepth();

// A quad over the viewport, widened by `border` (vertically by border / aspect). A null texture
// leaves the caller's texture, transforms and effect pass in force and blends the factor alpha
// alone. With ownScene the draw gets its own BeginScene and EndScene.
void drawFullscreenTexture(ID3dSurface* texture, float alpha, float border, D3DBLENDOP blendOp, D3DBLEND destBlend,
                           D3DBLEND srcBlend, bool ownScene);
void drawFullscreenD3DTexture(IDirect3DTexture9* texture, float alpha, float border, D3DBLENDOP blendOp,
                              D3DBLEND destBlend, D3DBLEND srcBlend, bool ownScene);
// The same quad, unblended, with stage 0 colour operation `top` and `matrix` as the view transform.
void drawTexturedQuad(ID3dSurface* texture, D3DTEXTUREOP top, Matrix matrix);
// The quad without a texture; only the alpha of `color` is read.
void drawFullscreenColor(const Vector4& color);

}  // namespace orvel
