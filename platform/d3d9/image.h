// One 2D image of the device: a level of a GL texture, or plain system memory, with the
// copy that locks hand out (Direct3D layout: packed rows, row 0 on top).
#pragma once

#include "formats.h"

#include <cstdint>
#include <memory>

namespace d3d9gl {

class Texture;

class Image {
public:
    // A level of `texture` (owned by its container), or system memory when texture is 0.
    // keepLockCopy: the lock copy outlives its upload, so later locks need no read-back
    // (managed and system-memory resources); otherwise it is freed at unlock.
    Image(const FormatInfo& format, UINT width, UINT height, GLuint texture, GLint level, Texture* container,
          bool keepLockCopy);
    // An image with a GL texture of its own (back buffer, depth-stencil surfaces); null when
    // GL gave the texture no storage.
    static Image* withOwnTexture(const FormatInfo& format, UINT width, UINT height);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    const FormatInfo& format() const { return format_; }
    UINT width() const { return width_; }
    UINT height() const { return height_; }
    UINT pitch() const { return width_ * format_.bytesPerPixel; }
    size_t byteSize() const { return size_t(pitch()) * height_; }
    GLuint texture() const { return texture_; }
    GLint level() const { return level_; }
    bool inSystemMemory() const { return texture_ == 0; }
    bool locked() const { return locked_; }

    // Start of the lock copy; null for depth-stencil images (not lockable) or when locked.
    // With D3DLOCK_DISCARD the contents are undefined unless the copy is already current.
    uint8_t* lock(DWORD flags);
    void unlock();

    // The GPU copy changed (drawn into, cleared, filled, copied to, mips generated).
    void gpuWritten();
    // Reads the image into `out` (byteSize() bytes, Direct3D layout).
    void read(uint8_t* out) const;
    // Writes byteSize() bytes into the image.
    void write(const uint8_t* data);

private:
    void fillLockCopy(DWORD flags);
    void upload();

    const FormatInfo& format_;
    UINT width_;
    UINT height_;
    GLuint texture_;
    GLint level_;
    Texture* container_;
    bool keepLockCopy_;
    bool ownsTexture_ = false;
    std::unique_ptr<uint8_t[]> cpu_;  // lock copy (the only copy for system memory)
    bool cpuCurrent_ = false;         // the lock copy holds what the GPU holds
    bool gpuZero_ = true;             // still the zeros it was created with
    bool locked_ = false;
    DWORD lockFlags_ = 0;
};

// True when GL can hold a texture of this size.
bool withinTextureLimit(UINT width, UINT height);
// A zero-filled GL texture with `levels` levels in the format (swizzles applied); 0 when GL
// gave it no storage.
GLuint createGlTexture(const FormatInfo& format, UINT width, UINT height, UINT levels);

}  // namespace d3d9gl
