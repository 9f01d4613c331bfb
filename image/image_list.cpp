#include "image/image_list.h"

#include "platform/errors.h"
#include "image/xpm.h"

#include <string>

namespace platform {

void TImageList::LoadFromContainer(std::span<uint8_t const> container)
{
    std::string index = WriteImageContainerIndex(container);
    LoadFromContainer(container, { reinterpret_cast<uint8_t const*>(index.data()), index.size() });
    own_index_ = std::move(index);
    index_ = { reinterpret_cast<uint8_t const*>(own_index_.data()), own_index_.size() };
}

void TImageList::LoadFromContainer(std::span<uint8_t const> container, std::span<uint8_t const> index)
{
    ImageContainer const header = ReadImageContainerHeader(container);
    Width = int(header.width);
    Height = int(header.height);
    container_ = container;
    index_ = index;
    own_index_.clear();
    decoded_.assign(size_t(Count()), {});
}

TBitmap const& TImageList::Entry(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError("List index (" + std::to_string(index) + ") out of bounds");
    TBitmap& entry = decoded_[size_t(index)];
    if (entry.Empty()) {
        DecodedImage image = DecodeXpm(IndexedRecordText(container_, index_, size_t(index)));
        entry.Assign(std::move(image.storage), image.transparent);
    }
    return entry;
}

void TImageList::GetBitmap(int index, TBitmap& target) const
{
    target.Assign(Entry(index));
}

}
