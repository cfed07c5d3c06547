// IDirect3DVertexDeclaration9: the elements and their GL attribute layout.
#pragma once

#include "device_child.h"
#include "vertex_layout.h"

namespace d3d9gl {

class VertexDeclaration final : public DeviceChild<IDirect3DVertexDeclaration9> {
public:
    // Null for elements the device cannot feed.
    static VertexDeclaration* create(Device& device, const D3DVERTEXELEMENT9* elements, ULONG initialRefs);

    HRESULT GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* numElements) override;

    const VertexLayout& layout() const { return layout_; }

private:
    VertexDeclaration(Device& device, ULONG initialRefs) : DeviceChild(device, initialRefs) {}
    ~VertexDeclaration() override = default;

    std::vector<D3DVERTEXELEMENT9> elements_;  // with the end marker
    VertexLayout layout_;
};

}  // namespace d3d9gl
