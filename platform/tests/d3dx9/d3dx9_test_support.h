// A headless device for the D3DX tests, and effect helpers.
#pragma once

#include <d3dx9.h>
#include <device_test.h>
#include <layer/d3d9_testing.h>
#include <layer/trace.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace d3dx9test {

constexpr UINT kWidth = layertest::kDeviceWidth;
constexpr UINT kHeight = layertest::kDeviceHeight;

// The folder of the test fixtures (platform/tests/data).
std::string dataPath(const std::string& name);

// The layer's device fixture with effect compilation.
class DeviceTest : public layertest::DeviceTest {
protected:
    // Compiles effect source; null and the error text in *errors on failure.
    ID3DXEffect* compile(const std::string& source, std::string* errors = nullptr);
};

std::string bufferText(ID3DXBuffer* buffer);

}  // namespace d3dx9test
