// Vertex and index buffers: a CPU copy that locks hand out, uploaded to a GL buffer on Unlock.
#pragma once

#include "device_child.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace d3d9gl {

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
    int locks_ = 0;
    bool discard_ = false;
    bool dirty_ = false;
    UINT dirtyBegin_ = 0;
    UINT dirtyEnd_ = 0;
};

class VertexBuffer final : public DeviceChild<IDirect3DVertexBuffer9> {
public:
    VertexBuffer(Device& device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);

    D3DRESOURCETYPE GetType() override;
    HRESULT Lock(UINT offsetToLock, UINT sizeToLock, void** data, DWORD flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;

    GLuint glName() const { return storage_.glName(); }

private:
    ~VertexBuffer() override = default;

    BufferStorage storage_;
    D3DVERTEXBUFFER_DESC desc_;
};

class IndexBuffer final : public DeviceChild<IDirect3DIndexBuffer9> {
public:
    IndexBuffer(Device& device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool);

    D3DRESOURCETYPE GetType() override;
    HRESULT Lock(UINT offsetToLock, UINT sizeToLock, void** data, DWORD flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override;

    GLuint glName() const { return storage_.glName(); }
    UINT indexSize() const { return desc_.Format == D3DFMT_INDEX32 ? 4 : 2; }

private:
    ~IndexBuffer() override = default;

    BufferStorage storage_;
    D3DINDEXBUFFER_DESC desc_;
};

}  // namespace d3d9gl
