// PNG tiles written here rather than through libpng: a tile is a few
// hundred KiB of pixels, deflated in one call by ISA-L, and its few chunks
// are simple enough that libpng's setup would cost more than they do.
#include "image/png_deflate_level.h"
#include "image/tile_encoder.h"

#include "platform/errors.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <isa-l/igzip_lib.h>
#include <memory>
#include <new>
#include <span>
#include <zlib.h>

namespace image {

namespace {

uint8_t* PutBigEndian(uint8_t* out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        *out++ = uint8_t(v >> shift);
    return out;
}

// Appends a chunk: its length, type and data, and the checksum of type and
// data.
void PutChunk(std::vector<uint8_t>& out, char const (&type)[5], uint8_t const* data, size_t length)
{
    size_t const at = out.size();
    out.resize(at + 12 + length);
    uint8_t* p = PutBigEndian(out.data() + at, uint32_t(length));
    std::memcpy(p, type, 4);
    if (length > 0)
        std::memcpy(p + 4, data, length);
    uLong const crc = crc32(0, p, uInt(4 + length));
    PutBigEndian(p + 4 + length, uint32_t(crc));
}

// The image data, each row its filter byte (none) then red, green, blue and,
// for an edge tile, alpha; transparent pixels are all zero. Into a buffer
// kept by the thread: a tile's worth of memory touched afresh for every tile
// cost more in page faults than the copying.
std::span<uint8_t const> RawRows(TileView const& t, int channels)
{
    thread_local std::vector<uint8_t> raw;
    size_t const row_bytes = 1 + size_t(t.size) * size_t(channels);
    raw.resize(row_bytes * size_t(t.size));
    if (!t.Whole())
        std::fill(raw.begin(), raw.end(), uint8_t(0));
    for (int y = 0; y < t.height; ++y) {
        uint8_t const* in = t.Row(y);
        uint8_t* out = raw.data() + size_t(y) * row_bytes;
        *out++ = 0;
        if (channels == 3) {
            for (int x = 0; x < t.width; ++x, in += 3, out += 3) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            }
            continue;
        }
        for (int x = 0; x < t.width; ++x, in += 3, out += 4) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = 255;
        }
    }
    return raw;
}

// The raw rows as a zlib stream, in one call, appended to out. On the full
// example map, both layers, the PNG level took 0.3 to 0.5 s longer than
// ISA-L's level 1 and wrote 287 MB rather than 316 MB; level 0 was as fast
// as level 1 and wrote 361 MB.
void Deflate(std::span<uint8_t const> raw, std::vector<uint8_t>& out)
{
    thread_local std::unique_ptr<uint8_t[]> level_buffer = std::make_unique<uint8_t[]>(PngLevelBufferSize);
    size_t const at = out.size();
    out.resize(at + raw.size() + raw.size() / 16 + 1024);
    isal_zstream z {};
    isal_deflate_stateless_init(&z);
    z.level = PngDeflateLevel;
    z.level_buf = level_buffer.get();
    z.level_buf_size = PngLevelBufferSize;
    z.gzip_flag = IGZIP_ZLIB;
    z.end_of_stream = 1;
    z.next_in = const_cast<uint8_t*>(raw.data());
    z.avail_in = uint32_t(raw.size());
    z.next_out = out.data() + at;
    z.avail_out = uint32_t(out.size() - at);
    int const result = isal_deflate_stateless(&z);
    if (result == ISAL_INVALID_LEVEL_BUF || result == ISAL_INVALID_LEVEL)
        throw std::bad_alloc();
    if (result != COMP_OK)
        throw platform::Exception("PNG tile: the deflate step failed with error " + std::to_string(result));
    out.resize(at + z.total_out);
}

}

void EncodePngTile(TileView const& tile, std::vector<uint8_t>& out)
{
    int const channels = tile.Whole() ? 3 : 4;
    std::span<uint8_t const> const raw = RawRows(tile, channels);

    static constexpr std::array<uint8_t, 8> Signature { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    out.assign(Signature.begin(), Signature.end());
    // Its width and height, 8 bits a sample, RGB (2) or RGBA (6), deflate,
    // adaptive filters, no interlace.
    std::array<uint8_t, 13> header {};
    PutBigEndian(PutBigEndian(header.data(), uint32_t(tile.size)), uint32_t(tile.size));
    header[8] = 8;
    header[9] = uint8_t(channels == 3 ? 2 : 6);
    PutChunk(out, "IHDR", header.data(), header.size());
    // The image data deflated in place, where its chunk's data goes.
    size_t const chunk = out.size();
    out.resize(chunk + 8);
    Deflate(raw, out);
    size_t const length = out.size() - chunk - 8;
    PutBigEndian(out.data() + chunk, uint32_t(length));
    std::memcpy(out.data() + chunk + 4, "IDAT", 4);
    uLong const crc = crc32(0, out.data() + chunk + 4, uInt(4 + length));
    out.resize(out.size() + 4);
    PutBigEndian(out.data() + out.size() - 4, uint32_t(crc));
    PutChunk(out, "IEND", nullptr, 0);
}

}
