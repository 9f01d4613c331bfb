// Any text through the XPM decoder: it either raises its error or returns a
// picture whose storage matches its stated size.
#include "image/xpm.h"
#include "platform/errors.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    try {
        image::DecodedImage image = image::DecodeXpm({ reinterpret_cast<char const*>(data), size });
        image::PixelStorage const& s = *image.storage;
        bool const sane = s.width >= 1 && s.height >= 1 && s.stride == image::PixelStorage::StrideFor(s.width)
            && s.bytes && bool(s.mask) == image.transparent;
        if (!sane)
            std::abort();
    } catch (platform::Exception const&) {
    }
    return 0;
}
