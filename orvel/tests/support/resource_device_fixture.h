// A headless device in the resource handler's slot, where the engine's meshes, buffers and
// effects find it, for tests that need no window.
#pragma once

#include <d3d9.h>

#include <gtest/gtest.h>

namespace enginetest {

// Each test gets a fresh width × height device; the layer is reset around it, and at its end the
// device and its Direct3D are released and the slot emptied.
class ResourceDeviceTest : public testing::Test {
protected:
    ResourceDeviceTest(UINT width, UINT height) : width(width), height(height) {}

    void SetUp() override;
    void TearDown() override;

    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;

private:
    const UINT width;
    const UINT height;
};

}  // namespace enginetest
