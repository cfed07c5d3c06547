// ID3DXBuffer: a block of bytes (here: NUL-terminated compiler messages).
#pragma once

#include <d3dx9.h>
#include <layer/com_object.h>

#include <string>
#include <vector>

namespace d3dx {

class Buffer final : public layer::ComObject<ID3DXBuffer> {
public:
    // The text and a terminating NUL.
    static ID3DXBuffer* fromText(const std::string& text);

    LPVOID GetBufferPointer() override { return bytes_.data(); }
    DWORD GetBufferSize() override { return DWORD(bytes_.size()); }

private:
    Buffer() = default;
    ~Buffer() override = default;

    std::vector<char> bytes_;
};

}  // namespace d3dx
