// A headless device for the D3DX tests, and effect helpers.
#pragma once

#include <d3dx9.h>
#include <layer/d3d9_testing.h>
#include <layer/trace.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace d3dx9test {

constexpr UINT kWidth = 64;
constexpr UINT kHeight = 32;

// The folder of the test fixtures (platform/tests/data).
std::string dataPath(const std::string& name);

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Compiles effect source; null and the error text in *errors on failure.
    ID3DXEffect* compile(const std::string& source, std::string* errors = nullptr);
    // 0xAARRGGBB of the back buffer at column x, row y (row 0 = top).
    uint32_t pixel(UINT x, UINT y);

    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
};

std::string bufferText(ID3DXBuffer* buffer);

}  // namespace d3dx9test
