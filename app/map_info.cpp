/*
 * Builds the --info report for one map as JSON text. MapInfoJson makes one pass over the cells,
 * counting in two 256-entry tables how many use each terrain and object number, and then writes
 * the keys in a fixed order. Pair and Uses format the sizes and counts; the map's name is free
 * text, so it goes through JsonString, which asks Utf8Length what may be copied as it stands.
 */
#include "app/map_info.h"

#include "map/map_model.h"

#include <array>
#include <cstdio>

namespace {

constexpr int CellPixels = 40;
constexpr int NoObject = 255;

// Bytes that are not UTF-8 become U+FFFD: JSON is UTF-8, a file name need
// not be.
size_t Utf8Length(std::string const& text, size_t at)
{
    // Reading past the end gives 0, which is no continuation byte, so a sequence cut short by the
    // end of the text fails the loop below.
    auto const byte = [&](size_t i) { return i < text.size() ? uint8_t(text[i]) : 0; };
    uint8_t const lead = byte(at);
    // 0 marks a byte that starts no multi-byte sequence: 0x80 to 0xC1 are continuations or
    // overlong leads, and anything above 0xF4 would pass U+10FFFF.
    size_t const length = lead > 0xF4 ? 0 : lead >= 0xF0 ? 4
        : lead >= 0xE0                                   ? 3
        : lead >= 0xC2                                   ? 2
                                                         : 0;
    if (length == 0)
        return 0;
    for (size_t i = 1; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
    // Overlong forms and surrogates are not UTF-8 either.
    uint8_t const second = byte(at + 1);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

std::string JsonString(std::string const& text)
{
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        unsigned char const c = uint8_t(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else if (c >= 0x80) {
            size_t const length = Utf8Length(text, i);
            out += length == 0 ? "\\ufffd" : text.substr(i, length);
            i += length == 0 ? 1 : length;
            continue;
        } else {
            out += char(c);
        }
        ++i;
    }
    return out + "\"";
}

std::string Pair(char const* a, int x, char const* b, int y)
{
    return std::string("{\"") + a + "\": " + std::to_string(x) + ", \"" + b + "\": " + std::to_string(y) + "}";
}

// [{"KEY": n, "cells": count}, ...] for every n some cell uses, in order.
std::string Uses(char const* key, std::array<int, 256> const& counts)
{
    std::string out = "[";
    for (size_t n = 0; n < counts.size(); ++n) {
        if (counts[n] == 0)
            continue;
        out += (out.size() > 1 ? ",\n    " : "\n    ") + Pair(key, int(n), "cells", counts[n]);
    }
    return out + (out.size() > 1 ? "\n  ]" : "]");
}

}

std::string MapInfoJson(map::Map const& map, std::string const& name)
{
    std::array<int, 256> terrains {}, objects {};
    for (int y = 1; y <= map.MapHeight; ++y)
        for (int x = 1; x <= map.MapWidth; ++x) {
            TMapCell const& cell = map.Cells[x][y];
            // The mask keeps the index inside the 256 entries. Cells of the undrawn last column
            // and row are counted too.
            ++terrains[size_t(cell.Terrain & 0xFF)];
            if (cell.ObjectId != NoObject)
                ++objects[size_t(cell.ObjectId & 0xFF)];
        }
    // The last column and row are never drawn, and a region spans two of each.
    int const last_x = map.MapWidth - 2, last_y = map.MapHeight - 2;
    // A 10 x 8 map has last_x 8 and last_y 6, so its picture is 9 * 40 = 360 by 7 * 40 = 280
    // pixels. Below 3 cells either way, region and picture are both null.
    bool const drawable = last_x >= 1 && last_y >= 1;
    std::string out = "{\n";
    out += "  \"schema\": " + std::to_string(MapInfoSchema) + ",\n";
    out += "  \"map\": " + JsonString(name) + ",\n";
    out += "  \"cells\": " + Pair("width", map.MapWidth, "height", map.MapHeight) + ",\n";
    out += "  \"region\": " + (drawable ? "{\"x0\": 0, \"y0\": 0, \"x1\": " + std::to_string(last_x) + ", \"y1\": " + std::to_string(last_y) + "}" : std::string("null")) + ",\n";
    out += "  \"picture\": " + (drawable ? Pair("width", (last_x + 1) * CellPixels, "height", (last_y + 1) * CellPixels) : std::string("null")) + ",\n";
    out += "  \"terrains\": " + Uses("tile", terrains) + ",\n";
    out += "  \"objects\": " + Uses("object", objects) + "\n";
    return out + "}\n";
}
