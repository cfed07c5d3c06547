// Reference counting of the device's children, and the GetDevice they share.
//
// The public count follows the layer's one rule (layer::RefCount). While it is above zero
// the child holds a reference on the device, so the device outlives every child the
// program still holds. Internal bindings (the device's current render targets, textures,
// buffers) keep a child alive without touching the device's count. A child is deleted
// when both reach zero.
#pragma once

#include <d3d9.h>
#include <layer/com_object.h>

namespace d3d9gl {

class Device;

class ChildCounts : public layer::RefCount {
public:
    Device& device() const { return device_; }
    virtual void bind();
    virtual void unbind();

protected:
    // initialRefs 1: handed to the program; 0: created bound by the device itself.
    ChildCounts(Device& device, ULONG initialRefs);
    ~ChildCounts() override = default;

    // GetDevice of every child: the device, with a reference added.
    HRESULT getDevice(IDirect3DDevice9** device);

private:
    void revived() override;
    void lastReleased() override;
    virtual void destroy() = 0;

    Device& device_;
    ULONG bindings_ = 0;
};

template <class Interface>
class DeviceChild : public Interface, public ChildCounts {
public:
    ULONG AddRef() override { return addReference(); }
    ULONG Release() override { return releaseReference(); }
    HRESULT GetDevice(IDirect3DDevice9** device) override { return getDevice(device); }

protected:
    DeviceChild(Device& device, ULONG initialRefs) : ChildCounts(device, initialRefs) {}
    ~DeviceChild() override = default;

private:
    void destroy() override { delete this; }
};

}  // namespace d3d9gl
