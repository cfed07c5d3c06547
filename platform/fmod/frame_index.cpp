#include "frame_index.h"

#include "file_window.h"

namespace layer::music {
namespace {

// A frame header's fields that stay the same from frame to frame: sync, version, layer, sample rate.
constexpr std::uint32_t kSteadyFields = 0xFFFE0C00u;

struct FrameHeader {
    std::uint32_t steady;  // the header's kSteadyFields bits
    std::uint32_t bytes;   // the whole frame, header included
};

// Kilobits per second by [MPEG-1 or not][layer - 1][bit-rate index]; 0 marks the free format.
constexpr std::uint16_t kKbps[2][3][15] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
};
constexpr std::uint32_t kMpeg1Rates[3] = {44100, 48000, 32000};

bool parseHeader(const std::uint8_t* p, FrameHeader* header) {
    const std::uint32_t h = std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
    const std::uint32_t version = (h >> 19) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5, 1: reserved
    const std::uint32_t layer = 4 - ((h >> 17) & 3);  // 4 stands for the reserved value
    const std::uint32_t rateIndex = (h >> 12) & 15, sampleRateIndex = (h >> 10) & 3;
    if ((h & 0xFFE00000u) != 0xFFE00000u || version == 1 || layer == 4 || rateIndex == 15 || sampleRateIndex == 3)
        return false;
    const bool mpeg1 = version == 3;
    const std::uint32_t bitRate = kKbps[mpeg1 ? 0 : 1][layer - 1][rateIndex] * 1000u;
    if (bitRate == 0) return false;
    const std::uint32_t sampleRate = kMpeg1Rates[sampleRateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    const std::uint32_t padding = (h >> 9) & 1;
    if (layer == 1) header->bytes = (12 * bitRate / sampleRate + padding) * 4;
    else header->bytes = (layer == 3 && !mpeg1 ? 72 : 144) * bitRate / sampleRate + padding;
    header->steady = h & kSteadyFields;
    return true;
}

class FrameSearch {
public:
    explicit FrameSearch(FileWindow& file) : file_(file), end_(file.fileBytes()) {}

    FrameIndex run() {
        std::uint64_t at = afterId3v2Tag();
        FrameHeader header{};
        bool inStep = false;  // `at` is where the last frame taken ends
        std::uint32_t steady = 0;
        while (at < end_) {
            if (!(inStep && frameAt(at, &header) && header.steady == steady)) {
                inStep = false;
                at = file_.find(at, 0xFF);
                if (at >= end_) break;
                if (!chainStartsAt(at, &header)) {
                    ++at;
                    continue;
                }
                inStep = true;
                steady = header.steady;
            }
            if (!take(at, header.bytes)) break;
            at += header.bytes;
        }
        return std::move(index_);
    }

private:
    // A valid header at `at` whose frame ends within the file.
    bool frameAt(std::uint64_t at, FrameHeader* header) {
        const std::uint8_t* bytes = file_.bytes(at, 4);
        return bytes && parseHeader(bytes, header) && header->bytes <= end_ - at;
    }

    // A frame at `at` that the two after it follow on, or that the file ends with.
    bool chainStartsAt(std::uint64_t at, FrameHeader* header) {
        if (!frameAt(at, header)) return false;
        std::uint64_t next = at + header->bytes;
        for (int i = 0; i < 2 && next < end_; ++i) {
            FrameHeader following{};
            if (!frameAt(next, &following) || following.steady != header->steady) return false;
            next += following.bytes;
        }
        return true;
    }

    bool take(std::uint64_t at, std::uint64_t bytes) {
        auto& runs = index_.runs;
        if (!runs.empty() && runs.back().fileOffset + runs.back().bytes == at) runs.back().bytes += bytes;
        else if (runs.size() < kMaxFrameRuns) runs.push_back({at, bytes});
        else return false;
        ++index_.frames;
        index_.bytes += bytes;
        return true;
    }

    // Where an ID3v2 tag at the start ends by its stated size (10-byte header, optional footer).
    std::uint64_t afterId3v2Tag() {
        const std::uint8_t* p = file_.bytes(0, 10);
        if (!p || p[0] != 'I' || p[1] != 'D' || p[2] != '3' || p[3] == 0xFF || p[4] == 0xFF) return 0;
        std::uint64_t size = 0;
        for (int i = 6; i < 10; ++i) {
            if (p[i] & 0x80) return 0;
            size = size << 7 | p[i];
        }
        const std::uint64_t end = 10 + size + ((p[5] & 0x10) ? 10 : 0);
        return end <= end_ ? end : 0;
    }

    FileWindow& file_;
    const std::uint64_t end_;
    FrameIndex index_;
};

}  // namespace

FrameIndex indexFrames(FileWindow& file) { return FrameSearch(file).run(); }

}  // namespace layer::music
