#include "image/image_list.h"

#include "platform/errors.h"
#include "image/xpm.h"

#include <string>

namespace platform {

void TImageList::LoadFromContainer(std::span<uint8_t const> container)
{
    ImageContainer c = ReadImageContainer(container);
    Width = int(c.width);
    Height = int(c.height);
    texts_ = std::move(c.texts);
    decoded_.assign(texts_.size(), {});
}

void TImageList::GetBitmap(int index, TBitmap& target) const
{
    if (index < 0 || index >= Count())
        throw EListError("List index (" + std::to_string(index) + ") out of bounds");
    Slot& slot = decoded_[size_t(index)];
    if (!slot.storage) {
        DecodedImage image = DecodeXpm(texts_[size_t(index)]);
        slot.storage = std::move(image.storage);
        slot.transparent = image.transparent;
    }
    target.Assign(slot.storage, slot.transparent);
}

}
