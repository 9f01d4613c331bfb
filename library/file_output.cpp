/*
 * Chooses a picture's format from its file name and writes pictures and maps to files. A picture
 * is drawn through an encoder into a FileSink and takes its final name only at Commit. Errors from
 * the platform layer are rethrown as Failures whose text ends with what OldFileNote says about the
 * file already there.
 */
#include "library/file_output.h"

#include "library/error.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/utf8_path.h"
#include "render/file_sink.h"
#include "render/output_failure.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>

namespace library {

namespace {

// A dot before the last separator belongs to a folder: "maps.v2/town" has its dot at 4 and its
// slash at 7 and gives "", while "maps.v2/Town.PNG" gives "png".
std::string LowerExtension(std::string const& path)
{
    size_t const dot = path.rfind('.');
    size_t const slash = path.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    std::string e = path.substr(dot + 1);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // the bytes of a UTF-8 name can be as plain char.
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return e;
}

std::unique_ptr<render::FileSink> OpenFile(std::string const& name)
{
    try {
        return std::make_unique<render::FileSink>(name);
    } catch (platform::EFCreateError const& e) {
        Fail(TILESCRIBE_CANNOT_WRITE, name + ": cannot create the file: " + render::CreationCause(name, e.error_number) + render::OldFileNote(name), e.error_number);
    }
}

}

tilescribe_format FormatForFile(tilescribe_format given, std::string const& path)
{
    // A given format wins over the name, so "a.png" can hold a BMP.
    if (given != TILESCRIBE_FORMAT_BY_NAME)
        return given;
    std::string const extension = LowerExtension(path);
    if (extension == "bmp")
        return TILESCRIBE_FORMAT_BMP;
    if (extension == "png")
        return TILESCRIBE_FORMAT_PNG;
    if (extension == "webp")
        return TILESCRIBE_FORMAT_WEBP;
    Fail(TILESCRIBE_USAGE, "cannot tell the picture format from the name '" + path + "': give a format, or end it in .bmp, .png or .webp");
}

void WritePictureFile(tilescribe_map const& map, Drawing const& d, tilescribe_format format, std::string const& path)
{
    // Opened outside the try block, so a file that cannot be created is reported by OpenFile and
    // drawing never starts.
    std::unique_ptr<render::FileSink> file = OpenFile(path);
    try {
        // The encoder is a temporary, destroyed at the end of this statement and so before Commit;
        // a throw while drawing skips Commit.
        Draw(map, d, *MakeEncoder(format, d.size.width, d.size.height, *file));
        file->Commit();
    } catch (platform::EFCreateError const& e) {
        file.reset(); // its temporary goes before the old file is looked for
        Fail(TILESCRIBE_CANNOT_WRITE, e.what() + render::OldFileNote(path), e.error_number);
    } catch (platform::Exception const& e) {
        file.reset();
        Fail(TILESCRIBE_CANNOT_WRITE, path + ": " + e.what() + render::OldFileNote(path));
    } catch (std::bad_alloc const&) {
        file.reset();
        Fail(TILESCRIBE_FAILURE, path + ": out of memory" + render::OldFileNote(path));
    }
}

void WriteMapFile(tilescribe_map const& map, std::string const& path)
{
    try {
        SaveMap(map, path);
    } catch (platform::EFCreateError const& e) {
        // Creating and writing raise the same error; its text tells them apart.
        if (std::string_view(e.what()).starts_with("Unable to create"))
            Fail(TILESCRIBE_CANNOT_WRITE, path + ": cannot create the file: " + render::CreationCause(path, e.error_number) + render::OldFileNote(path), e.error_number);
        Fail(TILESCRIBE_CANNOT_WRITE, e.what() + render::OldFileNote(path), e.error_number);
    } catch (platform::Exception const& e) {
        Fail(TILESCRIBE_CANNOT_WRITE, path + ": " + e.what() + render::OldFileNote(path));
    }
}

}
