#include "device_child.h"

#include "call_trace.h"
#include "device.h"

namespace d3d9gl {

ChildCounts::ChildCounts(Device& device, ULONG initialRefs) : device_(device), refs_(initialRefs) {
    if (refs_ > 0) device_.AddRef();
    if (refs_ == 0) bindings_ = 1;
}

ULONG ChildCounts::addRef() {
    if (refs_++ == 0) device_.AddRef();
    return refs_;
}

ULONG ChildCounts::release() {
    if (refs_ == 0) return 0;
    const ULONG left = --refs_;
    if (left == 0) {
        Device& device = device_;
        if (bindings_ == 0) {
            device.makeCurrent();
            destroy();
        }
        device.Release();
    }
    return left;
}

HRESULT ChildCounts::getDevice(IDirect3DDevice9** device) {
    D3D9_ENTRY("GetDevice", "%s", pointerText(device));
    if (device == nullptr) return D3DERR_INVALIDCALL;
    *device = &device_;
    (*device)->AddRef();
    return D3D_OK;
}

void ChildCounts::bind() { ++bindings_; }

void ChildCounts::unbind() {
    if (bindings_ == 0) return;
    if (--bindings_ == 0 && refs_ == 0) {
        device_.makeCurrent();
        destroy();
    }
}

}  // namespace d3d9gl
