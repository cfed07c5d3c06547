/*
 * Keeps each buffer's contents in a CPU byte vector that Lock hands out directly, and copies the
 * written bytes to the GL buffer only when the outermost Unlock ends. BufferStorage tracks lock
 * nesting, one merged written range and a discard flag. The Buffer template forwards the COM calls
 * to it and makes the device's context current before Unlock, because only unlock issues GL calls.
 * Vertex and index buffers are both instantiated from the one template here.
 */
#include "buffers.h"

#include <services/call_text.h>
#include "device.h"

#include <algorithm>

namespace d3d9gl {

// The CPU copy starts as size zero bytes and the GL store is filled from it, so a range never
// written still matches on both sides.
BufferStorage::BufferStorage(UINT size) : cpu_(size, 0) {
    glCreateBuffers(1, &name_);
    glNamedBufferData(name_, GLsizeiptr(size), cpu_.data(), GL_DYNAMIC_DRAW);
}

BufferStorage::~BufferStorage() { glDeleteBuffers(1, &name_); }

HRESULT BufferStorage::lock(UINT offset, UINT size, void** data, DWORD flags) {
    if (data == nullptr) return D3DERR_INVALIDCALL;
    *data = nullptr;
    // Size 0 locks from the offset to the end.
    if (offset > cpu_.size() || (size != 0 && size > cpu_.size() - offset)) return D3DERR_INVALIDCALL;
    // Example with 100 bytes: offset 40 and size 0 end at 100, while offset 40 and size 70 were
    // already refused because 70 > 60.
    const UINT end = size == 0 ? UINT(cpu_.size()) : offset + size;
    ++locks_;
    if ((flags & D3DLOCK_READONLY) == 0) {
        // Writable locks grow one span rather than keeping several: [10,20) then [50,60) give
        // [10,60), uploaded as a single range.
        dirtyBegin_ = dirty_ ? std::min(dirtyBegin_, offset) : offset;
        dirtyEnd_ = dirty_ ? std::max(dirtyEnd_, end) : end;
        dirty_ = true;
    }
    if ((flags & D3DLOCK_DISCARD) != 0) discard_ = true;
    *data = cpu_.data() + offset;
    return D3D_OK;
}

HRESULT BufferStorage::unlock() {
    if (locks_ == 0) return D3DERR_INVALIDCALL;
    // Only the last of nested unlocks uploads, and nothing goes up when every lock since the last
    // upload was read-only.
    if (--locks_ > 0 || !dirty_) return D3D_OK;
    if (discard_) {
        // A fresh GL store, so draws still using the old contents do not stall the upload.
        glNamedBufferData(name_, GLsizeiptr(cpu_.size()), cpu_.data(), GL_DYNAMIC_DRAW);
    } else if (dirtyEnd_ > dirtyBegin_) {
        glNamedBufferSubData(name_, dirtyBegin_, dirtyEnd_ - dirtyBegin_, cpu_.data() + dirtyBegin_);
    }
    // The range bounds are left as they are; with dirty_ false the next writable lock overwrites
    // them instead of merging.
    dirty_ = discard_ = false;
    return D3D_OK;
}

// One public reference at creation, so the program owns the buffer and the device gains a
// reference; the storage is sized by desc.Size.
template <class Interface, class Desc>
Buffer<Interface, Desc>::Buffer(Device& device, const Desc& desc)
    : DeviceChild<Interface>(device, 1), storage_(desc.Size), desc_(desc) {}

template <class Interface, class Desc>
Buffer<Interface, Desc>::~Buffer() {
    // The body runs before storage_ is destroyed, so the bindings forget the name before the GL
    // buffer itself is deleted.
    this->device().glBindings().forgetBuffer(storage_.glName());
}

template <class Interface, class Desc>
D3DRESOURCETYPE Buffer<Interface, Desc>::GetType() {
    LAYER_TRACE("GetType", "%s", "");
    return desc_.Type;
}

template <class Interface, class Desc>
HRESULT Buffer<Interface, Desc>::Lock(UINT offsetToLock, UINT sizeToLock, void** data, DWORD flags) {
    LAYER_ENTRY("Lock", "%u, %u, %s, %s", offsetToLock, sizeToLock, layer::pointerText(data), layer::lockFlags(flags).c_str());
    return storage_.lock(offsetToLock, sizeToLock, data, flags);
}

template <class Interface, class Desc>
HRESULT Buffer<Interface, Desc>::Unlock() {
    LAYER_ENTRY("Unlock", "%s", "");
    // Lock touches only the CPU copy and needs no context; Unlock may upload, so the context must
    // be current first.
    this->device().makeCurrent();
    return storage_.unlock();
}

template <class Interface, class Desc>
HRESULT Buffer<Interface, Desc>::GetDesc(Desc* desc) {
    LAYER_ENTRY("GetDesc", "%s", layer::pointerText(desc));
    if (desc == nullptr) return D3DERR_INVALIDCALL;
    *desc = desc_;
    return D3D_OK;
}

template class Buffer<IDirect3DVertexBuffer9, D3DVERTEXBUFFER_DESC>;
template class Buffer<IDirect3DIndexBuffer9, D3DINDEXBUFFER_DESC>;

}  // namespace d3d9gl
