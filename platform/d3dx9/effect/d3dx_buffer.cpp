#include "d3dx_buffer.h"

namespace d3dx {

ID3DXBuffer* Buffer::fromText(const std::string& text) {
    Buffer* buffer = new Buffer();
    buffer->bytes_.assign(text.begin(), text.end());
    buffer->bytes_.push_back('\0');
    return buffer;
}

ULONG Buffer::Release() {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

}  // namespace d3dx
