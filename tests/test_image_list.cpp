// The program fills its lists through indexes that the build makes, so that
// a run reads only the entries it draws. Each index must lead to exactly the
// records that reading the container from its start finds.
#include "assets/embedded_artwork.h"
#include "image/image_container.h"
#include "image/image_list.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using assets::Container;

struct Carried {
    Container which;
    char const* name;
};

Carried const All[] = { { Container::Tiles0, "ilTiles0" }, { Container::Tiles1, "ilTiles1" },
    { Container::Tiles2, "ilTiles2" }, { Container::Tiles3, "ilTiles3" },
    { Container::MiniMapTiles, "ilMiniMapTiles" }, { Container::Trees, "ilTrees" } };

}

TEST(ImageList, TheCarriedIndexLeadsToEveryRecordOfItsContainer)
{
    for (Carried const& c : All) {
        SCOPED_TRACE(c.name);
        auto const bytes = assets::ContainerBytes(c.which);
        auto const index = assets::ContainerIndex(c.which);
        std::string const made = platform::WriteImageContainerIndex(bytes);
        EXPECT_EQ(std::string(index.begin(), index.end()), made);

        platform::ImageContainer const read = platform::ReadImageContainer(bytes);
        ASSERT_EQ(index.size(), 4 * read.texts.size());
        for (size_t i = 0; i < read.texts.size(); ++i)
            ASSERT_EQ(platform::IndexedRecordText(bytes, index, i), read.texts[i]) << "record " << i;
    }
}

TEST(ImageList, ListsFilledThroughTheIndexHoldTheSameEntries)
{
    for (Carried const& c : All) {
        SCOPED_TRACE(c.name);
        platform::TImageList indexed, read;
        indexed.LoadFromContainer(assets::ContainerBytes(c.which), assets::ContainerIndex(c.which));
        read.LoadFromContainer(assets::ContainerBytes(c.which));
        ASSERT_EQ(indexed.Count(), read.Count());
        EXPECT_EQ(indexed.Width, read.Width);
        EXPECT_EQ(indexed.Height, read.Height);
        for (int i = 0; i < read.Count(); i += 17) {
            platform::TBitmap const& a = indexed.Entry(i);
            platform::TBitmap const& b = read.Entry(i);
            ASSERT_EQ(a.Width(), b.Width());
            ASSERT_EQ(a.Height(), b.Height());
            EXPECT_TRUE(std::equal(a.StoredRows().begin(), a.StoredRows().end(), b.StoredRows().begin())) << "entry " << i;
        }
        EXPECT_THROW(indexed.Entry(indexed.Count()), platform::EListError);
    }
}
