#include "engine/audio/audio_format.h"

#include <array>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine {

namespace {

uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
int64_t I64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return static_cast<int64_t>(v);
}

// Reads up to n bytes at offset; fewer at the end of the file.
std::vector<uint8_t> ReadAt(std::ifstream& f, uint64_t offset, size_t n) {
    std::vector<uint8_t> buf(n);
    f.clear();
    f.seekg(static_cast<std::streamoff>(offset));
    f.read(reinterpret_cast<char*>(buf.data()), static_cast<std::streamsize>(n));
    buf.resize(static_cast<size_t>(std::max<std::streamsize>(f.gcount(), 0)));
    return buf;
}

uint64_t FileSize(std::ifstream& f) {
    f.clear();
    f.seekg(0, std::ios::end);
    auto end = f.tellg();
    return end < 0 ? 0 : static_cast<uint64_t>(end);
}

// The CRC of Ogg pages: polynomial 0x04C11DB7, not reflected, starting at 0.
uint32_t OggCrc(uint32_t crc, const uint8_t* data, size_t n) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    for (size_t i = 0; i < n; ++i)
        crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFF];
    return crc;
}

constexpr size_t kPageHeader = 27;

// Length of the Ogg page starting at p (n bytes available), or 0 when it is not a whole, valid
// page.
size_t CheckedPage(const uint8_t* p, size_t n) {
    if (n < kPageHeader || std::memcmp(p, "OggS", 4) != 0 || p[4] != 0) return 0;
    size_t segments = p[26];
    if (n < kPageHeader + segments) return 0;
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i)
        body += p[kPageHeader + i];
    size_t len = kPageHeader + segments + body;
    if (n < len) return 0;
    // The CRC covers the page with its own CRC field taken as zero.
    const uint8_t zero[4] = {0, 0, 0, 0};
    uint32_t crc = OggCrc(0, p, 22);
    crc = OggCrc(crc, zero, 4);
    crc = OggCrc(crc, p + 26, len - 26);
    return crc == U32(p + 22) ? len : 0;
}

}  // namespace

std::optional<AudioInfo> ReadWavInfo(const std::string& file) {
    std::ifstream f(file, std::ios::binary);
    if (!f) return std::nullopt;
    const uint64_t size = FileSize(f);
    auto head = ReadAt(f, 0, 12);
    if (head.size() < 12 || std::memcmp(head.data(), "RIFF", 4) != 0 ||
        std::memcmp(head.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;

    AudioInfo info;
    int format = -1, blockAlign = 0;
    int64_t factFrames = -1;
    uint64_t pos = 12;
    while (pos + 8 <= size) {
        auto ch = ReadAt(f, pos, 8);
        if (ch.size() < 8) break;
        uint64_t len = U32(ch.data() + 4);
        uint64_t body = pos + 8;
        if (std::memcmp(ch.data(), "fmt ", 4) == 0) {
            if (len < 16) return std::nullopt;
            auto fmt = ReadAt(f, body, 16);
            if (fmt.size() < 16) return std::nullopt;
            format = U16(fmt.data());
            info.channels = U16(fmt.data() + 2);
            info.sampleRate = static_cast<int>(U32(fmt.data() + 4));
            blockAlign = U16(fmt.data() + 12);
        } else if (std::memcmp(ch.data(), "fact", 4) == 0 && len >= 4) {
            auto fact = ReadAt(f, body, 4);
            if (fact.size() == 4) factFrames = U32(fact.data());
        } else if (std::memcmp(ch.data(), "data", 4) == 0) {
            if (format < 0 || info.channels <= 0 || info.sampleRate <= 0 || blockAlign <= 0)
                return std::nullopt;
            // Writers that could not seek back leave the size open; the file's end decides.
            uint64_t avail = size - body;
            if (len > avail) len = avail;
            const bool plain = format == 1 || format == 3 || format == 0xFFFE;
            if (plain) {
                info.frames = static_cast<int64_t>(len / static_cast<uint64_t>(blockAlign));
            } else if (factFrames >= 0) {
                info.frames = factFrames;
            } else {
                return std::nullopt;
            }
            return info;
        }
        pos = body + len + (len & 1);  // chunks are padded to even sizes
    }
    return std::nullopt;
}

std::optional<AudioInfo> ReadOggInfo(const std::string& file) {
    std::ifstream f(file, std::ios::binary);
    if (!f) return std::nullopt;
    const uint64_t size = FileSize(f);
    // The identification header is the whole first packet on the first page.
    constexpr size_t kMaxPage = kPageHeader + 255 + 255 * 255;
    auto first = ReadAt(f, 0, kMaxPage);
    size_t firstLen = CheckedPage(first.data(), first.size());
    if (firstLen == 0 || !(first[5] & 0x02)) return std::nullopt;  // beginning of stream
    const uint32_t serial = U32(first.data() + 14);
    const uint8_t* packet = first.data() + kPageHeader + first[26];
    size_t packetLen = firstLen - kPageHeader - first[26];
    if (packetLen < 30 || packet[0] != 1 || std::memcmp(packet + 1, "vorbis", 6) != 0)
        return std::nullopt;
    AudioInfo info;
    info.channels = packet[11];
    info.sampleRate = static_cast<int>(U32(packet + 12));
    if (info.channels <= 0 || info.sampleRate <= 0) return std::nullopt;

    // The last page of the stream carries the total number of frames as its granule position.
    uint64_t tailStart = size > 2 * kMaxPage ? size - 2 * kMaxPage : 0;
    auto tail = ReadAt(f, tailStart, static_cast<size_t>(size - tailStart));
    for (size_t i = tail.size() >= kPageHeader ? tail.size() - kPageHeader + 1 : 0; i-- > 0;) {
        if (tail[i] != 'O') continue;
        size_t len = CheckedPage(tail.data() + i, tail.size() - i);
        if (len == 0 || U32(tail.data() + i + 14) != serial) continue;
        int64_t granule = I64(tail.data() + i + 6);
        if (granule < 0) continue;                    // no packet ends on this page
        if (tailStart + i == 0) return std::nullopt;  // headers only, no sound
        info.frames = granule;
        return info;
    }
    return std::nullopt;
}

std::optional<AudioInfo> ReadAudioInfo(const std::string& file) {
    std::ifstream f(file, std::ios::binary);
    if (!f) return std::nullopt;
    auto magic = ReadAt(f, 0, 4);
    if (magic.size() == 4 && std::memcmp(magic.data(), "OggS", 4) == 0) return ReadOggInfo(file);
    if (magic.size() == 4 && std::memcmp(magic.data(), "RIFF", 4) == 0) return ReadWavInfo(file);
    return std::nullopt;
}

}  // namespace engine
