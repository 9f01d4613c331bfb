/*
 * Converts a container of XPM pictures into one block of decoded pixels, and reads pictures back
 * from such a block without copying their pixels. The block holds a header, a table of picture
 * offsets and then the pictures. WriteDecodedPictures and ReadDecodedPicture must agree on this
 * layout byte for byte, so a change to one needs the same change in the other.
 */
#include "image/decoded_pictures.h"

#include "image/image_container.h"
#include "image/little_endian.h"
#include "platform/errors.h"

namespace image {

namespace {

constexpr size_t HeaderSize = 14;
constexpr size_t PictureFieldsSize = 12;

// Bytes that the storage only reads: see StorageBytes.
StorageBytes CarriedBytes(std::span<uint8_t const> pictures, size_t at)
{
    // The const_cast only fits the pointer type. With owned false the bytes are not freed, so the
    // block must outlive each storage that points into it.
    return StorageBytes(const_cast<uint8_t*>(pictures.data() + at), FreeStorageBytes { false });
}

}

std::string WriteDecodedPictures(std::span<uint8_t const> container)
{
    ImageContainer const c = ReadImageContainer(container);
    std::string out = "dp";
    AppendU32(out, uint32_t(c.texts.size())); // number of pictures
    AppendU32(out, c.width);                  // the list's width
    AppendU32(out, c.height);                 // the list's height
    size_t const offsets = out.size();
    out.append(4 * c.texts.size(), '\0'); // where each picture starts, filled in below
    for (size_t i = 0; i < c.texts.size(); ++i) {
        // Pads to the next multiple of 16: a single picture follows 14 + 4 = 18 bytes, so 14 zeros
        // move it to 32. The outer remainder adds nothing when the size already fits.
        out.append((16 - out.size() % 16) % 16, '\0');
        uint32_t const at = uint32_t(out.size());
        // Low byte first, the order in which the offset is read back.
        for (int b = 0; b < 4; ++b)
            out[offsets + 4 * i + size_t(b)] = char(at >> (8 * b));
        DecodedImage const image = DecodeXpm(c.texts[i]);
        PixelStorage const& s = *image.storage;
        AppendU32(out, uint32_t(s.width));         // width
        AppendU32(out, uint32_t(s.height));        // height
        AppendU32(out, image.transparent ? 1 : 0); // transparent
        out.append(reinterpret_cast<char const*>(s.bytes.get()), s.size());
        if (!image.transparent)
            continue;
        out.append(reinterpret_cast<char const*>(s.mask.get()), s.size());
        for (OpaqueSpan const& span : s.opaque) {
            AppendU16(out, span.begin);
            AppendU16(out, span.end);
        }
    }
    return out;
}

DecodedPicturesHeader ReadDecodedPicturesHeader(std::span<uint8_t const> pictures)
{
    if (pictures.size() < HeaderSize || pictures[0] != 'd' || pictures[1] != 'p')
        throw platform::Exception("Invalid decoded pictures: no \"dp\" header");
    return { ReadU32(pictures, 2), ReadU32(pictures, 6), ReadU32(pictures, 10) };
}

DecodedImage ReadDecodedPicture(std::span<uint8_t const> pictures, size_t number)
{
    // The number is not checked here: it must be below the header's count of pictures.
    size_t const at = ReadU32(pictures, HeaderSize + 4 * number);
    auto storage = std::make_shared<PixelStorage>();
    storage->width = int(ReadU32(pictures, at));
    storage->height = int(ReadU32(pictures, at + 4));
    bool const transparent = ReadU32(pictures, at + 8) != 0;
    storage->stride = PixelStorage::StrideFor(storage->width);
    size_t const rows = at + PictureFieldsSize;
    storage->bytes = CarriedBytes(pictures, rows);
    if (transparent) {
        storage->mask = CarriedBytes(pictures, rows + storage->size());
        // The spans follow the pixels and an equally large mask. A picture 5 wide and 2 high has
        // 32 bytes of each, so its spans start at rows + 64, four bytes per row.
        size_t const spans = rows + 2 * storage->size();
        storage->opaque.resize(size_t(storage->height));
        for (size_t y = 0; y < storage->opaque.size(); ++y)
            storage->opaque[y] = { ReadU16(pictures, spans + 4 * y), ReadU16(pictures, spans + 4 * y + 2) };
    }
    return { std::move(storage), transparent };
}

}
