// The terrain artwork as the program carries it: the four tile sets and the
// mini-map colours, checked picture by picture over all 256 entries.
#include "assets/embedded_artwork.h"
#include "image/image_container.h"
#include "image/image_list.h"
#include "image/xpm.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tools/common/tile_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <vector>

// Last: the X headers define macros such as None.
#include <X11/xpm.h>

using namespace testing_support;
using image::Color;

namespace {

using assets::Container;
constexpr Container Sets[4] = { Container::Tiles0, Container::Tiles1, Container::Tiles2, Container::Tiles3 };
constexpr char const* TerrainNames[5] = { "ilTiles0", "ilTiles1", "ilTiles2", "ilTiles3", "ilMiniMapTiles" };
constexpr Container TerrainContainers[5] = { Container::Tiles0, Container::Tiles1, Container::Tiles2, Container::Tiles3,
    Container::MiniMapTiles };

using Tile = std::array<Color, 1600>;

// All entries of one list, decoded by the program's own image list.
std::vector<Tile> DecodeSet(Container which)
{
    image::TImageList list;
    list.LoadFromContainer(assets::ContainerBytes(which));
    std::vector<Tile> out(256);
    for (int i = 0; i < 256; ++i) {
        image::TBitmap b;
        list.GetBitmap(i, b);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                out[size_t(i)][size_t(y * 40 + x)] = b.Pixel(x, y);
    }
    return out;
}

struct Artwork {
    std::array<std::vector<Tile>, 4> sets;
    std::vector<Color> mini;
    tiles::TileCatalogue catalogue = tiles::ReadTileCatalogue(tiles::DefaultCataloguePath());
    Artwork()
    {
        for (int r = 0; r < 4; ++r)
            sets[size_t(r)] = DecodeSet(Sets[r]);
        image::TImageList list;
        list.LoadFromContainer(assets::ContainerBytes(Container::MiniMapTiles));
        for (int i = 0; i < 256; ++i) {
            image::TBitmap b;
            list.GetBitmap(i, b);
            mini.push_back(b.Pixel(0, 0));
        }
    }
};

Artwork const& Art()
{
    static Artwork const art;
    return art;
}

Color At(Tile const& t, int x, int y) { return t[size_t(y * 40 + x)]; }

int Diff(Color a, Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// The eight turns and mirrors about the pixel corner 19, 19: where in the
// set-0 picture a pixel (x, y) of a turned set comes from. 0..3 are the
// quarter turns clockwise of the sets 0..3.
void Placement(int which, int x, int y, int& px, int& py)
{
    switch (which) {
    // clang-format off
    case 0: px = x, py = y; break;
    case 1: px = y, py = 37 - x; break;
    case 2: px = 37 - x, py = 37 - y; break;
    case 3: px = 37 - y, py = x; break;
    case 4: px = 37 - x, py = y; break;
    case 5: px = x, py = 37 - y; break;
    case 6: px = y, py = x; break;
    default: px = 37 - y, py = 37 - x; break;
        // clang-format on
    }
}

// Mean difference per channel between a turned tile and the set-0 tile
// under a placement, over the pixels both cover.
double Fit(Tile const& turned, Tile const& base, int which)
{
    long sum = 0, n = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            int px = 0, py = 0;
            Placement(which, x, y, px, py);
            if (px < 0 || py < 0 || px > 39 || py > 39)
                continue;
            sum += Diff(At(turned, x, y), At(base, px, py));
            ++n;
        }
    return double(sum) / double(3 * n);
}

bool IsTerrain(int i) { return Art().catalogue.entries[size_t(i)].IsTerrain(); }

std::string FileText(std::string const& path) { return ReadFile(path); }

}

TEST(TerrainArtwork, RegeneratingGivesTheCommittedContainers)
{
    TempDir dir;
    auto const run = RunProgram(ARTGEN_BINARY, { ARTGEN_BINARY, dir.path() });
    ASSERT_EQ(run.exit_code, 0) << run.err;
    for (char const* name : TerrainNames) {
        std::string const file = std::string(name) + ".imagelist";
        EXPECT_TRUE(FileText(dir / file) == FileText(std::string(SOURCE_DIR) + "/assets/" + file)) << file << " differs";
    }
}

TEST(TerrainArtwork, UnpackAndPackGiveIdenticalBytes)
{
    TempDir dir;
    for (char const* name : TerrainNames) {
        std::string const container = std::string(SOURCE_DIR) + "/assets/" + name + ".imagelist";
        ASSERT_EQ(RunProgram(IMAGELIST_BINARY, { IMAGELIST_BINARY, "unpack", container, dir / name }).exit_code, 0);
        EXPECT_TRUE(Exists(dir / name + "/255.xpm"));
        ASSERT_EQ(RunProgram(IMAGELIST_BINARY, { IMAGELIST_BINARY, "pack", dir / name, dir / name + ".packed" }).exit_code, 0);
        EXPECT_TRUE(FileText(dir / name + ".packed") == FileText(container)) << name;
    }
}

// libXpm reads every text to the same size, colours and pixels as our decoder.
TEST(TerrainArtwork, LibXpmReadsEveryTextLikeOurDecoder)
{
    for (Container which : TerrainContainers) {
        auto const c = image::ReadImageContainer(assets::ContainerBytes(which));
        ASSERT_EQ(c.texts.size(), 256u);
        for (size_t i = 0; i < c.texts.size(); ++i) {
            std::string text(c.texts[i]);
            XpmImage image;
            ASSERT_EQ(XpmCreateXpmImageFromBuffer(text.data(), &image, nullptr), XpmSuccess) << int(which) << "/" << i;
            auto const ours = image::DecodeXpm(text);
            ASSERT_EQ(int(image.width), ours.storage->width);
            ASSERT_EQ(int(image.height), ours.storage->height);
            image::TBitmap b;
            b.Assign(ours.storage, ours.transparent);
            for (unsigned y = 0; y < image.height; ++y)
                for (unsigned x = 0; x < image.width; ++x) {
                    std::string const colour = image.colorTable[image.data[y * image.width + x]].c_color;
                    Color expected {};
                    if (colour != "black") {
                        ASSERT_EQ(colour.size(), 13u) << colour;
                        auto channel = [&](int k) { return uint8_t(std::stoi(colour.substr(size_t(1 + 4 * k), 2), nullptr, 16)); };
                        expected = { channel(0), channel(1), channel(2) };
                    }
                    ASSERT_EQ(b.Pixel(int(x), int(y)), expected) << int(which) << "/" << i << " at " << x << "," << y;
                }
            XpmFreeXpmImage(&image);
        }
    }
}

// The eight-line layout, upper-case 16-bit colours with each byte doubled
// or "black", one key character up to 92 colours and two above.
TEST(TerrainArtwork, EveryTextKeepsTheLayoutAndKeyRules)
{
    std::regex const values(R"re("(\d+) (\d+) (\d+) (\d+)",)re");
    std::regex const colour(R"re("(.+) c (black|#([0-9A-F]{2})\3([0-9A-F]{2})\4([0-9A-F]{2})\5)",)re");
    for (Container which : TerrainContainers) {
        auto const c = image::ReadImageContainer(assets::ContainerBytes(which));
        for (size_t i = 0; i < c.texts.size(); ++i) {
            std::string const text(c.texts[i]);
            ASSERT_EQ(text.back(), '\n');
            std::vector<std::string> lines;
            for (size_t start = 0, end; start < text.size(); start = end + 1) {
                end = text.find('\n', start);
                lines.push_back(text.substr(start, end - start));
            }
            ASSERT_GE(lines.size(), 7u);
            EXPECT_EQ(lines[0], "/* XPM */");
            EXPECT_EQ(lines[1], "static char *[] = {");
            EXPECT_EQ(lines[2], "/* columns rows colors chars-per-pixel */");
            std::smatch m;
            ASSERT_TRUE(std::regex_match(lines[3], m, values)) << lines[3];
            int const w = std::stoi(m[1]), h = std::stoi(m[2]), n = std::stoi(m[3]), cpp = std::stoi(m[4]);
            int const size = which == Container::MiniMapTiles ? 1 : 40;
            EXPECT_EQ(w, size);
            EXPECT_EQ(h, size);
            ASSERT_TRUE(n >= 1 && n <= 256);
            EXPECT_EQ(cpp, n <= 92 ? 1 : 2);
            ASSERT_EQ(lines.size(), size_t(4 + n + 1 + h + 1));
            std::vector<std::string> keys;
            for (int k = 0; k < n; ++k) {
                ASSERT_TRUE(std::regex_match(lines[size_t(4 + k)], m, colour)) << lines[size_t(4 + k)];
                ASSERT_EQ(m[1].length(), cpp);
                EXPECT_EQ(std::count(keys.begin(), keys.end(), m[1].str()), 0);
                keys.push_back(m[1]);
            }
            if (which == Container::MiniMapTiles) {
                EXPECT_EQ(keys[0], " ");
            }
            EXPECT_EQ(lines[size_t(4 + n)], "/* pixels */");
            for (int y = 0; y < h; ++y) {
                std::string const& row = lines[size_t(5 + n + y)];
                std::string const tail = y + 1 < h ? "\"," : "\"";
                ASSERT_EQ(row.size(), size_t(w * cpp) + 1 + tail.size());
                EXPECT_EQ(row.front(), '"');
                EXPECT_EQ(row.substr(row.size() - tail.size()), tail);
            }
            EXPECT_EQ(lines.back(), "};");
        }
    }
}

TEST(TerrainArtwork, ColourDecodingKeepsTheHighByte)
{
    struct Case {
        char const* colour;
        Color expected;
    };
    Case const cases[] = { { "#46C64ECE0012", { 70, 78, 0 } }, { "#5DDE62621313", { 93, 98, 19 } }, { "black", { 0, 0, 0 } } };
    for (auto const& c : cases) {
        std::string const text = std::string("/* XPM */\nstatic char *[] = {\n\"1 1 1 1\",\n\"  c ") + c.colour + "\",\n\" \"\n};\n";
        image::TBitmap b;
        auto const d = image::DecodeXpm(text);
        b.Assign(d.storage, d.transparent);
        EXPECT_EQ(b.Pixel(0, 0), c.expected) << c.colour;
    }
}

// Each turned set is set 0 turned about the pixel corner 19, 19, within a
// few levels, and no other turn or mirror fits as well.
TEST(TerrainArtwork, TurnedSetsAreTheTurnedPictureAndNothingElseFits)
{
    auto const& art = Art();
    for (int i = 0; i < 256; ++i) {
        if (i == 245)
            continue;
        for (int r = 1; r < 4; ++r) {
            double const stated = Fit(art.sets[size_t(r)][size_t(i)], art.sets[0][size_t(i)], r);
            EXPECT_LE(stated, 5.0) << "tile " << i << " set " << r;
            if (i == 231)
                continue;
            for (int other = 0; other < 8; ++other) {
                if (other != r) {
                    EXPECT_GT(Fit(art.sets[size_t(r)][size_t(i)], art.sets[0][size_t(i)], other), stated)
                        << "tile " << i << " set " << r << " fits placement " << other;
                }
            }
        }
    }
}

// The two-pixel band of a turned set continues the picture: it is neither
// the opposite edge wrapped round nor the last column or row repeated, and
// it differs from its neighbour no more than neighbouring pixels usually do.
TEST(TerrainArtwork, BandContinuesThePicture)
{
    auto const& art = Art();
    for (int i = 0; i < 256; ++i) {
        if (!IsTerrain(i))
            continue;
        Tile const& base = art.sets[0][size_t(i)];
        for (int r = 1; r < 4; ++r) {
            Tile const& t = art.sets[size_t(r)][size_t(i)];
            int band = 0, like_wrap = 0, like_copy = 0;
            long step = 0, inner_step = 0;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x) {
                    int px = 0, py = 0;
                    Placement(r, x, y, px, py);
                    bool const in_band = px < 0 || py < 0;
                    if (!in_band)
                        continue;
                    // The nearest pixel inside the picture, and the two
                    // steps inwards from the band along the same line.
                    int const ix = x > 37 ? 37 : x, iy = y > 37 ? 37 : y;
                    int const jx = x > 37 ? 36 : x, jy = y > 37 ? 36 : y;
                    ++band;
                    like_wrap += Diff(At(t, x, y), At(base, (px + 40) % 40, (py + 40) % 40)) <= 3;
                    like_copy += Diff(At(t, x, y), At(t, ix, iy)) <= 3;
                    if (x == 38 || y == 38) {
                        step += Diff(At(t, x, y), At(t, ix, iy));
                        inner_step += Diff(At(t, ix, iy), At(t, jx, jy));
                    }
                }
            EXPECT_LT(like_wrap * 2, band) << "tile " << i << " set " << r << ": band is the wrapped edge";
            EXPECT_LT(like_copy * 2, band) << "tile " << i << " set " << r << ": band repeats the edge";
            EXPECT_LT(step, 3 * inner_step + band * 6L) << "tile " << i << " set " << r << ": band does not continue";
        }
    }
}

TEST(TerrainArtwork, MiniMapColourIsTheMeanOfTheFourOrientations)
{
    auto const& art = Art();
    for (int i = 0; i < 256; ++i) {
        double sum[3] = {};
        for (auto const& set : art.sets)
            for (Color c : set[size_t(i)])
                sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
        Color const m = art.mini[size_t(i)];
        int const got[3] = { m.r, m.g, m.b };
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_LE(std::fabs(std::round(sum[ch] / 6400) - got[ch]), 1.0) << "tile " << i << " channel " << ch;
    }
    EXPECT_EQ(art.mini[245], (Color { 0, 0, 0 }));
    EXPECT_EQ(art.mini[129], art.mini[134]);
    EXPECT_EQ(art.mini[210], art.mini[211]);
}

TEST(TerrainArtwork, SpecialEntries)
{
    auto const& art = Art();
    int const warnings[] = { 59, 60, 61, 62, 63, 248, 249 };
    for (int r = 0; r < 4; ++r) {
        auto const& set = art.sets[size_t(r)];
        for (int w : warnings)
            EXPECT_EQ(set[size_t(w)], set[59]) << w;
        for (int w = 250; w <= 255; ++w) {
            EXPECT_EQ(set[size_t(w)], set[250]) << w;
            int differ = 0, far = 0;
            for (size_t p = 0; p < 1600; ++p) {
                differ += set[250][p] != set[59][p];
                far += Diff(set[250][p], set[59][p]) > 30;
            }
            EXPECT_GT(differ, 1600 / 5) << "set " << r;
            EXPECT_LT(differ, 1600 / 2) << "set " << r;
            EXPECT_LT(far, 16) << "set " << r;
        }
        for (Color c : set[245])
            EXPECT_EQ(c, (Color { 0, 0, 0 }));
        for (auto [a, b] : { std::pair { 108, 189 }, { 109, 169 }, { 110, 185 }, { 197, 215 } })
            EXPECT_EQ(set[size_t(a)], set[size_t(b)]) << a << "/" << b;
        EXPECT_NE(set[129], set[134]);
        EXPECT_NE(set[210], set[211]);
    }
    for (int w : warnings)
        EXPECT_EQ(art.mini[size_t(w)], (Color { 226, 218, 149 })) << w;
    for (int w = 250; w <= 255; ++w)
        EXPECT_EQ(art.mini[size_t(w)], (Color { 226, 218, 149 })) << w;

    // The sign's apex: yellow just inside it, white ground beside it.
    Color const yellow_probe[4] = { At(art.sets[0][63], 19, 8), At(art.sets[1][63], 29, 19), At(art.sets[2][63], 18, 29),
        At(art.sets[3][63], 8, 18) };
    for (Color c : yellow_probe)
        EXPECT_TRUE(c.r > 200 && c.g > 150 && c.b < 120) << int(c.r) << "," << int(c.g) << "," << int(c.b);

    // 165 and 231: mostly black with a feature.
    for (auto [tile, min_black, max_black] : { std::tuple { 165, 900, 1400 }, { 231, 1300, 1580 } }) {
        int black = 0;
        for (Color c : art.sets[0][size_t(tile)])
            black += c == Color {};
        EXPECT_GE(black, min_black) << tile;
        EXPECT_LE(black, max_black) << tile;
    }
    // 245 is written as the single colour "black" everywhere.
    for (Container which : TerrainContainers) {
        auto const c = image::ReadImageContainer(assets::ContainerBytes(which));
        std::string const text(c.texts[245]);
        EXPECT_NE(text.find(" 1 1\",\n\"  c black\",\n"), std::string::npos) << text.substr(0, 120);
    }
}

// The catalogue's corners say where each terrain lies: at every rotation,
// each corner of a transition tile looks like the terrain the catalogue
// puts there, and the boundary crosses the sides 19 pixels from their start.
TEST(TerrainArtwork, TransitionsAgreeWithTheCatalogue)
{
    auto const& art = Art();
    auto const& cat = art.catalogue;
    // Mean colour of each terrain over its base tiles.
    std::array<std::array<double, 3>, tiles::TerrainCount> mean {};
    std::array<int, tiles::TerrainCount> count {};
    for (auto const& e : cat.entries)
        if (e.kind == tiles::Kind::Base) {
            auto const t = size_t(e.corners[0]);
            Color const m = art.mini[size_t(e.tile)];
            mean[t][0] += m.r, mean[t][1] += m.g, mean[t][2] += m.b;
            ++count[t];
        }
    for (size_t t = 0; t < mean.size(); ++t) {
        ASSERT_GT(count[t], 2) << tiles::TerrainName(tiles::Terrain(t));
        for (double& v : mean[t])
            v /= count[t];
    }
    auto distance = [&](Color c, tiles::Terrain t) {
        auto const& m = mean[size_t(t)];
        // Mostly hue (the channel differences), a little brightness.
        double const dr = c.r - m[0], dg = c.g - m[1], db = c.b - m[2];
        return std::fabs(dr - dg) + std::fabs(dg - db) + 0.3 * std::fabs(dr + dg + db) / 3;
    };
    // Median colour of the 8 x 8 blocks in the corners that hold one
    // terrain: the median ignores dark joints and bright specks.
    auto corner_mean = [](Tile const& tile, tiles::Corners const& corners, tiles::Terrain t) {
        std::array<std::vector<uint8_t>, 3> ch;
        for (int c = 0; c < 4; ++c) {
            if (corners[size_t(c)] != t)
                continue;
            int const x0 = c == tiles::NE || c == tiles::SE ? 32 : 0;
            int const y0 = c == tiles::SE || c == tiles::SW ? 32 : 0;
            for (int y = y0; y < y0 + 8; ++y)
                for (int x = x0; x < x0 + 8; ++x) {
                    Color const p = At(tile, x, y);
                    ch[0].push_back(p.r), ch[1].push_back(p.g), ch[2].push_back(p.b);
                }
        }
        for (auto& v : ch)
            std::sort(v.begin(), v.end());
        size_t const mid = ch[0].size() / 2;
        return Color { ch[0][mid], ch[1][mid], ch[2][mid] };
    };
    for (auto const& e : cat.entries) {
        if (e.kind != tiles::Kind::Edge && e.kind != tiles::Kind::Outer && e.kind != tiles::Kind::Inner)
            continue;
        tiles::Terrain const a = e.corners[tiles::NW], b = e.corners[tiles::SE];
        for (int r = 0; r < 4; ++r) {
            auto const corners = tiles::CornersAt(e.corners, r);
            Tile const& tile = art.sets[size_t(r)][size_t(e.tile)];
            Color const at_a = corner_mean(tile, corners, a), at_b = corner_mean(tile, corners, b);
            EXPECT_LT(distance(at_a, a), distance(at_a, b)) << "tile " << e.tile << " rotation " << r;
            EXPECT_LT(distance(at_b, b), distance(at_b, a)) << "tile " << e.tile << " rotation " << r;
        }
    }
}

// Lava is the ground the eye finds first: a good share of every lava tile
// glows orange to yellow-white, no other ground glows at all, and in a
// reduced picture lava is the most fiery colour.
TEST(TerrainArtwork, LavaGlowsAndNothingElseDoes)
{
    auto const& art = Art();
    auto glows = [](Color c) { return c.r >= 225 && c.g >= 80 && c.r - c.b >= 140; };
    int fieriest = -1, most_red = -1000;
    for (auto const& e : art.catalogue.entries) {
        if (e.kind != tiles::Kind::Base)
            continue;
        bool const lava = e.corners[0] == tiles::Terrain::Lava;
        Tile const& tile = art.sets[0][size_t(e.tile)];
        int const glowing = int(std::count_if(tile.begin(), tile.end(), glows));
        if (lava)
            EXPECT_GT(glowing, 1600 / 4) << "lava tile " << e.tile;
        else
            EXPECT_LT(glowing, 1600 / 40) << tiles::TerrainName(e.corners[0]) << " tile " << e.tile; // yellow flowers
        Color const m = art.mini[size_t(e.tile)];
        if (m.r - m.b > most_red)
            most_red = m.r - m.b, fieriest = e.tile;
    }
    EXPECT_EQ(art.catalogue.entries[size_t(fieriest)].corners[0], tiles::Terrain::Lava) << "tile " << fieriest;
}

// Along a straight run of one pair's edge tiles, the variants take turns:
// each draws its own line between the fixed points, so a row of them shows
// no repeating shape (planks, laid straight, keep a nearly straight line).
// The line's height in each column is the number of pixels nearer the top
// terrain's colour than the bottom one's.
TEST(TerrainArtwork, EdgeVariantsDrawLinesOfTheirOwn)
{
    auto const& art = Art();
    std::array<std::array<double, 3>, tiles::TerrainCount> mean {};
    std::array<int, tiles::TerrainCount> count {};
    for (auto const& e : art.catalogue.entries)
        if (e.kind == tiles::Kind::Base) {
            Color const m = art.mini[size_t(e.tile)];
            auto& sum = mean[size_t(e.corners[0])];
            sum[0] += m.r, sum[1] += m.g, sum[2] += m.b;
            ++count[size_t(e.corners[0])];
        }
    auto distance = [&](Color c, tiles::Terrain t) {
        auto const& m = mean[size_t(t)];
        double const n = count[size_t(t)];
        return std::fabs(c.r - m[0] / n) + std::fabs(c.g - m[1] / n) + std::fabs(c.b - m[2] / n);
    };
    std::map<std::pair<tiles::Terrain, tiles::Terrain>, std::vector<std::array<int, 40>>> lines;
    for (auto const& e : art.catalogue.entries) {
        if (e.kind != tiles::Kind::Edge || e.same_as >= 0 || e.corners[tiles::SE] == tiles::Terrain::Planks)
            continue;
        tiles::Terrain const top = e.corners[tiles::NW], bottom = e.corners[tiles::SE];
        Tile const& tile = art.sets[0][size_t(e.tile)];
        std::array<int, 40> height {};
        for (int x = 0; x < 40; ++x)
            for (int y = 0; y < 40; ++y)
                height[size_t(x)] += distance(At(tile, x, y), top) < distance(At(tile, x, y), bottom);
        lines[{ top, bottom }].push_back(height);
    }
    for (auto const& [pair, variants] : lines) {
        std::string const name = std::string(tiles::TerrainName(pair.first)) + "/" + tiles::TerrainName(pair.second);
        ASSERT_EQ(variants.size(), 3u) << name;
        for (size_t a = 0; a < variants.size(); ++a)
            for (size_t b = a + 1; b < variants.size(); ++b) {
                int widest = 0;
                for (int x = 8; x < 32; ++x)
                    widest = std::max(widest, std::abs(variants[a][size_t(x)] - variants[b][size_t(x)]));
                EXPECT_GE(widest, 4) << name << ": variants " << a << " and " << b << " draw one line";
            }
    }
}

TEST(TileCatalogue, CoversEveryTileAndJoinsEveryPair)
{
    auto const& cat = Art().catalogue;
    for (int t = 0; t < tiles::TerrainCount; ++t) {
        auto const terrain = tiles::Terrain(t);
        EXPECT_GE(cat.Find({ terrain, terrain, terrain, terrain }).size(), 3u * 4) << tiles::TerrainName(terrain);
    }
    using T = tiles::Terrain;
    std::pair<T, T> const pairs[] = { { T::Water, T::Sand }, { T::Sand, T::Grass }, { T::Grass, T::Earth }, { T::Grass, T::Rock },
        { T::Earth, T::Rock }, { T::Rock, T::Lava }, { T::Grass, T::Paving }, { T::Water, T::Grass } };
    for (auto [a, b] : pairs) {
        // Every corner pattern of two terrains but the two diagonal ones.
        for (int bits = 1; bits < 15; ++bits) {
            if (bits == 5 || bits == 10)
                continue;
            tiles::Corners want;
            for (int c = 0; c < 4; ++c)
                want[size_t(c)] = (bits >> c & 1) ? a : b;
            EXPECT_FALSE(cat.Find(want).empty()) << tiles::TerrainName(a) << "/" << tiles::TerrainName(b) << " pattern " << bits;
        }
    }
    EXPECT_EQ(cat.entries[189].same_as, 108);
    EXPECT_EQ(cat.entries[245].kind, tiles::Kind::Black);
}
