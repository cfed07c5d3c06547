// D3DX 9 subset: effects, texture and mesh loading, two matrix helpers.
#pragma once

#include <d3d9.h>

// Sentinel with every bit set (0xFFFFFFFF). In D3DX's loaders it asks for a size or mip count
// taken from the source file instead of a given one.
#define D3DX_DEFAULT ((UINT)-1)
// The filters 1 through 5 are a numbered choice, not separate bits: LINEAR (3) equals NONE|POINT.
// So exactly one of them is passed, optionally joined with a modifier bit.
#define D3DX_FILTER_NONE 0x00000001
#define D3DX_FILTER_POINT 0x00000002
#define D3DX_FILTER_LINEAR 0x00000003
#define D3DX_FILTER_TRIANGLE 0x00000004
#define D3DX_FILTER_BOX 0x00000005
// A bit of its own that combines with one filter, e.g. D3DX_FILTER_LINEAR|D3DX_FILTER_DITHER gives
// 0x00080003.
#define D3DX_FILTER_DITHER 0x00080000

// Compile flags for effect creation; each is its own bit, so they combine with '|'.
#define D3DXSHADER_DEBUG 0x00000001
#define D3DXSHADER_SKIPOPTIMIZATION 0x00000004
#define D3DXSHADER_NO_PRESHADER 0x00000100

// Flags for ID3DXEffect::Begin, one bit each. Combined, they skip saving and restoring device,
// shader and sampler state around the passes.
#define D3DXFX_DONOTSAVESTATE 0x00000001
#define D3DXFX_DONOTSAVESHADERSTATE 0x00000002
#define D3DXFX_DONOTSAVESAMPLERSTATE 0x00000004

// SYSTEMMEM and MANAGED each set two bits and are alternatives. 32BIT is a single bit beside them,
// so D3DXMESH_32BIT|D3DXMESH_MANAGED is 0x221.
#define D3DXMESH_32BIT 0x001
#define D3DXMESH_SYSTEMMEM 0x110
#define D3DXMESH_MANAGED 0x220

// Both have the top bit set, so as a signed HRESULT they are negative and FAILED() is true for
// them.
#define D3DXERR_INVALIDMESH ((HRESULT)0x88760B54u)
#define D3DXERR_INVALIDDATA ((HRESULT)0x88760B59u)

// A plain C string pointer, so a technique or parameter name is passed directly where an effect
// method takes a handle.
typedef const char* D3DXHANDLE;

// Adds constructors to D3DMATRIX without adding members, so a D3DXMATRIX pointer can be passed
// where Direct3D takes a D3DMATRIX one.
struct D3DXMATRIX : D3DMATRIX {
    // Defaulted, so a local D3DXMATRIX declared without arguments holds indeterminate values until
    // it is written.
    D3DXMATRIX() = default;
    // Arguments are given row by row: the first four fill row 1 (_11 to _14) and the last four
    // fill row 4, which holds the translation in Direct3D's row-vector convention.
    D3DXMATRIX(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31,
               float m32, float m33, float m34, float m41, float m42, float m43, float m44) {
        _11 = m11; _12 = m12; _13 = m13; _14 = m14;
        _21 = m21; _22 = m22; _23 = m23; _24 = m24;
        _31 = m31; _32 = m32; _33 = m33; _34 = m34;
        _41 = m41; _42 = m42; _43 = m43; _44 = m44;
    }
};

// Has no constructors and so stays an aggregate: initialise it as {x, y}.
struct D3DXVECTOR2 {
    float x, y;
};

// Derives from the Direct3D type only to add a constructor, so it converts to a D3DVECTOR pointer
// or reference.
struct D3DXVECTOR3 : D3DVECTOR {
    D3DXVECTOR3() = default;
    D3DXVECTOR3(float vx, float vy, float vz) { x = vx; y = vy; z = vz; }
};

struct D3DXVECTOR4 {
    float x, y, z, w;
    D3DXVECTOR4() = default;
    D3DXVECTOR4(float vx, float vy, float vz, float vw) : x(vx), y(vy), z(vz), w(vw) {}
};

// The values are fixed explicitly; a loader reports the source file's format through
// D3DXIMAGE_INFO::ImageFileFormat.
enum D3DXIMAGE_FILEFORMAT {
    D3DXIFF_BMP = 0,
    D3DXIFF_JPG = 1,
    D3DXIFF_TGA = 2,
    D3DXIFF_PNG = 3,
    D3DXIFF_DDS = 4
};

// Filled by a loader when a pointer to it is passed as srcInfo. It describes the source image,
// which can differ in size and format from the texture created from it.
struct D3DXIMAGE_INFO {
    UINT Width;
    UINT Height;
    UINT Depth;
    UINT MipLevels;
    D3DFORMAT Format;
    D3DRESOURCETYPE ResourceType;
    D3DXIMAGE_FILEFORMAT ImageFileFormat;
};

// Four bytes per entry, the layout of one palette colour handed to a texture load.
struct PALETTEENTRY {
    BYTE peRed, peGreen, peBlue, peFlags;
};

// In D3DX a defines array ends with an entry whose Name is null.
struct D3DXMACRO {
    LPCSTR Name;
    LPCSTR Definition;
};

// Only declared, so code here can hold and pass pointers to these types but never call through
// them.
struct ID3DXInclude;
struct ID3DXEffectPool;

// Holds bytes handed back by D3DX, such as compilation errors or a loaded mesh's materials. The
// pointer belongs to the buffer and lasts until its last Release.
struct ID3DXBuffer : IUnknown {
    virtual LPVOID GetBufferPointer() = 0;
    virtual DWORD GetBufferSize() = 0;
};

struct ID3DXEffect : IUnknown {
    // By the COM rule, an interface returned through an out-parameter carries a reference that the
    // caller releases; the same holds for GetTexture.
    virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;

    // Techniques and passes
    virtual HRESULT SetTechnique(D3DXHANDLE technique) = 0;
    virtual D3DXHANDLE GetCurrentTechnique() = 0;
    // The order is Begin, which reports the number of passes, then BeginPass, draws and EndPass
    // for each pass, then End. CommitChanges pushes parameters changed inside an open pass before
    // the next draw.
    virtual HRESULT Begin(UINT* passes, DWORD flags) = 0;
    virtual HRESULT BeginPass(UINT pass) = 0;
    virtual HRESULT CommitChanges() = 0;
    virtual HRESULT EndPass() = 0;
    virtual HRESULT End() = 0;

    // Parameters, by name ("material.ambient", "pointLight[3].position")
    virtual HRESULT SetValue(D3DXHANDLE parameter, LPCVOID data, UINT bytes) = 0;
    virtual HRESULT SetBool(D3DXHANDLE parameter, BOOL value) = 0;
    virtual HRESULT GetBool(D3DXHANDLE parameter, BOOL* value) = 0;
    virtual HRESULT SetInt(D3DXHANDLE parameter, INT value) = 0;
    virtual HRESULT GetInt(D3DXHANDLE parameter, INT* value) = 0;
    virtual HRESULT SetFloat(D3DXHANDLE parameter, FLOAT value) = 0;
    virtual HRESULT GetFloat(D3DXHANDLE parameter, FLOAT* value) = 0;
    // count is a number of floats, not bytes, unlike SetValue's size.
    virtual HRESULT SetFloatArray(D3DXHANDLE parameter, const FLOAT* values, UINT count) = 0;
    virtual HRESULT GetFloatArray(D3DXHANDLE parameter, FLOAT* values, UINT count) = 0;
    virtual HRESULT SetVector(D3DXHANDLE parameter, const D3DXVECTOR4* vector) = 0;
    virtual HRESULT GetVector(D3DXHANDLE parameter, D3DXVECTOR4* vector) = 0;
    virtual HRESULT SetMatrix(D3DXHANDLE parameter, const D3DXMATRIX* matrix) = 0;
    virtual HRESULT GetMatrix(D3DXHANDLE parameter, D3DXMATRIX* matrix) = 0;
    virtual HRESULT SetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9* texture) = 0;
    virtual HRESULT GetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9** texture) = 0;
};

struct ID3DXMesh : IUnknown {
    // Draws the faces whose attribute-buffer entry equals attribId; the attribute buffer holds one
    // DWORD per face.
    virtual HRESULT DrawSubset(DWORD attribId) = 0;
    virtual DWORD GetNumFaces() = 0;
    virtual DWORD GetNumVertices() = 0;
    virtual DWORD GetFVF() = 0;
    // The array bound on a parameter decays to a pointer and is not checked, so the caller's array
    // must hold the whole declaration including its end marker.
    virtual HRESULT GetDeclaration(D3DVERTEXELEMENT9 declaration[MAXD3DDECLLENGTH]) = 0;
    virtual DWORD GetNumBytesPerVertex() = 0;
    virtual DWORD GetOptions() = 0;
    virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
    // options takes the D3DXMESH flags above, for example D3DXMESH_32BIT for 32-bit indices in the
    // copy.
    virtual HRESULT CloneMesh(DWORD options, const D3DVERTEXELEMENT9* declaration, IDirect3DDevice9* device,
                              ID3DXMesh** cloneMesh) = 0;
    virtual HRESULT GetVertexBuffer(IDirect3DVertexBuffer9** vertexBuffer) = 0;
    virtual HRESULT GetIndexBuffer(IDirect3DIndexBuffer9** indexBuffer) = 0;
    // Each Lock is paired with its Unlock; the returned pointer is valid only in between.
    virtual HRESULT LockVertexBuffer(DWORD flags, LPVOID* data) = 0;
    virtual HRESULT UnlockVertexBuffer() = 0;
    virtual HRESULT LockIndexBuffer(DWORD flags, LPVOID* data) = 0;
    virtual HRESULT UnlockIndexBuffer() = 0;
    virtual HRESULT LockAttributeBuffer(DWORD flags, DWORD** data) = 0;
    virtual HRESULT UnlockAttributeBuffer() = 0;
};

typedef ID3DXBuffer* LPD3DXBUFFER;
typedef ID3DXEffect* LPD3DXEFFECT;
typedef ID3DXMesh* LPD3DXMESH;
typedef ID3DXInclude* LPD3DXINCLUDE;
typedef ID3DXEffectPool* LPD3DXEFFECTPOOL;

// ---- Effects ----
HRESULT WINAPI D3DXCreateEffect(IDirect3DDevice9* device, LPCVOID srcData, UINT srcDataLen,
                                const D3DXMACRO* defines, LPD3DXINCLUDE include, DWORD flags, LPD3DXEFFECTPOOL pool,
                                LPD3DXEFFECT* effect, LPD3DXBUFFER* compilationErrors);
// The A and W forms differ only in the file name's character type. compilationErrors, when given,
// receives the compiler's messages as an ID3DXBuffer.
HRESULT WINAPI D3DXCreateEffectFromFileA(IDirect3DDevice9* device, LPCSTR srcFile, const D3DXMACRO* defines,
                                         LPD3DXINCLUDE include, DWORD flags, LPD3DXEFFECTPOOL pool,
                                         LPD3DXEFFECT* effect, LPD3DXBUFFER* compilationErrors);
HRESULT WINAPI D3DXCreateEffectFromFileW(IDirect3DDevice9* device, LPCWSTR srcFile, const D3DXMACRO* defines,
                                         LPD3DXINCLUDE include, DWORD flags, LPD3DXEFFECTPOOL pool,
                                         LPD3DXEFFECT* effect, LPD3DXBUFFER* compilationErrors);

// ---- Textures ----
HRESULT WINAPI D3DXCreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT mipLevels, DWORD usage,
                                 D3DFORMAT format, D3DPOOL pool, LPDIRECT3DTEXTURE9* texture);
// width, height and mipLevels accept D3DX_DEFAULT to take them from the file, and filter and
// mipFilter take the D3DX_FILTER values. A colorKey of 0 disables colour keying.
HRESULT WINAPI D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, LPCVOID srcData, UINT srcDataSize,
                                                   UINT width, UINT height, UINT mipLevels, DWORD usage,
                                                   D3DFORMAT format, D3DPOOL pool, DWORD filter, DWORD mipFilter,
                                                   D3DCOLOR colorKey, D3DXIMAGE_INFO* srcInfo, PALETTEENTRY* palette,
                                                   LPDIRECT3DTEXTURE9* texture);

// ---- Meshes ----
HRESULT WINAPI D3DXLoadMeshFromXW(LPCWSTR fileName, DWORD options, IDirect3DDevice9* device,
                                  LPD3DXBUFFER* adjacency, LPD3DXBUFFER* materials, LPD3DXBUFFER* effectInstances,
                                  DWORD* numMaterials, LPD3DXMESH* mesh);

// ---- Matrices ----
D3DXMATRIX* WINAPI D3DXMatrixInverse(D3DXMATRIX* out, FLOAT* determinant, const D3DXMATRIX* m);
// Left-handed orthographic projection centred on the view axis: x in [-width/2, width/2] maps to
// [-1, 1] and z in [zNear, zFar] maps to [0, 1]. With width 2, height 2, zNear 0 and zFar 1 the
// result is the identity.
D3DXMATRIX* WINAPI D3DXMatrixOrthoLH(D3DXMATRIX* out, FLOAT width, FLOAT height, FLOAT zNear, FLOAT zFar);
