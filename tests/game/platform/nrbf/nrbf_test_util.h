#pragma once
// Helpers for the save-file tests: a byte builder for hand-made streams and a round trip.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/nrbf/reader.h"
#include "platform/nrbf/writer.h"

namespace nrbf_test {

inline constexpr const char* kLib =
    "Railwright, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// Little-endian stream builder; each call appends one field.
struct Bytes {
    std::vector<uint8_t> b;
    Bytes& U8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    Bytes& I32(int32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Bytes& Raw(std::initializer_list<uint8_t> v) {
        b.insert(b.end(), v);
        return *this;
    }
    // Length-prefixed string.
    Bytes& Str(const std::string& s) {
        uint32_t len = static_cast<uint32_t>(s.size());
        do {
            uint8_t byte = len & 0x7F;
            len >>= 7;
            if (len) byte |= 0x80;
            b.push_back(byte);
        } while (len);
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& Header(int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    Bytes& Library(int32_t id, const std::string& name = kLib) { return U8(12).I32(id).Str(name); }
    Bytes& String(int32_t id, const std::string& s) { return U8(6).I32(id).Str(s); }
    Bytes& End() { return U8(11); }
};

// Writes and reads back, failing the test on either error.
inline nrbf::Document RoundTrip(const nrbf::Document& doc) {
    auto bytes = nrbf::Write(doc);
    EXPECT_TRUE(bytes.ok()) << bytes.error();
    if (!bytes) return {};
    auto back = nrbf::Read(*bytes);
    EXPECT_TRUE(back.ok()) << back.error();
    return back ? std::move(*back) : nrbf::Document{};
}

// Equal values, floats by their bits so NaN payloads and -0 count.
inline bool SameBits(const nrbf::Value& a, const nrbf::Value& b) {
    if (auto* f = a.Get<float>(); f && b.Get<float>()) {
        return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(*b.Get<float>());
    }
    if (auto* d = a.Get<double>(); d && b.Get<double>()) {
        return std::bit_cast<uint64_t>(*d) == std::bit_cast<uint64_t>(*b.Get<double>());
    }
    return a == b;
}

}  // namespace nrbf_test
