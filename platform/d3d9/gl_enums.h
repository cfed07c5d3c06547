// Direct3D enumerations as GL enumerations: one decoder each, for the device and the effect layer.
#pragma once

#include <d3d9.h>
#include <epoxy/gl.h>

namespace d3d9gl {

GLenum blendFactor(DWORD d3dBlend);       // D3DBLEND_*; unknown: GL_ONE
GLenum blendEquation(DWORD d3dBlendOp);   // D3DBLENDOP_*; unknown: GL_FUNC_ADD
GLenum compareFunc(DWORD d3dCompare);     // D3DCMP_*; unknown: GL_ALWAYS
GLenum wrapMode(DWORD d3dAddress);        // D3DTADDRESS_*; unknown: GL_REPEAT
GLenum magFilter(DWORD d3dFilter);        // D3DTEXF_*
GLenum minFilter(DWORD d3dMinFilter, DWORD d3dMipFilter);
GLenum polygonMode(DWORD d3dFill);        // D3DFILL_*
// D3DCULL_*: whether faces are culled, and which winding is in front (GL_BACK is culled).
bool cullsFaces(DWORD d3dCull);
GLenum frontFace(DWORD d3dCull);

}  // namespace d3d9gl
