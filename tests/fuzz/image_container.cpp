// Any bytes as an image container. A container that reads must write back to
// exactly the bytes it was read from, and every entry can be fetched from an
// image list: decoded, or refused with the decoder's error.
#include "image/image_container.h"
#include "image/image_list.h"
#include "platform/errors.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::span<uint8_t const> const bytes(data, size);
    image::ImageContainer container;
    try {
        container = image::ReadImageContainer(bytes);
    } catch (platform::Exception const&) {
        return 0;
    }

    std::vector<std::string> texts(container.texts.begin(), container.texts.end());
    std::string const written = image::WriteImageContainer(container.width, container.height, texts);
    if (written.size() > size || written != std::string_view(reinterpret_cast<char const*>(data), written.size()))
        std::abort();

    image::TImageList list;
    list.LoadFromContainer(bytes);
    if (list.Count() != int(texts.size()))
        std::abort();
    image::TBitmap bitmap;
    for (int i = 0; i < list.Count(); ++i) {
        try {
            list.GetBitmap(i, bitmap);
        } catch (platform::Exception const&) {
        }
    }
    return 0;
}
