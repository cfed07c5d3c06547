// One 2D image of the device: a level of a GL texture, or plain system memory, with the
// CPU copy that locks hand out (Direct3D layout: packed rows, row 0 on top).
#pragma once

#include "formats.h"

#include <cstdint>
#include <vector>

namespace d3d9gl {

class Texture;

class Image {
public:
    // A level of `texture` (owned by its container), or system memory when texture is 0.
    Image(const FormatInfo& format, UINT width, UINT height, GLuint texture, GLint level, Texture* container);
    // An image with a GL texture of its own (back buffer, depth-stencil surfaces).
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
    uint8_t* lock(DWORD flags);
    void unlock();

    // The GPU copy changed (drawn into, cleared, filled, copied to, mips generated).
    void gpuWritten();
    // Reads the image into `out` (byteSize() bytes, Direct3D layout).
    void read(uint8_t* out) const;
    // Writes byteSize() bytes into the image.
    void write(const uint8_t* data);

private:
    void upload();

    const FormatInfo& format_;
    UINT width_;
    UINT height_;
    GLuint texture_;
    GLint level_;
    Texture* container_;
    bool ownsTexture_ = false;
    std::vector<uint8_t> cpu_;  // lock copy (the only copy for system memory)
    bool gpuNewer_ = false;
    bool locked_ = false;
    DWORD lockFlags_ = 0;
};

// A zero-filled GL texture with `levels` levels in the format (swizzles applied).
GLuint createGlTexture(const FormatInfo& format, UINT width, UINT height, UINT levels);

}  // namespace d3d9gl
