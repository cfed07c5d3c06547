/*
 * Works on 8-bit Image buffers of 1 or 4 channels: bilinear resizing through per-axis taps,
 * box-filter halving for mip chains, conversion between grey and RGBA, and packing into D3D texel
 * layouts. resized builds the row taps once and, unless the width already matches, scales each
 * source row it needs to floats once, keeping two such rows so neighbouring output rows reuse
 * them. forEachMipLevel hands each halving to a callback in order, holding only the current level.
 */
#include "image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace d3dx {

namespace {

// Where a destination texel reads along one axis: two source texels and the second's weight.
struct Tap {
    int low;
    int high;
    float weight;
};

std::vector<Tap> tapsFor(int destinationSize, int sourceSize) {
    std::vector<Tap> taps(static_cast<size_t>(destinationSize));
    for (int i = 0; i < destinationSize; ++i) {
        // Maps the destination centre back into source coordinates: shrinking 4 to 2, i = 0 gives
        // 0.5, so low 0, high 1, weight 0.5; enlarging 2 to 4, i = 0 gives -0.25, clamped to 0
        // with weight 0.
        const float s = (i + 0.5f) * float(sourceSize) / float(destinationSize) - 0.5f;
        const float clamped = std::clamp(s, 0.0f, float(sourceSize - 1));
        const int low = std::min(int(clamped), sourceSize - 1);
        // At the last source texel high equals low, so the tap never reads past the row.
        taps[size_t(i)] = Tap{low, std::min(low + 1, sourceSize - 1), clamped - float(low)};
    }
    return taps;
}

// One source row scaled to the destination width, channel values as floats.
void scaleRow(const uint8_t* row, int channels, const std::vector<Tap>& columns, float* out) {
    for (const Tap& tap : columns) {
        const uint8_t* low = row + size_t(tap.low) * channels;
        const uint8_t* high = row + size_t(tap.high) * channels;
        for (int c = 0; c < channels; ++c) *out++ = float(low[c]) + (float(high[c]) - float(low[c])) * tap.weight;
    }
}

// One destination row between two rows of the source's width, rounded half up.
template <typename Value>
void blendRows(const Value* top, const Value* bottom, float weight, uint8_t* out, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        const float value = float(top[i]) + (float(bottom[i]) - float(top[i])) * weight;
        out[i] = uint8_t(int(double(value) + 0.5));  // lround, as the value is never negative
    }
}

}  // namespace

UINT roundUpToPowerOfTwo(UINT value) {
    UINT result = 1;
    while (result < value && result < 0x80000000u) result <<= 1;
    return result;
}

Image resized(Image image, int width, int height) {
    if (image.width == width && image.height == height) return image;
    const int channels = image.channels;
    const size_t sourcePitch = size_t(image.width) * channels;
    const size_t rowLength = size_t(width) * channels;
    const std::vector<Tap> rows = tapsFor(height, image.height);
    Image out{width, height, channels, std::vector<uint8_t>(rowLength * size_t(height))};
    if (width == image.width) {  // each column tap would read one texel at weight 0: rows blend as they are
        for (int y = 0; y < height; ++y) {
            const Tap& tap = rows[size_t(y)];
            blendRows(&image.pixels[size_t(tap.low) * sourcePitch], &image.pixels[size_t(tap.high) * sourcePitch],
                      tap.weight, &out.pixels[size_t(y) * rowLength], rowLength);
        }
        return out;
    }
    const std::vector<Tap> columns = tapsFor(width, image.width);
    // The two source rows a destination row blends, scaled; rows y and y + 1 use different slots.
    std::vector<float> scaled[2] = {std::vector<float>(rowLength), std::vector<float>(rowLength)};
    // -1 marks a slot that holds no row yet, as row indices are never negative.
    int scaledRow[2] = {-1, -1};
    auto scaledSourceRow = [&](int y) {
        // Even rows use slot 0 and odd rows slot 1; as y rises, tap.low and tap.high never
        // decrease, so a row is rescaled only when a later row of the same parity has taken its
        // slot.
        const int slot = y & 1;
        if (scaledRow[slot] != y) {
            scaleRow(&image.pixels[size_t(y) * sourcePitch], channels, columns, scaled[slot].data());
            scaledRow[slot] = y;
        }
        return scaled[slot].data();
    };
    for (int y = 0; y < height; ++y) {
        const Tap& tap = rows[size_t(y)];
        const float* top = scaledSourceRow(tap.low);
        const float* bottom = scaledSourceRow(tap.high);
        blendRows(top, bottom, tap.weight, &out.pixels[size_t(y) * rowLength], rowLength);
    }
    return out;
}

Image halved(const Image& image) {
    const int width = std::max(1, image.width / 2);
    const int height = std::max(1, image.height / 2);
    const int channels = image.channels;
    Image out{width, height, channels, std::vector<uint8_t>(size_t(width) * height * channels)};
    // A side of 1 reads its one texel twice, which leaves the rounded mean unchanged.
    const size_t nextColumn = image.width > 1 ? size_t(channels) : 0;
    const size_t nextRow = image.height > 1 ? size_t(image.width) * channels : 0;
    const size_t stepX = image.width > 1 ? 2 : 1;
    const size_t stepY = image.height > 1 ? 2 : 1;
    uint8_t* destination = out.pixels.data();
    for (int y = 0; y < height; ++y) {
        // An odd side drops its last column or row: width 5 halves to 2, which reads columns 0 to
        // 3.
        const uint8_t* row = &image.pixels[size_t(y) * stepY * image.width * channels];
        for (int x = 0; x < width; ++x) {
            const uint8_t* block = row + size_t(x) * stepX * channels;
            for (int c = 0; c < channels; ++c) {
                // (sum + 2) / 4 rounds half up: texels 1, 1, 2, 2 sum to 6, giving 8 / 4 = 2.
                const int sum = block[c] + block[c + nextColumn] + block[c + nextRow] + block[c + nextRow + nextColumn];
                *destination++ = uint8_t((sum + 2) / 4);
            }
        }
    }
    return out;
}

Image withChannels(Image image, int channels) {
    if (image.channels == channels) return image;
    Image out{image.width, image.height, channels, {}};
    const size_t count = size_t(image.width) * image.height;
    out.pixels.resize(count * channels);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = &image.pixels[i * image.channels];
        // Only 1 and 4 channels are produced: to 1, p[0..2] are read as R, G, B with BT.601 luma
        // weights (pure red 255 gives 76); to 4, the source's one channel is taken as grey.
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

bool forEachMipLevel(Image level0, UINT count, const std::function<bool(const Image& level, UINT index)>& take) {
    Image level = std::move(level0);
    for (UINT i = 0; i < count; ++i) {
        // Level 0 is passed as given and each later level halves the one before, so 5 × 3 gives 5
        // × 3, 2 × 1, 1 × 1.
        if (i > 0) level = halved(level);
        if (!take(level, i)) return false;
    }
    return true;
}

void packTexels(const Image& image, D3DFORMAT format, uint8_t* destination, int pitch) {
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* source = &image.pixels[size_t(y) * image.width * image.channels];
        // pitch is the destination's row stride in bytes and may exceed the packed row.
        uint8_t* row = destination + size_t(y) * pitch;
        if (format == D3DFMT_L8) {
            // Copies one byte per texel, so the image is expected to have 1 channel for L8.
            std::memcpy(row, source, image.width);
            continue;
        }
        for (int x = 0; x < image.width; ++x) {
            // Swaps R and B: RGBA 10, 20, 30, 40 packs as 30, 20, 10, 40, or 30, 20, 10, 255 for
            // X8R8G8B8.
            const uint8_t* rgba = source + 4 * x;
            row[4 * x + 0] = rgba[2];
            row[4 * x + 1] = rgba[1];
            row[4 * x + 2] = rgba[0];
            row[4 * x + 3] = format == D3DFMT_X8R8G8B8 ? 255 : rgba[3];
        }
    }
}

}  // namespace d3dx
