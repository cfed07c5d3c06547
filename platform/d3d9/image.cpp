/*
 * Keeps each device image either as one level of a GL texture or, when the texture name is 0, as
 * plain system memory, and manages the CPU copy that locks hand out. Lock refreshes that copy from
 * the GPU only when it is stale, and unlock uploads it unless the lock was read-only. The flags
 * cpuCurrent_ and gpuZero_ record which copy is up to date, and write and gpuWritten keep them in
 * step. Every GPU-side change is reported to the owning texture through levelWritten.
 */
#include "image.h"

#include "texture.h"

#include <cstring>

namespace d3d9gl {

// A limit of 0 or less, including the 0 left when the query writes nothing, rejects every size.
bool withinTextureLimit(UINT width, UINT height) {
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    return limit > 0 && width <= UINT(limit) && height <= UINT(limit);
}

GLuint createGlTexture(const FormatInfo& format, UINT width, UINT height, UINT levels) {
    GLuint name = 0;
    glCreateTextures(GL_TEXTURE_2D, 1, &name);
    glTextureStorage2D(name, GLsizei(levels), format.internalFormat, GLsizei(width), GLsizei(height));
    GLint allocated = GL_FALSE;
    // The immutable-format flag is set only when the storage call succeeded, so GL_FALSE here
    // means the texture has no storage. The name is then deleted and 0 is returned.
    glGetTextureParameteriv(name, GL_TEXTURE_IMMUTABLE_FORMAT, &allocated);
    if (allocated == GL_FALSE) {
        glDeleteTextures(1, &name);
        return 0;
    }
    // Depth-stencil formats get neither a swizzle nor a clear. Other formats are cleared level by
    // level with null data, which fills them with zeros and so matches Image's initial gpuZero_.
    if (!format.depthStencil) {
        glTextureParameteriv(name, GL_TEXTURE_SWIZZLE_RGBA, format.swizzle.data());
        for (UINT level = 0; level < levels; ++level)
            glClearTexImage(name, GLint(level), format.uploadFormat, format.uploadType, nullptr);
    }
    return name;
}

Image::Image(const FormatInfo& format, UINT width, UINT height, GLuint texture, GLint level, Texture* container,
             bool keepLockCopy)
    : format_(format), width_(width), height_(height), texture_(texture), level_(level), container_(container),
      keepLockCopy_(keepLockCopy) {
    // The value-initialized array is zero-filled, and it is the only storage of a system-memory
    // image.
    if (texture_ == 0) cpu_.reset(new uint8_t[byteSize()]());
}

Image* Image::withOwnTexture(const FormatInfo& format, UINT width, UINT height) {
    const GLuint texture = createGlTexture(format, width, height, 1);
    if (texture == 0) return nullptr;
    Image* image = new Image(format, width, height, texture, 0, nullptr, false);
    // Set after construction so that only this image deletes its texture; a texture level leaves
    // that to its container.
    image->ownsTexture_ = true;
    return image;
}

Image::~Image() {
    if (ownsTexture_) glDeleteTextures(1, &texture_);
}

uint8_t* Image::lock(DWORD flags) {
    if (format_.depthStencil || locked_) return nullptr;
    // An image with a current copy, such as a kept copy, skips the read-back; system memory
    // already holds its only copy.
    if (texture_ != 0 && !cpuCurrent_) fillLockCopy(flags);
    locked_ = true;
    lockFlags_ = flags;
    return cpu_.get();
}

// What a lock hands out: nothing for a discarding lock, the creation zeros, or a read-back.
void Image::fillLockCopy(DWORD flags) {
    if (cpu_ == nullptr) cpu_.reset(new uint8_t[byteSize()]);
    if ((flags & D3DLOCK_DISCARD) != 0) return;
    // While the texture still holds its creation zeros, zeroing the copy avoids a GL read-back.
    if (gpuZero_)
        std::memset(cpu_.get(), 0, byteSize());
    else
        glGetTextureImage(texture_, level_, format_.uploadFormat, format_.uploadType, GLsizei(byteSize()),
                          cpu_.get());
    cpuCurrent_ = true;
}

void Image::unlock() {
    if (!locked_) return;
    locked_ = false;
    if (texture_ == 0) return;
    // Upload also marks the copy current.
    if ((lockFlags_ & D3DLOCK_READONLY) == 0) upload();
    // A freed copy is marked stale, so the next lock reads back from GL again.
    if (!keepLockCopy_) {
        cpu_.reset();
        cpuCurrent_ = false;
    }
}

void Image::gpuWritten() {
    cpuCurrent_ = false;
    gpuZero_ = false;
    if (container_ != nullptr) container_->levelWritten(level_);
}

void Image::read(uint8_t* out) const {
    if (texture_ == 0 || cpuCurrent_) {
        std::memcpy(out, cpu_.get(), byteSize());
        return;
    }
    glGetTextureImage(texture_, level_, format_.uploadFormat, format_.uploadType, GLsizei(byteSize()), out);
}

void Image::write(const uint8_t* data) {
    if (texture_ == 0) {
        std::memcpy(cpu_.get(), data, byteSize());
        return;
    }
    glTextureSubImage2D(texture_, level_, 0, 0, GLsizei(width_), GLsizei(height_), format_.uploadFormat,
                        format_.uploadType, data);
    gpuZero_ = false;
    // The copy is refreshed only if it exists and is kept; otherwise it is marked stale, because
    // it no longer matches the GPU.
    cpuCurrent_ = cpu_ != nullptr && keepLockCopy_;
    if (cpuCurrent_) std::memcpy(cpu_.get(), data, byteSize());
    if (container_ != nullptr) container_->levelWritten(level_);
}

void Image::upload() {
    glTextureSubImage2D(texture_, level_, 0, 0, GLsizei(width_), GLsizei(height_), format_.uploadFormat,
                        format_.uploadType, cpu_.get());
    gpuZero_ = false;
    cpuCurrent_ = true;
    if (container_ != nullptr) container_->levelWritten(level_);
}

}  // namespace d3d9gl
