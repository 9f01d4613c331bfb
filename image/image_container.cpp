/*
 * Reads and writes the container's bytes. Reading walks the records with one running offset and
 * hands out views, so the input bytes must outlive the result; writing lays down the same fields
 * in the same order.
 */
#include "image/image_container.h"

#include "image/little_endian.h"
#include "platform/errors.h"

namespace image {

ImageContainer ReadImageContainer(std::span<uint8_t const> bytes)
{
    // The two letters and three 4-byte integers make 14 bytes; the length is tested first, so the
    // reads below stay inside.
    if (bytes.size() < 14 || bytes[0] != 'l' || bytes[1] != 'i')
        throw platform::Exception("Invalid image container: no \"li\" header");
    ImageContainer c;
    uint32_t const count = ReadU32(bytes, 2); // number of image records
    c.width = ReadU32(bytes, 6);              // the list's width in pixels
    c.height = ReadU32(bytes, 10);            // the list's height in pixels
    size_t at = 14;
    for (uint32_t i = 0; i < count; ++i) {
        if (bytes.size() - at < 4)
            throw platform::Exception("Invalid image container: record " + std::to_string(i) + " is cut short");
        uint32_t const n = ReadU32(bytes, at); // size of the image text
        at += 4;
        // The size is compared with the bytes left, which cannot wrap: 20 bytes with n = 3 at
        // offset 14 leave 2, so it raises.
        if (bytes.size() - at < n)
            throw platform::Exception("Invalid image container: record " + std::to_string(i) + " is cut short");
        c.texts.emplace_back(reinterpret_cast<char const*>(bytes.data()) + at, n);
        at += n;
    }
    return c;
}

std::string WriteImageContainer(uint32_t width, uint32_t height, std::span<std::string const> texts)
{
    std::string out = "li";
    AppendU32(out, uint32_t(texts.size()));
    AppendU32(out, width);
    AppendU32(out, height);
    for (auto const& t : texts) {
        AppendU32(out, uint32_t(t.size()));
        out += t;
    }
    return out;
}

}
