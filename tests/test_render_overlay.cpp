// The sprite overlay with sprites of the test's own: distinct colours show
// which sprite lies on top, opaque black pixels show that every sprite is
// drawn through its own mask, and an entry of the test's own reaches past
// the bottom edge, which no entry of the built-in table does.
#include "image/image_container.h"
#include "platform/application.h"
#include "render/draw_sprite.h"
#include "render/map_data.h"
#include "tests/support/program_artwork.h"
#include "tests/support/render_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace render_test;

namespace {

Color const Red { 255, 0, 0 };
Color const Blue { 0, 0, 255 };
Color const Black { 0, 0, 0 };

// A 50 x 50 sprite in one colour with an opaque black column at `black_x`
// (from row `black_from` down) and a transparent 5 x 5 top-left corner.
std::string SpriteXpm(char const* colour, int black_x, int black_from)
{
    std::string text = "static char *sprite[] = {\n\"50 50 3 1\",\n\". c None\",\n\"k c #000000\",\n\"o c ";
    text += colour;
    text += "\",\n";
    for (int y = 0; y < 50; ++y) {
        std::string row(50, 'o');
        if (y >= black_from)
            row[size_t(black_x)] = 'k';
        if (y < 5)
            row.replace(0, 5, 5, '.');
        text += "\"" + row + "\",\n";
    }
    return text + "};\n";
}

image::TBitmap Sprite(int index);

class Overlay : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        platform::Application.Initialize("tilescribe", platform::MakeStderrFrontend());
        static std::string const texts[] = { SpriteXpm("#FF0000", 2, 10), SpriteXpm("#0000FF", 47, 0) };
        static std::string const container = image::WriteImageContainer(50, 50, texts);
        testing_support::ProgramArtwork().ilTrees.LoadFromContainer(
            { reinterpret_cast<uint8_t const*>(container.data()), container.size() });
    }
};

image::TBitmap Sprite(int index)
{
    return Artwork::Entry(testing_support::ProgramArtwork().ilTrees, index);
}

Picture ReadBack(image::TBitmap const& b)
{
    Picture p(b.Width(), b.Height());
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            p.Set(x, y, b.Pixel(x, y));
    return p;
}

}

TEST_F(Overlay, LaterSpritesLieOnTopBlackPixelsShowAndAllFourEdgesCut)
{
    Artwork const art;
    TMapData map;
    testing_support::DrawWithProgramArtwork(map);
    map.MapWidth = 3;
    map.MapHeight = 3;
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y)
            map.Cells[x][y] = { (x * 3 + y * 11) % 256, (x + y) % 4, 255 };
    map.InitObjectSprites();
    map.ObjectSprites[1] = { 0, 0, 0 };     // red, on its cell's square
    map.ObjectSprites[2] = { -20, -20, 1 }; // blue, up and left of its cell
    map.ObjectSprites[3] = { 10, 10, 0 };   // red, down and right of its cell
    map.Cells[1][1].ObjectId = 1;
    map.Cells[2][1].ObjectId = 2;
    map.Cells[1][2].ObjectId = 2;
    map.Cells[2][2].ObjectId = 3;

    map.RenderRegion(0, 0, 1, 1, "y");
    ASSERT_TRUE(map.AcceptedRegion);

    Picture want(80, 80);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column) {
            TMapCell const& c = map.Cells[column + 1][row + 1];
            PasteTile(want, Artwork::Entry(art.tiles[c.Rotation], c.Terrain), column * 40, row * 40);
        }
    PasteSprite(want, Sprite(0), 0, 0);
    PasteSprite(want, Sprite(1), 20, -20);
    PasteSprite(want, Sprite(1), -20, 20);
    PasteSprite(want, Sprite(0), 50, 50);
    image::TBitmap whole;
    whole.SetSize(map.AcceptedRegion->Width, map.AcceptedRegion->Height);
    map.DrawRegionBand(whole, 0);
    Picture const got = ReadBack(whole);
    EXPECT_EQ(FirstDifference(got, want), "");

    struct {
        int x, y;
        Color colour;
        char const* why;
    } const spots[] = {
        { 45, 5, Blue, "the right cell's sprite lies over the left one's" },
        { 10, 25, Blue, "the lower cell's sprite lies over the upper one's" },
        { 2, 15, Black, "the first sprite's opaque black pixels show" },
        { 67, 10, Black, "a later sprite's opaque black pixels show" },
        { 79, 79, Red, "a sprite reaching past the right and bottom edges is cut there" },
        { 0, 60, Blue, "a sprite reaching past the left edge is cut there" },
        { 69, 0, Blue, "a sprite reaching past the top edge is cut there" },
    };
    for (auto const& s : spots)
        EXPECT_EQ(got.At(s.x, s.y), s.colour) << s.why;
    // The transparent corner of the first sprite leaves the tile as it was.
    EXPECT_EQ(got.At(1, 1), want.At(1, 1));
    EXPECT_FALSE(want.At(1, 1) == Red);
}

TEST_F(Overlay, DrawSpriteLeavesMaskedPixelsAndDrawsOpaqueBlackOnEveryCall)
{
    image::TBitmap target;
    target.SetSize(60, 60);
    target.FillRect({ 0, 0, 60, 60 }, { 10, 20, 30 });
    image::TBitmap sprite = Sprite(0);
    DrawSprite(sprite, target, 5, 5, 0);
    image::TBitmap again = Sprite(1);
    DrawSprite(again, target, -40, 25, 0);

    EXPECT_EQ(target.Pixel(6, 6), (Color { 10, 20, 30 })) << "transparent corner";
    EXPECT_EQ(target.Pixel(7, 20), Black) << "first sprite's black column";
    EXPECT_EQ(target.Pixel(7, 10), Red);
    EXPECT_EQ(target.Pixel(7, 30), Black) << "second sprite's black column";
    EXPECT_EQ(target.Pixel(8, 30), Blue);
    EXPECT_EQ(target.Pixel(12, 30), Red) << "right of the second sprite";
}
