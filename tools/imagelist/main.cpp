// imagelist: the artist's round trip for an image container.
//   imagelist unpack CONTAINER DIR   one numbered .xpm file per entry (000.xpm,
//                                    001.xpm, ...), plus list.txt
//   imagelist pack DIR CONTAINER     the container back from those files
//   imagelist decode CONTAINER OUT   every picture decoded, the form the
//                                    program carries (image/decoded_pictures.h)
// list.txt holds the list's width, height and entry count. Texts are copied
// byte for byte, so unpacking and packing gives the container unchanged.
#include "image/decoded_pictures.h"
#include "image/image_container.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string ReadAll(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return { std::istreambuf_iterator<char>(in), {} };
}

void WriteAll(std::string const& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string EntryName(std::string const& dir, size_t index)
{
    char name[16];
    std::snprintf(name, sizeof name, "%03zu.xpm", index);
    return dir + "/" + name;
}

void Unpack(std::string const& container, std::string const& dir)
{
    std::string const bytes = ReadAll(container);
    auto const c = image::ReadImageContainer({ reinterpret_cast<uint8_t const*>(bytes.data()), bytes.size() });
    std::filesystem::create_directories(dir);
    for (size_t i = 0; i < c.texts.size(); ++i)
        WriteAll(EntryName(dir, i), c.texts[i]);
    WriteAll(dir + "/list.txt", std::to_string(c.width) + " " + std::to_string(c.height) + " " + std::to_string(c.texts.size()) + "\n");
}

void Pack(std::string const& dir, std::string const& container)
{
    std::ifstream list(dir + "/list.txt");
    uint32_t width = 0, height = 0;
    size_t count = 0;
    if (!(list >> width >> height >> count))
        throw std::runtime_error("cannot read " + dir + "/list.txt");
    std::vector<std::string> texts;
    for (size_t i = 0; i < count; ++i)
        texts.push_back(ReadAll(EntryName(dir, i)));
    WriteAll(container, image::WriteImageContainer(width, height, texts));
}

void Decode(std::string const& container, std::string const& output)
{
    std::string const bytes = ReadAll(container);
    std::filesystem::path const folder = std::filesystem::path(output).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder);
    WriteAll(output, image::WriteDecodedPictures({ reinterpret_cast<uint8_t const*>(bytes.data()), bytes.size() }));
}

}

int main(int argc, char** argv)
{
    std::string const mode = argc == 4 ? argv[1] : "";
    if (mode != "unpack" && mode != "pack" && mode != "decode") {
        std::fprintf(stderr, "usage: imagelist unpack CONTAINER DIR | imagelist pack DIR CONTAINER | imagelist decode CONTAINER OUT\n");
        return 2;
    }
    try {
        if (mode == "unpack")
            Unpack(argv[2], argv[3]);
        else if (mode == "pack")
            Pack(argv[2], argv[3]);
        else
            Decode(argv[2], argv[3]);
    } catch (std::exception const& e) {
        std::fprintf(stderr, "imagelist: %s\n", e.what());
        return 1;
    }
    return 0;
}
