/*
 * Implements the two counts a child keeps: public references, which hold the device, and internal
 * bindings. Whichever reaches zero last destroys the child, with the context made current first.
 */
#include "device_child.h"

#include <services/call_text.h>
#include "device.h"

namespace d3d9gl {

ChildCounts::ChildCounts(Device& device, ULONG initialRefs) : RefCount(initialRefs), device_(device) {
    if (initialRefs > 0) device_.AddRef();
    // A child the device creates bound starts with one binding, so it is not destroyed at zero
    // references.
    if (initialRefs == 0) bindings_ = 1;
}

void ChildCounts::revived() { device_.AddRef(); }

void ChildCounts::lastReleased() {
    Device& device = device_;
    if (bindings_ == 0) {
        device.makeCurrent();
        destroy();
    }
    device.Release();
}

HRESULT ChildCounts::getDevice(IDirect3DDevice9** device) {
    LAYER_ENTRY("GetDevice", "%s", layer::pointerText(device));
    if (device == nullptr) return D3DERR_INVALIDCALL;
    *device = &device_;
    (*device)->AddRef();
    return D3D_OK;
}

void ChildCounts::bind() { ++bindings_; }

void ChildCounts::unbind() {
    if (bindings_ == 0) return;
    if (--bindings_ == 0 && references() == 0) {
        device_.makeCurrent();
        destroy();
    }
}

}  // namespace d3d9gl
