#include "image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace d3dx {

UINT roundUpToPowerOfTwo(UINT value) {
    UINT result = 1;
    while (result < value && result < 0x80000000u) result <<= 1;
    return result;
}

UINT fullMipCount(UINT width, UINT height) {
    UINT levels = 1;
    for (UINT size = std::max(width, height); size > 1; size >>= 1) ++levels;
    return levels;
}

Image resized(const Image& image, int width, int height) {
    if (image.width == width && image.height == height) return image;
    Image out{width, height, image.channels, std::vector<uint8_t>(size_t(width) * height * image.channels)};
    auto sourceCoordinate = [](int destination, int destinationSize, int sourceSize, int* low, float* weight) {
        const float s = (destination + 0.5f) * float(sourceSize) / float(destinationSize) - 0.5f;
        const float clamped = std::clamp(s, 0.0f, float(sourceSize - 1));
        *low = std::min(int(clamped), sourceSize - 1);
        *weight = clamped - float(*low);
    };
    for (int y = 0; y < height; ++y) {
        int y0;
        float fy;
        sourceCoordinate(y, height, image.height, &y0, &fy);
        const int y1 = std::min(y0 + 1, image.height - 1);
        for (int x = 0; x < width; ++x) {
            int x0;
            float fx;
            sourceCoordinate(x, width, image.width, &x0, &fx);
            const int x1 = std::min(x0 + 1, image.width - 1);
            for (int c = 0; c < image.channels; ++c) {
                auto at = [&](int px, int py) { return float(image.pixels[(size_t(py) * image.width + px) * image.channels + c]); };
                const float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * fx;
                const float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * fx;
                const float value = top + (bottom - top) * fy;
                out.pixels[(size_t(y) * width + x) * image.channels + c] = uint8_t(std::lround(value));
            }
        }
    }
    return out;
}

Image halved(const Image& image) {
    const int width = std::max(1, image.width / 2);
    const int height = std::max(1, image.height / 2);
    Image out{width, height, image.channels, std::vector<uint8_t>(size_t(width) * height * image.channels)};
    const int stepX = image.width > 1 ? 2 : 1;
    const int stepY = image.height > 1 ? 2 : 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < image.channels; ++c) {
                int sum = 0;
                for (int dy = 0; dy < stepY; ++dy)
                    for (int dx = 0; dx < stepX; ++dx)
                        sum += image.pixels[(size_t(y * stepY + dy) * image.width + x * stepX + dx) * image.channels + c];
                const int count = stepX * stepY;
                out.pixels[(size_t(y) * width + x) * image.channels + c] = uint8_t((sum + count / 2) / count);
            }
        }
    }
    return out;
}

Image withChannels(const Image& image, int channels) {
    if (image.channels == channels) return image;
    Image out{image.width, image.height, channels, {}};
    const size_t count = size_t(image.width) * image.height;
    out.pixels.resize(count * channels);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = &image.pixels[i * image.channels];
        if (channels == 1) {
            out.pixels[i] = uint8_t(std::lround(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]));
        } else {
            uint8_t* q = &out.pixels[i * 4];
            q[0] = q[1] = q[2] = p[0];
            q[3] = 255;
        }
    }
    return out;
}

void packTexels(const Image& image, D3DFORMAT format, uint8_t* destination, int pitch) {
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* source = &image.pixels[size_t(y) * image.width * image.channels];
        uint8_t* row = destination + size_t(y) * pitch;
        if (format == D3DFMT_L8) {
            std::memcpy(row, source, image.width);
            continue;
        }
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* rgba = source + 4 * x;
            row[4 * x + 0] = rgba[2];
            row[4 * x + 1] = rgba[1];
            row[4 * x + 2] = rgba[0];
            row[4 * x + 3] = format == D3DFMT_X8R8G8B8 ? 255 : rgba[3];
        }
    }
}

}  // namespace d3dx
