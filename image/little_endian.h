/*
 * Builds and splits integers byte by byte with shifts, so the result does not depend on the
 * machine's byte order or the offset's alignment.
 */
#pragma once
// Unsigned little-endian integers in the program's own binary formats.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace image {

// The caller makes sure that at + 1 lies within bytes.
inline uint16_t ReadU16(std::span<uint8_t const> bytes, size_t at)
{
    return uint16_t(bytes[at] | bytes[at + 1] << 8);
}

inline uint32_t ReadU32(std::span<uint8_t const> bytes, size_t at)
{
    // Each byte is widened before its shift, as 0x80 shifted by 24 would not fit an int.
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24;
}

inline void StoreU16(std::span<uint8_t> bytes, size_t at, uint16_t v)
{
    bytes[at] = uint8_t(v);
    bytes[at + 1] = uint8_t(v >> 8);
}

inline void StoreU32(std::span<uint8_t> bytes, size_t at, uint32_t v)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = uint8_t(v >> (8 * i));
}

inline void AppendU16(std::string& out, uint16_t v)
{
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}

// 0x01020304 is appended as 04 03 02 01.
inline void AppendU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}

}
