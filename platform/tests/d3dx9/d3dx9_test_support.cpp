/*
 * Helpers shared by the D3DX tests. dataPath joins a name onto the test data folder. compile
 * builds an effect on the fixture's device and turns any message buffer into text with bufferText
 * before releasing that buffer.
 */
#include "d3dx9_test_support.h"

namespace d3dx9test {

std::string dataPath(const std::string& name) { return std::string(D3DX9_TEST_DATA) + "/" + name; }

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

std::string bufferText(ID3DXBuffer* buffer) {
    if (buffer == nullptr) return "";
    const char* text = static_cast<const char*>(buffer->GetBufferPointer());
    // The buffer must end in a terminating zero; the string is then built up to its first zero.
    EXPECT_EQ(text[buffer->GetBufferSize() - 1], '\0');
    return text;
}

}  // namespace d3dx9test
