#include "d3dx9_test_support.h"

#include <cstdlib>

namespace d3dx9test {

std::string dataPath(const std::string& name) { return std::string(D3DX9_TEST_DATA) + "/" + name; }

void DeviceTest::SetUp() {
    setenv("ORVEL_NO_VSYNC", "1", 1);
    layer::setTraceEnabled(false);
    layer::clearTrace();
    layer::clearFaults();
    d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = kWidth;
    pp.BackBufferHeight = kHeight;
    pp.BackBufferFormat = D3DFMT_UNKNOWN;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr,
                                D3DCREATE_MULTITHREADED | D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device),
              D3D_OK);
}

void DeviceTest::TearDown() {
    layer::setTraceEnabled(false);
    layer::clearTrace();
    layer::clearFaults();
    if (device != nullptr) device->Release();
    if (d3d != nullptr) d3d->Release();
}

ID3DXEffect* DeviceTest::compile(const std::string& source, std::string* errors) {
    ID3DXEffect* effect = nullptr;
    ID3DXBuffer* buffer = nullptr;
    const HRESULT hr = D3DXCreateEffect(device, source.data(), UINT(source.size()), nullptr, nullptr, 0, nullptr,
                                        &effect, &buffer);
    const std::string text = bufferText(buffer);
    if (buffer != nullptr) buffer->Release();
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
    return pixels.at(size_t(y) * w + x);
}

std::string bufferText(ID3DXBuffer* buffer) {
    if (buffer == nullptr) return "";
    const char* text = static_cast<const char*>(buffer->GetBufferPointer());
    EXPECT_EQ(text[buffer->GetBufferSize() - 1], '\0');
    return text;
}

}  // namespace d3dx9test
