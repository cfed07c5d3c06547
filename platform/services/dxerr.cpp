/*
 * Supplies DXGetErrorString and DXGetErrorDescription from one fixed table: both look the code up
 * with lookUp and return the name or the sentence of the same entry, as static text the caller
 * must not free.
 */
#include <dxerr.h>

#include <d3d9.h>
#include <d3dx9.h>

namespace {

struct ErrorText {
    HRESULT code;
    const char* name;
    const char* description;
};

constexpr ErrorText errorTexts[] = {
    {D3D_OK, "S_OK", "The operation succeeded."},
    {D3DERR_INVALIDCALL, "D3DERR_INVALIDCALL", "Invalid call: a parameter or the device state is not valid."},
    {D3DERR_NOTFOUND, "D3DERR_NOTFOUND", "The requested item was not found."},
    {D3DERR_NOTAVAILABLE, "D3DERR_NOTAVAILABLE", "The queried technique or format is not available."},
    {D3DERR_OUTOFVIDEOMEMORY, "D3DERR_OUTOFVIDEOMEMORY", "Not enough video memory for the operation."},
    {D3DERR_WRONGTEXTUREFORMAT, "D3DERR_WRONGTEXTUREFORMAT", "The texture format cannot be used here."},
    {D3DERR_DEVICELOST, "D3DERR_DEVICELOST", "The device is lost and cannot be used now."},
    {D3DERR_DRIVERINTERNALERROR, "D3DERR_DRIVERINTERNALERROR", "The driver reported an internal error."},
    {D3DERR_MOREDATA, "D3DERR_MOREDATA", "There is more data than the buffer can hold."},
    {D3DERR_WASSTILLDRAWING, "D3DERR_WASSTILLDRAWING", "The resource is still in use by a previous operation."},
    {D3DXERR_INVALIDDATA, "D3DXERR_INVALIDDATA", "The data is invalid."},
    {D3DXERR_INVALIDMESH, "D3DXERR_INVALIDMESH", "The mesh is invalid."},
    {E_FAIL, "E_FAIL", "Unspecified error."},
    {E_OUTOFMEMORY, "E_OUTOFMEMORY", "Out of memory."},
    {E_INVALIDARG, "E_INVALIDARG", "An invalid argument was passed."},
    {E_NOTIMPL, "E_NOTIMPL", "Not implemented."},
    {E_NOINTERFACE, "E_NOINTERFACE", "The interface is not supported."},
};

// Shared answer for every code not in the table; its code field is never compared, because D3D_OK,
// also 0, sits in the table and is found first.
constexpr ErrorText unknownError = {0, "Unknown", "Unknown error."};

// Linear scan where the first equal code wins, so E_FAIL gets its own entry while any code absent
// from the table gets "Unknown".
const ErrorText& lookUp(HRESULT hr) {
    for (const ErrorText& text : errorTexts)
        if (text.code == hr) return text;
    return unknownError;
}

}  // namespace

const char* DXGetErrorString(HRESULT hr) { return lookUp(hr).name; }

const char* DXGetErrorDescription(HRESULT hr) { return lookUp(hr).description; }
