// The fixture of the layer's device tests: a headless kDeviceWidth × kDeviceHeight device per test, the layer
// reset around it, back-buffer read-back, and objects the test hands over for release.
#pragma once

#include <d3d9.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace layertest {

constexpr UINT kDeviceWidth = 64;
constexpr UINT kDeviceHeight = 32;

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // 0xAARRGGBB of the back buffer, row 0 on top; a test failure unless it is kDeviceWidth × kDeviceHeight.
    std::vector<uint32_t> backBuffer();
    // 0xAARRGGBB of the back buffer at column x, row y.
    uint32_t pixel(UINT x, UINT y);
    // Released by TearDown, before the device.
    template <class T>
    T* keep(T* object) {
        owned.push_back(object);
        return object;
    }

    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;

private:
    std::vector<IUnknown*> owned;
};

}  // namespace layertest
