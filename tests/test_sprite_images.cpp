// The sprite pictures as the program loads them, checked over all 259
// entries: sizes, masks, the special entries, the two text layouts, the
// shadow convention, and agreement with libXpm as an independent reader.
#include "assets/embedded_artwork.h"
#include "image/image_container.h"
#include "image/image_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <regex>
#include <string>
#include <vector>

// Last: the X headers define macros such as None that clash with other headers.
#include <X11/xpm.h>

namespace {

// Checks the embedded sprite container against fixed expectations. Two lazily filled statics, the
// raw container texts and the decoded image list, come from the same bytes and are shared by the
// tests, so the source text of an entry can be set against its decoded bitmap under one index.
// Parse splits a text into header numbers, colour table and pixel rows for the layout and libXpm
// tests. The size, special-entry and shadow tests work on the decoded bitmaps. The tests don't
// depend on each other's order, because whichever runs first fills the statics.
constexpr int Count = 259;

// Both ends are inclusive: { 41, 56, 24, 33 } stands for 16 entries, all 24 wide and 33 high.
struct SizeRange {
    int first, last, width, height;
};

// Width and height of every entry; runs of one size as a range.
// clang-format off
constexpr SizeRange Sizes[] = {
    { 0, 0, 10, 6 }, { 1, 1, 13, 10 }, { 2, 2, 18, 15 }, { 3, 3, 28, 18 }, { 4, 4, 22, 17 }, { 5, 5, 87, 81 },
    { 6, 6, 82, 73 }, { 7, 7, 68, 61 }, { 8, 8, 67, 48 }, { 9, 9, 77, 70 }, { 10, 10, 19, 53 }, { 11, 11, 13, 9 },
    { 12, 12, 16, 15 }, { 13, 13, 19, 14 }, { 14, 14, 50, 39 }, { 15, 15, 40, 28 }, { 16, 16, 32, 28 },
    { 17, 17, 14, 11 }, { 18, 18, 22, 15 }, { 19, 19, 30, 16 }, { 20, 20, 36, 14 }, { 21, 21, 51, 35 },
    { 22, 22, 44, 23 }, { 23, 23, 19, 53 }, { 24, 24, 12, 13 }, { 25, 25, 26, 17 }, { 26, 26, 37, 39 },
    { 27, 27, 101, 106 }, { 28, 29, 101, 107 }, { 30, 32, 101, 126 }, { 33, 33, 34, 31 }, { 34, 34, 40, 22 },
    { 35, 35, 44, 24 }, { 36, 36, 1, 1 }, { 37, 37, 15, 16 }, { 38, 38, 29, 11 }, { 39, 39, 51, 34 },
    { 40, 40, 37, 15 }, { 41, 56, 24, 33 }, { 57, 57, 20, 24 }, { 58, 58, 21, 24 }, { 59, 59, 20, 24 },
    { 60, 60, 20, 29 }, { 61, 61, 22, 29 }, { 62, 62, 20, 29 }, { 63, 65, 107, 95 }, { 66, 67, 37, 39 },
    { 68, 69, 31, 38 }, { 70, 70, 49, 130 }, { 71, 71, 49, 132 }, { 72, 72, 49, 131 }, { 73, 74, 79, 88 },
    { 75, 75, 80, 87 }, { 76, 76, 79, 88 }, { 77, 79, 42, 107 }, { 80, 82, 31, 81 }, { 83, 85, 85, 115 },
    { 86, 86, 101, 102 }, { 87, 87, 100, 102 }, { 88, 88, 100, 101 }, { 89, 91, 90, 87 }, { 92, 92, 84, 127 },
    { 93, 94, 85, 127 }, { 95, 95, 89, 94 }, { 96, 96, 80, 85 }, { 97, 97, 71, 72 }, { 98, 98, 66, 60 },
    { 99, 99, 66, 51 }, { 100, 100, 8, 12 }, { 101, 103, 84, 117 }, { 104, 105, 109, 131 }, { 106, 106, 110, 131 },
    { 107, 109, 73, 91 }, { 110, 111, 46, 62 }, { 112, 114, 73, 81 }, { 115, 117, 49, 54 }, { 118, 119, 73, 67 },
    { 120, 120, 73, 68 }, { 121, 123, 52, 47 }, { 124, 125, 55, 64 }, { 126, 126, 56, 64 }, { 127, 127, 75, 92 },
    { 128, 129, 74, 92 }, { 130, 131, 86, 74 }, { 132, 132, 86, 75 }, { 133, 133, 71, 90 }, { 134, 134, 72, 90 },
    { 135, 135, 72, 91 }, { 136, 136, 72, 90 }, { 137, 137, 21, 21 }, { 138, 138, 26, 24 }, { 139, 139, 38, 34 },
    { 140, 140, 39, 39 }, { 141, 141, 70, 88 }, { 142, 144, 70, 89 }, { 145, 145, 99, 79 }, { 146, 146, 93, 90 },
    { 147, 147, 66, 83 }, { 148, 148, 74, 92 }, { 149, 149, 48, 60 }, { 150, 150, 84, 85 }, { 151, 151, 84, 86 },
    { 152, 152, 84, 85 }, { 153, 153, 84, 84 }, { 154, 154, 122, 94 }, { 155, 156, 123, 94 }, { 157, 157, 121, 94 },
    { 158, 158, 67, 74 }, { 159, 159, 66, 74 }, { 160, 160, 66, 73 }, { 161, 161, 66, 74 }, { 162, 162, 66, 75 },
    { 163, 163, 66, 76 }, { 164, 164, 65, 75 }, { 165, 165, 66, 75 }, { 166, 166, 37, 51 }, { 167, 167, 41, 47 },
    { 168, 168, 24, 32 }, { 169, 169, 31, 42 }, { 170, 170, 51, 69 }, { 171, 171, 15, 13 }, { 172, 172, 70, 92 },
    { 173, 173, 72, 95 }, { 174, 174, 72, 90 }, { 175, 175, 70, 81 }, { 176, 176, 68, 69 }, { 177, 177, 65, 62 },
    { 178, 178, 103, 124 }, { 179, 179, 100, 120 }, { 180, 180, 97, 115 }, { 181, 181, 95, 107 },
    { 182, 182, 90, 95 }, { 183, 183, 85, 86 }, { 184, 184, 72, 89 }, { 185, 185, 70, 86 }, { 186, 186, 69, 77 },
    { 187, 187, 63, 68 }, { 188, 188, 58, 59 }, { 189, 189, 11, 10 }, { 190, 190, 9, 9 }, { 191, 191, 79, 117 },
    { 192, 192, 79, 118 }, { 193, 193, 78, 113 }, { 194, 194, 77, 101 }, { 195, 195, 74, 84 }, { 196, 196, 73, 70 },
    { 197, 197, 77, 85 }, { 198, 198, 102, 99 }, { 199, 199, 99, 98 }, { 200, 200, 91, 89 }, { 201, 201, 86, 84 },
    { 202, 202, 80, 77 }, { 203, 203, 53, 73 }, { 204, 204, 50, 121 }, { 205, 205, 48, 102 }, { 206, 206, 45, 78 },
    { 207, 207, 43, 56 }, { 208, 208, 42, 41 }, { 209, 209, 40, 36 }, { 210, 210, 39, 106 }, { 211, 211, 40, 100 },
    { 212, 212, 47, 90 }, { 213, 213, 58, 68 }, { 214, 214, 61, 40 }, { 215, 215, 60, 30 }, { 216, 216, 10, 11 },
    { 217, 219, 69, 91 }, { 220, 221, 28, 35 }, { 222, 222, 28, 36 }, { 223, 223, 83, 124 }, { 224, 224, 80, 125 },
    { 225, 225, 79, 116 }, { 226, 226, 77, 97 }, { 227, 227, 72, 76 }, { 228, 228, 70, 99 }, { 229, 229, 68, 100 },
    { 230, 230, 67, 93 }, { 231, 231, 64, 78 }, { 232, 232, 61, 61 }, { 233, 233, 21, 18 }, { 234, 234, 101, 104 },
    { 235, 235, 99, 102 }, { 236, 236, 95, 94 }, { 237, 237, 92, 84 }, { 238, 238, 87, 73 }, { 239, 239, 33, 29 },
    { 240, 240, 39, 35 }, { 241, 241, 43, 54 }, { 242, 242, 35, 49 }, { 243, 243, 39, 38 }, { 244, 244, 40, 46 },
    { 245, 245, 20, 29 }, { 246, 246, 22, 29 }, { 247, 248, 20, 29 }, { 249, 249, 25, 25 }, { 250, 250, 29, 18 },
    { 251, 255, 1, 1 }, { 256, 256, 40, 48 }, { 257, 257, 40, 39 }, { 258, 258, 40, 40 },
};
// clang-format on

image::ImageContainer const& Container()
{
    // Read on the first call and kept until the program ends, so the tests that loop over all
    // entries don't parse the container again for each one.
    static image::ImageContainer const c = image::ReadImageContainer(assets::ContainerBytes(assets::Container::Trees));
    return c;
}

// Returns a string of its own, which a caller may hand to code that wants a writable buffer
// without touching the shared container.
std::string Text(int index) { return std::string(Container().texts[size_t(index)]); }

image::TImageList const& Trees()
{
    // The lambda lets the list be built and loaded in one initialiser; it runs on the first call
    // only, and callers then get a const reference to the loaded list.
    static image::TImageList list = [] {
        image::TImageList l;
        l.LoadFromContainer(assets::ContainerBytes(assets::Container::Trees));
        return l;
    }();
    return list;
}

image::TBitmap Entry(int index)
{
    image::TBitmap b;
    Trees().GetBitmap(index, b);
    return b;
}

// Entries 256 to 258 have a variable name of their own, CRLF line ends and a tab after the key;
// the entries below 256 share one generic name and end lines with a bare LF.
bool IsNamedLayout(int index) { return index >= 256; }

// The colour table of a text as it is written: key and colour, in order.
struct TableEntry {
    std::string key, colour;
};

struct ParsedText {
    int width = 0, height = 0, ncolors = 0, cpp = 0;
    std::vector<TableEntry> table;
    std::vector<std::string> rows;
    std::vector<std::string> lines; // without their line ends
};

// Expects the header comment, the declaration and the values line first, then ncolors colour
// lines, then nothing but pixel rows. The caller says which layout to expect; it isn't detected. A
// text with fewer lines than that makes at() throw, which fails the test.
ParsedText Parse(std::string const& text, bool named)
{
    ParsedText p;
    std::string const end = named ? "\r\n" : "\n";
    for (size_t pos = 0; pos < text.size();) {
        size_t const next = text.find(end, pos);
        // If the last line has no line end, next is npos and the oversized length makes substr
        // stop at the end of the text; the step below then ends the loop.
        p.lines.push_back(text.substr(pos, next - pos));
        pos = next == std::string::npos ? text.size() : next + end.size();
    }
    std::sscanf(p.lines.at(2).c_str(), "\"%d %d %d %d\",", &p.width, &p.height, &p.ncolors, &p.cpp);
    // The named form takes exactly one key character, which may be a space, followed by a tab. The
    // other form takes one or more characters but no space or quote, so that the single space
    // before the c marks where the key ends.
    std::regex const colour(named ? "\"(.)\tc (None|#[0-9A-F]{6})\"," : "\"([^\" ]+) c (None|#[0-9A-F]{6})\",");
    for (int i = 0; i < p.ncolors; ++i) {
        std::smatch m;
        std::string const& line = p.lines.at(size_t(3 + i));
        EXPECT_TRUE(std::regex_match(line, m, colour)) << line;
        // After a failed match both groups are empty, so an empty entry is still stored and the
        // table keeps ncolors entries in file order.
        p.table.push_back({ m[1], m[2] });
    }
    // The closing brace shares a line with the last row, so no line after the colour table has to
    // be left out.
    for (size_t i = size_t(3 + p.ncolors); i < p.lines.size(); ++i) {
        std::string const& line = p.lines[i];
        // Searching from the right drops whatever follows the closing quote, be it a comma or the
        // brace. For "ab", the quote is at 3 and substr(1, 2) gives ab.
        size_t const close = line.rfind('"');
        p.rows.push_back(line.substr(1, close - 1));
    }
    return p;
}

}

TEST(SpriteImages, ContainerHoldsTwoHundredFiftyNineEntriesOfAListOf200)
{
    auto const bytes = assets::ContainerBytes(assets::Container::Trees);
    EXPECT_EQ(std::string(reinterpret_cast<char const*>(bytes.data()), 2), "li");
    EXPECT_EQ(Container().texts.size(), size_t(Count));
    // This is the size stated for the list as a whole. The pictures don't fill it: the widest in
    // Sizes is 123 and the tallest 132.
    EXPECT_EQ(Container().width, 200u);
    EXPECT_EQ(Container().height, 200u);
}

TEST(SpriteImages, EveryEntryHasItsOwnSizeAndAMaskExceptThirtySix)
{
    int covered = 0;
    for (SizeRange const& r : Sizes) {
        for (int i = r.first; i <= r.last; ++i, ++covered) {
            SCOPED_TRACE("entry " + std::to_string(i));
            image::TBitmap const b = Entry(i);
            EXPECT_EQ(b.Width(), r.width);
            EXPECT_EQ(b.Height(), r.height);
            // Entry 36 is the one picture without a None colour, so it alone has nothing to build
            // a mask from.
            EXPECT_EQ(b.HasMask(), i != 36);
            EXPECT_EQ(b.Transparent(), i != 36);
        }
    }
    // Guards the table itself: dropping a range from Sizes would leave entries unchecked without
    // any other failure, but the count would then fall short of 259.
    EXPECT_EQ(covered, Count);
}

TEST(SpriteImages, SpecialEntries)
{
    image::TBitmap const pixel = Entry(36);
    // The same colour as in the text below: hex 63, 57 and 37 are 99, 87 and 55.
    EXPECT_EQ(pixel.Pixel(0, 0), (image::Color { 99, 87, 55 }));
    EXPECT_NE(Text(36).find("\"# c #635737\""), std::string::npos) << Text(36);
    EXPECT_EQ(Text(36).find("None"), std::string::npos);

    for (int i = 251; i <= 255; ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        EXPECT_EQ(Text(i), Text(255));
        image::TBitmap const b = Entry(i);
        EXPECT_EQ(b.Width(), 1);
        EXPECT_EQ(b.Height(), 1);
        EXPECT_TRUE(b.PixelTransparent(0, 0));
        // A transparent pixel reads as the default colour, the same value as black. Code looking
        // for black must therefore ask PixelTransparent as well, as the shadow test does.
        EXPECT_EQ(b.Pixel(0, 0), image::Color {});
    }
}

TEST(SpriteImages, TextsFollowTheirLayoutAndKeyRules)
{
    // In entry order from 256, hence the index i - 256 below.
    char const* const names[] = { "richwheet_xpm", "palewheet_xpm", "block_xpm" };
    for (int i = 0; i < Count; ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        std::string const text = Text(i);
        bool const named = IsNamedLayout(i);
        ParsedText const p = Parse(text, named);
        EXPECT_EQ(p.lines.at(0), "/* XPM */");
        if (named) {
            EXPECT_EQ(p.lines.at(1), std::string("static char * ") + names[i - 256] + "[] = {");
            EXPECT_EQ(text.substr(text.size() - 5), "\"};\r\n");
            size_t lf = 0, crlf = 0;
            for (size_t k = 0; k < text.size(); ++k) {
                lf += text[k] == '\n';
                crlf += text[k] == '\n' && k > 0 && text[k - 1] == '\r';
            }
            // Equal counts mean that no line feed stands without a carriage return before it.
            EXPECT_EQ(lf, crlf);
            EXPECT_EQ(p.cpp, 1);
        } else {
            EXPECT_EQ(p.lines.at(1), "static char *graphic[] = {");
            EXPECT_EQ(text.find('\r'), std::string::npos);
            EXPECT_EQ(text.find("pixels"), std::string::npos);
            EXPECT_EQ(text.substr(text.size() - 3), "\"}\n");
            EXPECT_GE(p.ncolors, 1);
            EXPECT_LE(p.ncolors, 85);
            // The switch to two characters comes after 77 colours: 77 still use one, 78 already
            // need two.
            EXPECT_EQ(p.cpp, p.ncolors <= 77 ? 1 : 2);
        }
        // sscanf puts up with extra blanks and ignores what follows the numbers. Rebuilding the
        // line from the parsed values and comparing it whole pins down the exact spelling.
        EXPECT_EQ(p.lines.at(2), "\"" + std::to_string(p.width) + " " + std::to_string(p.height) + " " + std::to_string(p.ncolors) + " " + std::to_string(p.cpp) + "\",");

        // Where the transparent colour stands in the table, and its key.
        int none = -1;
        // Runs through the whole table, so the last None wins; where index 0 is expected, a second
        // None further down fails the check too.
        for (size_t k = 0; k < p.table.size(); ++k)
            if (p.table[k].colour == "None")
                none = int(k);
        // Exceptions to the rule, as entry, then table index and key of None. Index -1 means that
        // the table has no None at all, and the key is then not compared.
        std::map<int, std::pair<int, std::string>> const moved { { 213, { 1, "," } }, { 214, { 2, "-" } }, { 36, { -1, "" } } };
        // Named texts use a space in first place. The rest, apart from the exceptions, use dots,
        // as many as a key has characters: "." with one per pixel, ".." with two.
        auto const expected = named ? std::pair<int, std::string> { 0, " " }
            : moved.count(i)        ? moved.at(i)
                                    : std::pair<int, std::string> { 0, std::string(size_t(p.cpp), '.') };
        EXPECT_EQ(none, expected.first);
        if (none >= 0) {
            EXPECT_EQ(p.table[size_t(none)].key, expected.second);
        }

        // Every row holds exactly width keys, each from the table.
        ASSERT_EQ(p.rows.size(), size_t(p.height));
        std::map<std::string, int> keys;
        for (TableEntry const& e : p.table)
            keys[e.key]++;
        // Equal keys fall together in the map, so a table with the keys a, b, a would give 2
        // against 3.
        EXPECT_EQ(keys.size(), p.table.size()) << "keys repeat";
        for (std::string const& row : p.rows) {
            // Has to hold before the loop below, which cuts the row into pieces of cpp characters
            // and relies on there being no remainder.
            ASSERT_EQ(row.size(), size_t(p.width * p.cpp));
            for (size_t x = 0; x < row.size(); x += size_t(p.cpp))
                ASSERT_TRUE(keys.count(row.substr(x, size_t(p.cpp)))) << row;
        }
    }
}

TEST(SpriteImages, LibXpmReadsEveryTextAsTheProgramDoes)
{
    for (int i = 0; i < Count; ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        // A local copy, because libXpm takes the buffer as a non-const char pointer.
        std::string text = Text(i);
        XpmImage image;
        ASSERT_EQ(XpmCreateXpmImageFromBuffer(text.data(), &image, nullptr), XpmSuccess);
        ParsedText const p = Parse(text, IsNamedLayout(i));
        image::TBitmap const b = Entry(i);
        EXPECT_EQ(int(image.width), b.Width());
        EXPECT_EQ(int(image.height), b.Height());
        EXPECT_EQ(int(image.cpp), p.cpp);
        // Stops the test on a difference, since the loop below indexes both colour tables up to
        // the same bound.
        ASSERT_EQ(int(image.ncolors), p.ncolors);
        for (int k = 0; k < p.ncolors; ++k) {
            EXPECT_EQ(image.colorTable[k].string, p.table[size_t(k)].key);
            EXPECT_EQ(image.colorTable[k].c_color, p.table[size_t(k)].colour);
        }
        // Counted rather than asserted per pixel, so a badly decoded picture gives one failure
        // instead of thousands.
        int mismatches = 0;
        for (int y = 0; y < b.Height(); ++y) {
            for (int x = 0; x < b.Width(); ++x) {
                // The data array holds colour table indices row by row, not colours, hence the
                // second lookup.
                std::string const colour = image.colorTable[image.data[y * b.Width() + x]].c_color;
                bool const transparent = colour == "None";
                image::Color expected {};
                if (!transparent) {
                    unsigned v = std::stoul(colour.substr(1), nullptr, 16);
                    // The casts keep the low eight bits: for 635737 the shifts leave 63, 6357 and
                    // 635737, which become 63, 57 and 37.
                    expected = { uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v) };
                }
                mismatches += transparent != b.PixelTransparent(x, y) || expected != b.Pixel(x, y);
            }
        }
        EXPECT_EQ(mismatches, 0);
        // Frees what libXpm allocated inside the struct; the struct itself is a local and is
        // filled afresh for the next entry.
        XpmFreeXpmImage(&image);
    }
}

TEST(SpriteImages, ShadowsAreCheckerboardsFallingToTheLowerRight)
{
    for (int i = 0; i < Count; ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        image::TBitmap const b = Entry(i);
        // Coordinates outside the picture count as not black, so the loops can ask for the right
        // and lower neighbours of edge pixels without checks of their own.
        auto black = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < b.Width() && y < b.Height() && !b.PixelTransparent(x, y) && b.Pixel(x, y) == image::Color {};
        };
        int count = 0, side_by_side = 0, solid_squares = 0;
        // Coordinate sums for the black pixels (bx, by) and for the other opaque ones (ox, oy).
        // Divided by their counts they give the two centres compared at the end; doubles keep the
        // fractions.
        double bx = 0, by = 0, ox = 0, oy = 0, coloured = 0;
        for (int y = 0; y < b.Height(); ++y) {
            for (int x = 0; x < b.Width(); ++x) {
                if (black(x, y)) {
                    ++count;
                    bx += x;
                    by += y;
                    // Looking only right and down counts each touching pair once. A solid 3 x 3
                    // block would give 12 pairs and, on the next line, 4 squares.
                    side_by_side += black(x + 1, y) + black(x, y + 1);
                    solid_squares += black(x + 1, y) && black(x, y + 1) && black(x + 1, y + 1);
                } else if (!b.PixelTransparent(x, y)) {
                    ++coloured;
                    ox += x;
                    oy += y;
                }
            }
        }
        // These two hold a solid black bar, which the checkerboard rule would reject. A bar of 2 x
        // 12 pixels has 11 solid squares and would just pass.
        if (i == 249 || i == 250) {
            EXPECT_GT(solid_squares, 10) << "the marker's bar is solid";
            continue;
        }
        // Entries from 251 up and the single pixel 36 must hold no opaque black at all. They leave
        // the loop before the divisions, where count would be zero.
        bool const shadowed = i < 249 && i != 36;
        EXPECT_EQ(count > 0, shadowed);
        if (!shadowed)
            continue;
        // Black pixels meet only at their corners...
        EXPECT_EQ(side_by_side, 0);
        // ...and lie, on the whole, right of and below what casts them.
        EXPECT_GT(bx / count, ox / coloured);
        // y grows downwards, so a larger mean means lower in the picture. Only the centres are
        // compared; single shadow pixels may lie above or left of coloured ones.
        EXPECT_GT(by / count, oy / coloured);
    }
}
