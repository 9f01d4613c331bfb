/*
 * Loading sets up an empty bitmap and a once_flag per entry, and Entry fills the bitmap at its
 * first fetch. Loading replaces both arrays, so it must not run while another thread fetches, and
 * it ends the references Entry gave out.
 */
#include "image/image_list.h"

#include "image/decoded_pictures.h"
#include "image/xpm.h"
#include "platform/errors.h"

#include <string>

namespace image {

void TImageList::LoadFromContainer(std::span<uint8_t const> container)
{
    ImageContainer c = ReadImageContainer(container);
    Width = int(c.width);
    Height = int(c.height);
    texts_ = std::move(c.texts);
    // Entry picks its source by whether this is empty.
    pictures_ = {};
    decoded_.assign(texts_.size(), {});
    // A once_flag cannot be reset, so each load makes new ones.
    made_ = std::make_unique<std::once_flag[]>(decoded_.size());
}

void TImageList::LoadFromDecodedPictures(std::span<uint8_t const> pictures)
{
    DecodedPicturesHeader const header = ReadDecodedPicturesHeader(pictures);
    Width = int(header.width);
    Height = int(header.height);
    texts_.clear();
    pictures_ = pictures;
    decoded_.assign(header.count, {});
    made_ = std::make_unique<std::once_flag[]>(decoded_.size());
}

TBitmap const& TImageList::Entry(int index) const
{
    if (index < 0 || index >= Count())
        throw platform::EListError("List index (" + std::to_string(index) + ") out of bounds");
    TBitmap& entry = decoded_[size_t(index)];
    // When decoding raises, the flag stays unset and the next fetch tries again.
    std::call_once(made_[size_t(index)], [&] {
        DecodedImage image = pictures_.empty() ? DecodeXpm(texts_[size_t(index)]) : ReadDecodedPicture(pictures_, size_t(index));
        entry.Assign(std::move(image.storage), image.transparent);
    });
    return entry;
}

void TImageList::GetBitmap(int index, TBitmap& target) const
{
    target.Assign(Entry(index));
}

}
