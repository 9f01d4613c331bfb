// The object sprite table: which ids follow the rule (no offsets, image 255),
// which share one entry, and which pictures the table names at all.
#include "render/map_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

// Both ends belong to the range, so { 28, 28 } is one id and { 44, 45 } is two.
struct Range {
    int first, last;
};

// The ids whose entry is 0, 0, 255.
// clang-format off
constexpr Range RuleIds[] = {
    { 28, 28 }, { 32, 32 }, { 36, 36 }, { 40, 40 }, { 44, 45 }, { 48, 48 }, { 52, 53 }, { 63, 63 }, { 67, 67 }, { 74, 87 },
    { 101, 101 }, { 106, 108 }, { 111, 113 }, { 115, 117 }, { 120, 121 }, { 125, 150 }, { 152, 154 }, { 156, 159 },
    { 161, 169 }, { 171, 171 }, { 173, 189 }, { 197, 199 }, { 207, 209 }, { 221, 248 }, { 251, 255 },
};
// clang-format on

// Ids that keep image 255 but carry offsets.
// clang-format off
constexpr int InvisibleWithOffsets[] = { 25, 26, 27, 29, 31, 33, 34, 35, 37, 38, 39, 41, 42, 43, 46, 47, 49, 50, 51, 54, 55, 56,
    57, 64, 65, 66, 91, 92, 93, 96, 99 };
// clang-format on

// Groups of ids with identical entries.
// clang-format off
std::vector<std::vector<int>> const SharedEntries = {
    { 88, 97, 102 }, { 89, 98, 103 }, { 90, 104 }, { 114, 118 }, { 60, 62 }, { 23, 249 }, { 24, 250 },
};
// clang-format on

// Every picture the table names.
std::set<int> const NamedImages = { 1, 2, 3, 4, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22, 25, 26, 27, 30, 33, 34, 35, 37, 38,
    39, 40, 63, 70, 73, 77, 86, 89, 92, 101, 104, 107, 112, 118, 121, 124, 127, 130, 133, 137, 138, 139, 140, 141, 145, 146,
    147, 148, 149, 150, 154, 158, 162, 166, 167, 168, 169, 170, 171, 189, 190, 197, 203, 216, 217, 233, 239, 240, 241, 242,
    243, 244, 245, 255, 256, 257, 258 };

// The picture is an int because its numbers pass 255: the sample for id 61 names 258.
struct Row {
    int id, x, y, image;
};

// A few entries by value, among them the extremes.
// clang-format off
constexpr Row Samples[] = {
    { 0, -16, -16, 33 }, { 1, 0, 18, 17 }, { 25, -3, -9, 255 }, { 58, -9, -16, 257 }, { 59, -9, -22, 256 },
    { 61, 0, 0, 258 }, { 92, -15, -130, 255 }, { 96, -57, -49, 255 }, { 172, -47, -127, 104 }, { 203, -55, -86, 154 },
    { 210, -9, 11, 137 }, { 220, -20, -64, 170 }, { 250, -5, 13, 13 },
};
// clang-format on

bool operator==(TObjectSprite const& a, TObjectSprite const& b)
{
    // Two entries count as the same only when both offsets and the picture agree; the tests below
    // rely on this for identical entries.
    return a.OffsetX == b.OffsetX && a.OffsetY == b.OffsetY && a.ImageIndex == b.ImageIndex;
}

// Each call builds and fills a table of its own, so no test sees changes made by another.
std::unique_ptr<TMapData> Filled()
{
    auto map = std::make_unique<TMapData>();
    map->InitObjectSprites();
    return map;
}

}

TEST(ObjectSprites, TableIsZeroUntilFilled)
{
    auto map = std::make_unique<TMapData>();
    // An unfilled entry names picture 0, which differs from the 255 that a filled table holds for
    // ids that show nothing.
    for (TObjectSprite const& e : map->ObjectSprites)
        EXPECT_TRUE(e == (TObjectSprite { 0, 0, 0 }));
}

TEST(ObjectSprites, ExactlyTheRuleIdsHoldNoOffsetsAndImage255)
{
    std::set<int> rule;
    for (Range const& r : RuleIds)
        for (int id = r.first; id <= r.last; ++id)
            rule.insert(id);
    // The set drops ids listed twice, so an overlap or a mistyped range changes this count and
    // stops the test before the table is judged by a wrong list.
    ASSERT_EQ(rule.size(), 136u);
    auto const map = Filled();
    // Comparing the two truth values checks both directions: a listed id with another entry fails,
    // and so does an unlisted id that holds 0, 0, 255.
    for (int id = 0; id < 256; ++id)
        EXPECT_EQ(map->ObjectSprites[id] == (TObjectSprite { 0, 0, 255 }), rule.count(id) == 1) << "id " << id;
}

TEST(ObjectSprites, ThirtyOneIdsShowNothingDespiteTheirOffsets)
{
    auto const map = Filled();
    std::set<int> const listed(std::begin(InvisibleWithOffsets), std::end(InvisibleWithOffsets));
    ASSERT_EQ(listed.size(), 31u);
    int visible = 0;
    for (int id = 0; id < 256; ++id) {
        TObjectSprite const& e = map->ObjectSprites[id];
        // One offset other than zero is enough, which keeps these ids apart from the rule ids,
        // where both are zero.
        bool const offsets = e.OffsetX != 0 || e.OffsetY != 0;
        EXPECT_EQ(e.ImageIndex == 255 && offsets, listed.count(id) == 1) << "id " << id;
        visible += e.ImageIndex != 255;
    }
    // The three kinds of id fill the table: 136 rule ids, 31 invisible ones with offsets and 89
    // visible ones make 256.
    EXPECT_EQ(visible, 89);
}

TEST(ObjectSprites, SharedEntriesAreIdenticalAndOthersAreNot)
{
    auto const map = Filled();
    // Comparing with the first id of the group is enough, since entries equal to the same one
    // equal each other.
    for (auto const& group : SharedEntries)
        for (int id : group)
            EXPECT_TRUE(map->ObjectSprites[id] == map->ObjectSprites[group[0]]) << "id " << id;
    // Two exceptions away from those groups never coincide by a slip.
    EXPECT_FALSE(map->ObjectSprites[88] == map->ObjectSprites[89]);
    // Ids 23 and 24 head two different groups, so the equal pairs 23, 249 and 24, 250 must not
    // merge into one.
    EXPECT_FALSE(map->ObjectSprites[23] == map->ObjectSprites[24]);
}

TEST(ObjectSprites, NamesExactlyTheDrawnPictures)
{
    auto const map = Filled();
    std::set<int> named;
    for (TObjectSprite const& e : map->ObjectSprites) {
        EXPECT_GE(e.ImageIndex, 0);
        EXPECT_LE(e.ImageIndex, 258);
        // Pictures shared by several ids collapse into one member. The value 255 gets in through
        // the ids that show nothing.
        named.insert(e.ImageIndex);
    }
    // Sets must match exactly, so a picture missing from the table fails as well as an extra one.
    // An entry left at picture 0 would pass the range check above but fail here.
    EXPECT_EQ(named, NamedImages);
}

TEST(ObjectSprites, SampleEntriesAndRefilling)
{
    auto const map = Filled();
    for (Row const& r : Samples)
        EXPECT_TRUE(map->ObjectSprites[r.id] == (TObjectSprite { r.x, r.y, r.image })) << "id " << r.id;
    auto const again = Filled();
    // This table is now filled twice, and the second filling must overwrite, not add up: the x
    // offset of id 0 has to stay -16 and not become -32.
    again->InitObjectSprites();
    for (int id = 0; id < 256; ++id)
        EXPECT_TRUE(again->ObjectSprites[id] == map->ObjectSprites[id]) << "id " << id;
}
