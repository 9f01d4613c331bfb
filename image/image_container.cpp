#include "image/image_container.h"

#include "platform/errors.h"

namespace platform {

namespace {

uint32_t ReadU32(std::span<uint8_t const> bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24;
}

void AppendU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}

}

ImageContainer ReadImageContainerHeader(std::span<uint8_t const> bytes)
{
    if (bytes.size() < 14 || bytes[0] != 'l' || bytes[1] != 'i')
        throw Exception("Invalid image container: no \"li\" header");
    ImageContainer c;
    c.width = ReadU32(bytes, 6);   // the list's width in pixels
    c.height = ReadU32(bytes, 10); // the list's height in pixels
    return c;
}

ImageContainer ReadImageContainer(std::span<uint8_t const> bytes)
{
    ImageContainer c = ReadImageContainerHeader(bytes);
    uint32_t const count = ReadU32(bytes, 2); // number of image records
    size_t at = 14;
    for (uint32_t i = 0; i < count; ++i) {
        if (bytes.size() - at < 4)
            throw Exception("Invalid image container: record " + std::to_string(i) + " is cut short");
        uint32_t const n = ReadU32(bytes, at); // size of the image text
        at += 4;
        if (bytes.size() - at < n)
            throw Exception("Invalid image container: record " + std::to_string(i) + " is cut short");
        c.texts.emplace_back(reinterpret_cast<char const*>(bytes.data()) + at, n);
        at += n;
    }
    return c;
}

std::string WriteImageContainerIndex(std::span<uint8_t const> container)
{
    ImageContainer const c = ReadImageContainer(container);
    std::string out;
    for (std::string_view text : c.texts)
        AppendU32(out, uint32_t(reinterpret_cast<uint8_t const*>(text.data()) - container.data() - 4));
    return out;
}

std::string_view IndexedRecordText(std::span<uint8_t const> container, std::span<uint8_t const> index, size_t number)
{
    size_t const at = ReadU32(index, 4 * number);
    return { reinterpret_cast<char const*>(container.data()) + at + 4, ReadU32(container, at) };
}

std::string WriteImageContainer(uint32_t width, uint32_t height, std::span<std::string const> texts)
{
    std::string out = "li";
    AppendU32(out, uint32_t(texts.size()));
    AppendU32(out, width);
    AppendU32(out, height);
    for (auto const& t : texts) {
        AppendU32(out, uint32_t(t.size()));
        out += t;
    }
    return out;
}

}
