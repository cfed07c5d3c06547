// Direct3DCreate9 and IDirect3D9: the factory of devices.
#include <services/call_text.h>
#include "device.h"

namespace d3d9gl {
namespace {

// Only CreateDevice is defined here. The private destructor keeps outside code from deleting the
// object directly or making it on the stack.
class Direct3D final : public layer::ComObject<IDirect3D9> {
public:
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow, DWORD behaviorFlags,
                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) override {
        LAYER_ENTRY("CreateDevice", "%u, %s, %s, %s, %s, %s", adapter,
                    deviceType == D3DDEVTYPE_HAL ? "D3DDEVTYPE_HAL" : std::to_string(deviceType).c_str(),
                    layer::pointerText(focusWindow), layer::createFlags(behaviorFlags).c_str(), layer::pointerText(parameters),
                    layer::pointerText(device));
        if (device == nullptr) return D3DERR_INVALIDCALL;
        *device = nullptr;
        // Only the default adapter is served, and only the HAL device type; other types report
        // NOTAVAILABLE rather than INVALIDCALL.
        if (parameters == nullptr || adapter != D3DADAPTER_DEFAULT) return D3DERR_INVALIDCALL;
        if (deviceType != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
        // A device window in the presentation parameters takes precedence over the focus window.
        HWND window = parameters->hDeviceWindow != nullptr ? parameters->hDeviceWindow : focusWindow;
        Device* created = nullptr;
        const HRESULT hr = Device::create(window, parameters, &created);
        if (SUCCEEDED(hr)) *device = created;
        return hr;
    }

private:
    ~Direct3D() override = default;
};

}  // namespace
}  // namespace d3d9gl

IDirect3D9* WINAPI Direct3DCreate9(UINT sdkVersion) {
    // Any SDK version other than the compiled-in D3D_SDK_VERSION gets null.
    if (sdkVersion != D3D_SDK_VERSION) return nullptr;
    return new d3d9gl::Direct3D;
}
