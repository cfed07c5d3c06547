/*
 * Copies text into a new buffer with a trailing NUL for C-string readers.
 */
#include "d3dx_buffer.h"

namespace d3dx {

ID3DXBuffer* Buffer::fromText(const std::string& text) {
    Buffer* buffer = new Buffer();
    buffer->bytes_.assign(text.begin(), text.end());
    buffer->bytes_.push_back('\0');
    return buffer;
}

}  // namespace d3dx
