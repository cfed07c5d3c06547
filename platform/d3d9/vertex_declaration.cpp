/*
 * Builds a declaration only after layoutFromElements accepts the elements, so every object holds a
 * usable GL layout alongside its own copy of the elements.
 */
#include "vertex_declaration.h"

#include <services/call_text.h>
#include "device.h"

#include <algorithm>

namespace d3d9gl {

VertexDeclaration* VertexDeclaration::create(Device& device, const D3DVERTEXELEMENT9* elements, ULONG initialRefs) {
    VertexLayout layout;
    std::vector<D3DVERTEXELEMENT9> copy;
    if (!layoutFromElements(elements, &layout, &copy)) return nullptr;
    VertexDeclaration* declaration = new VertexDeclaration(device, initialRefs);
    declaration->elements_ = std::move(copy);
    declaration->layout_ = std::move(layout);
    return declaration;
}

HRESULT VertexDeclaration::GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* numElements) {
    LAYER_ENTRY("GetDeclaration", "%s, %s", layer::pointerText(elements), layer::pointerText(numElements));
    if (numElements == nullptr) return D3DERR_INVALIDCALL;
    *numElements = UINT(elements_.size());
    if (elements != nullptr) std::copy(elements_.begin(), elements_.end(), elements);
    return D3D_OK;
}

}  // namespace d3d9gl
