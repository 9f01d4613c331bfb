/*
 * Finds one level's tile and sprite tables once, in the constructor; each lookup then follows a
 * single offset from a table to the data. The pointers handed out lead into the caller's bytes,
 * which must outlive this object and its results, as must the map and artwork held by reference.
 */
#include "render/reduced_artwork.h"

#include "image/little_endian.h"
#include "platform/errors.h"

ReducedArtwork::ReducedArtwork(std::span<uint8_t const> bytes, map::Map const& map, assets::Artwork const& artwork, int factor)
    : bytes_(bytes)
    , map_(map)
    , artwork_(artwork)
    , factor_(factor)
{
    if (bytes.size() < 4 || bytes[0] != 'r' || bytes[1] != 'l')
        throw platform::Exception("Reduced artwork: no header");
    size_t const levels = image::ReadU16(bytes, 2);
    for (size_t i = 0; i < levels; ++i) {
        // Level entries take 12 bytes after the 4-byte header, so the third starts at 28.
        size_t const at = 4 + i * 12;
        if (at + 12 > bytes.size())
            break;
        if (int(image::ReadU32(bytes, at)) == factor) {
            tiles_ = image::ReadU32(bytes, at + 4);
            sprites_ = image::ReadU32(bytes, at + 8);
            return;
        }
    }
    throw platform::Exception("Reduced artwork: no level of factor " + std::to_string(factor));
}

uint8_t const* ReducedArtwork::Tile(int32_t rotation, int32_t terrain) const
{
    uint32_t const at = image::ReadU32(bytes_, tiles_ + ReducedTileIndex(rotation, terrain) * 4);
    if (at == 0) {
        // Called only for its exception; the throw below covers the case where it returns
        // normally.
        artwork_.TileSet(rotation).Entry(terrain); // raises its error
        throw platform::Exception("Reduced artwork: no tile " + std::to_string(terrain));
    }
    return bytes_.data() + at;
}

ReducedSprite ReducedArtwork::Sprite(int32_t object_id) const
{
    // The mask keeps the index within the table's 256 entries.
    uint32_t const at = image::ReadU32(bytes_, sprites_ + size_t(object_id & 255) * 4);
    if (at == 0) {
        artwork_.ilTrees.Entry(map_.ObjectSprites[object_id & 255].ImageIndex); // raises its error
        throw platform::Exception("Reduced artwork: no sprite for object " + std::to_string(object_id));
    }
    ReducedSprite s;
    s.left = int32_t(image::ReadU32(bytes_, at));
    s.top = int32_t(image::ReadU32(bytes_, at + 4));
    s.width = image::ReadU16(bytes_, at + 8);
    s.height = image::ReadU16(bytes_, at + 10);
    // The squares follow 12 bytes of position and size.
    s.squares = bytes_.data() + at + 12;
    return s;
}
