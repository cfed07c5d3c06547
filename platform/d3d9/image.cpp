#include "image.h"

#include "texture.h"

#include <cstring>

namespace d3d9gl {

GLuint createGlTexture(const FormatInfo& format, UINT width, UINT height, UINT levels) {
    GLuint name = 0;
    glCreateTextures(GL_TEXTURE_2D, 1, &name);
    glTextureStorage2D(name, GLsizei(levels), format.internalFormat, GLsizei(width), GLsizei(height));
    if (!format.depthStencil) {
        glTextureParameteriv(name, GL_TEXTURE_SWIZZLE_RGBA, format.swizzle.data());
        for (UINT level = 0; level < levels; ++level)
            glClearTexImage(name, GLint(level), format.uploadFormat, format.uploadType, nullptr);
    }
    return name;
}

Image::Image(const FormatInfo& format, UINT width, UINT height, GLuint texture, GLint level, Texture* container)
    : format_(format), width_(width), height_(height), texture_(texture), level_(level), container_(container) {
    if (texture_ == 0) cpu_.assign(byteSize(), 0);
}

Image* Image::withOwnTexture(const FormatInfo& format, UINT width, UINT height) {
    Image* image = new Image(format, width, height, createGlTexture(format, width, height, 1), 0, nullptr);
    image->ownsTexture_ = true;
    return image;
}

Image::~Image() {
    if (ownsTexture_) glDeleteTextures(1, &texture_);
}

uint8_t* Image::lock(DWORD flags) {
    if (format_.depthStencil || locked_) return nullptr;
    if (texture_ != 0) {
        const bool firstLock = cpu_.empty();
        if (firstLock) cpu_.resize(byteSize());
        if ((firstLock || gpuNewer_) && (flags & D3DLOCK_DISCARD) == 0)
            glGetTextureImage(texture_, level_, format_.uploadFormat, format_.uploadType, GLsizei(byteSize()),
                              cpu_.data());
        gpuNewer_ = false;
    }
    locked_ = true;
    lockFlags_ = flags;
    return cpu_.data();
}

void Image::unlock() {
    if (!locked_) return;
    locked_ = false;
    if ((lockFlags_ & D3DLOCK_READONLY) == 0) upload();
}

void Image::gpuWritten() {
    gpuNewer_ = true;
    if (container_ != nullptr) container_->levelWritten(level_);
}

void Image::read(uint8_t* out) const {
    if (texture_ == 0) {
        std::memcpy(out, cpu_.data(), byteSize());
        return;
    }
    if (!gpuNewer_ && !cpu_.empty()) {
        std::memcpy(out, cpu_.data(), byteSize());
        return;
    }
    glGetTextureImage(texture_, level_, format_.uploadFormat, format_.uploadType, GLsizei(byteSize()), out);
}

void Image::write(const uint8_t* data) {
    if (texture_ == 0 || !cpu_.empty()) std::memcpy(cpu_.data(), data, byteSize());
    if (texture_ != 0) {
        glTextureSubImage2D(texture_, level_, 0, 0, GLsizei(width_), GLsizei(height_), format_.uploadFormat,
                            format_.uploadType, data);
        gpuNewer_ = false;
        if (container_ != nullptr) container_->levelWritten(level_);
    }
}

void Image::upload() {
    if (texture_ == 0) return;
    glTextureSubImage2D(texture_, level_, 0, 0, GLsizei(width_), GLsizei(height_), format_.uploadFormat,
                        format_.uploadType, cpu_.data());
    if (container_ != nullptr) container_->levelWritten(level_);
}

}  // namespace d3d9gl
