// Reference counting of the device's children, and the GetDevice they share.
//
// Public references (AddRef/Release) hold a reference on the device while there are any,
// so the device outlives every child the program still holds. Internal bindings (the
// device's current render targets, textures, buffers) keep a child alive without touching
// the device's count. A child is deleted when both reach zero; a Release below zero is
// ignored.
#pragma once

#include <d3d9.h>

namespace d3d9gl {

class Device;

class ChildCounts {
public:
    ChildCounts(const ChildCounts&) = delete;
    ChildCounts& operator=(const ChildCounts&) = delete;

    Device& device() const { return device_; }
    ULONG publicRefs() const { return refs_; }
    virtual void bind();
    virtual void unbind();

protected:
    // initialRefs 1: handed to the program; 0: created bound by the device itself.
    ChildCounts(Device& device, ULONG initialRefs);
    virtual ~ChildCounts() = default;

    ULONG addRef();
    ULONG release();
    // GetDevice of every child: the device, with a reference added.
    HRESULT getDevice(IDirect3DDevice9** device);

private:
    virtual void destroy() = 0;

    Device& device_;
    ULONG refs_ = 0;
    ULONG bindings_ = 0;
};

template <class Interface>
class DeviceChild : public Interface, public ChildCounts {
public:
    ULONG AddRef() override { return addRef(); }
    ULONG Release() override { return release(); }
    HRESULT GetDevice(IDirect3DDevice9** device) override { return getDevice(device); }

protected:
    DeviceChild(Device& device, ULONG initialRefs) : ChildCounts(device, initialRefs) {}
    ~DeviceChild() override = default;

private:
    void destroy() override { delete this; }
};

}  // namespace d3d9gl
