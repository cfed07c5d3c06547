/*
 * Gives each DeviceTest a fresh headless device of kWidth × kHeight, resetting the layer around
 * its creation and its release so no layer state carries from one test to the next; compile and
 * pixel work on that device.
 */
#include "d3dx9_test_support.h"

#include <headless_device.h>

namespace d3dx9test {

std::string dataPath(const std::string& name) { return std::string(D3DX9_TEST_DATA) + "/" + name; }

void DeviceTest::SetUp() {
    layertest::resetLayer();
    ASSERT_EQ(layertest::createHeadlessDevice(kWidth, kHeight, &d3d, &device), D3D_OK);
}

void DeviceTest::TearDown() {
    layertest::resetLayer();
    layertest::releaseHeadlessDevice(&d3d, &device);
}

ID3DXEffect* DeviceTest::compile(const std::string& source, std::string* errors) {
    ID3DXEffect* effect = nullptr;
    ID3DXBuffer* buffer = nullptr;
    const HRESULT hr = D3DXCreateEffect(device, source.data(), UINT(source.size()), nullptr, nullptr, 0, nullptr,
                                        &effect, &buffer);
    const std::string text = bufferText(buffer);
    if (buffer != nullptr) buffer->Release();
    // Success and a non-null effect must agree; when no errors string is passed, a failure also
    // fails the test and prints the D3DX error text.
    EXPECT_EQ(SUCCEEDED(hr), effect != nullptr);
    if (errors != nullptr)
        *errors = text;
    else
        EXPECT_NE(effect, nullptr) << text;
    return effect;
}

uint32_t DeviceTest::pixel(UINT x, UINT y) {
    UINT w = 0, h = 0;
    const std::vector<uint32_t> pixels = layer::readBackBuffer(device, &w, &h);
    EXPECT_EQ(w, kWidth);
    // Row-major with the width read back: pixel (3, 2) is index 2 × 64 + 3 = 131.
    return pixels.at(size_t(y) * w + x);
}

std::string bufferText(ID3DXBuffer* buffer) {
    if (buffer == nullptr) return "";
    const char* text = static_cast<const char*>(buffer->GetBufferPointer());
    EXPECT_EQ(text[buffer->GetBufferSize() - 1], '\0');
    return text;
}

}  // namespace d3dx9test
