/*
 * Runs each device test between two layer resets around one headless device. TearDown releases the
 * objects kept by the test before the device and Direct3D. backBuffer reads the pixels back and
 * checks the size; pixel indexes them row by row from the top.
 */
#include "device_test.h"

#include "headless_device.h"

#include <layer/d3d9_testing.h>

namespace layertest {

void DeviceTest::SetUp() {
    resetLayer();
    ASSERT_EQ(createHeadlessDevice(kDeviceWidth, kDeviceHeight, &d3d, &device), D3D_OK);
}

void DeviceTest::TearDown() {
    resetLayer();
    for (IUnknown* object : owned) object->Release();
    owned.clear();
    releaseHeadlessDevice(&d3d, &device);
}

std::vector<uint32_t> DeviceTest::backBuffer() {
    UINT width = 0, height = 0;
    std::vector<uint32_t> pixels = layer::readBackBuffer(device, &width, &height);
    EXPECT_EQ(width, kDeviceWidth);
    EXPECT_EQ(height, kDeviceHeight);
    return pixels;
}

// Row-major index: (x, y) = (3, 2) is 2 * 64 + 3 = 131. at() throws if the index lies outside the
// buffer.
uint32_t DeviceTest::pixel(UINT x, UINT y) { return backBuffer().at(size_t(y) * kDeviceWidth + x); }

}  // namespace layertest
