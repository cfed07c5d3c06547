// Vertex and index buffers: a CPU copy that locks hand out, uploaded to a GL buffer on Unlock.
#pragma once

#include "device_child.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace d3d9gl {

// Non-copyable because the destructor deletes the one GL buffer name it owns.
class BufferStorage {
public:
    explicit BufferStorage(UINT size);
    ~BufferStorage();
    BufferStorage(const BufferStorage&) = delete;
    BufferStorage& operator=(const BufferStorage&) = delete;

    HRESULT lock(UINT offset, UINT size, void** data, DWORD flags);
    HRESULT unlock();
    GLuint glName() const { return name_; }
    UINT size() const { return UINT(cpu_.size()); }

private:
    GLuint name_ = 0;
    std::vector<uint8_t> cpu_;
    // Count of open locks; lock increments it and unlock refuses to go below zero.
    int locks_ = 0;
    // Set by any DISCARD lock; the upload then replaces the whole GL store instead of only the
    // written range.
    bool discard_ = false;
    bool dirty_ = false;
    // Half-open byte range [dirtyBegin_, dirtyEnd_) written since the last upload; meaningful only
    // while dirty_ is set.
    UINT dirtyBegin_ = 0;
    UINT dirtyEnd_ = 0;
};

// One implementation for both kinds; Desc is the kind's description (its Size is the length).
template <class Interface, class Desc>
class Buffer : public DeviceChild<Interface> {
public:
    Buffer(Device& device, const Desc& desc);

    D3DRESOURCETYPE GetType() override;
    HRESULT Lock(UINT offsetToLock, UINT sizeToLock, void** data, DWORD flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(Desc* desc) override;

    GLuint glName() const { return storage_.glName(); }
    const Desc& desc() const { return desc_; }

protected:
    // Protected: a child is deleted only through DeviceChild::destroy, never directly.
    ~Buffer() override;

private:
    BufferStorage storage_;
    Desc desc_;
};

class VertexBuffer final : public Buffer<IDirect3DVertexBuffer9, D3DVERTEXBUFFER_DESC> {
public:
    // length becomes the description's Size, which sizes both the CPU copy and the GL store.
    VertexBuffer(Device& device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
        : Buffer(device, {D3DFMT_UNKNOWN, D3DRTYPE_VERTEXBUFFER, usage, pool, length, fvf}) {}

private:
    ~VertexBuffer() override = default;
};

class IndexBuffer final : public Buffer<IDirect3DIndexBuffer9, D3DINDEXBUFFER_DESC> {
public:
    IndexBuffer(Device& device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool)
        : Buffer(device, {format, D3DRTYPE_INDEXBUFFER, usage, pool, length}) {}

    // D3DFMT_INDEX32 gives 4 bytes per index; D3DFMT_INDEX16 and any other format give 2.
    UINT indexSize() const { return desc().Format == D3DFMT_INDEX32 ? 4 : 2; }

private:
    ~IndexBuffer() override = default;
};

}  // namespace d3d9gl
