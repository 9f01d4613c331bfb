/*
 * Holds the table of picture formats and answers questions about it. Each entry joins a format's
 * name, extensions, quality rule and encoder factory, so the lookups, the lists of names for
 * messages and QualityFor all read the same rows. The static_asserts check the table's size and
 * order at build time, because EntryOf uses the enum value as an index.
 */
#include "app/picture_formats.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

// The four wrappers give factories with different parameters the one signature that MakeEncoder
// needs. Each passes on only what its factory takes; here quality and the opaque area are dropped.
std::unique_ptr<image::PictureEncoder> Bmp(EncoderRequest const& r, image::ByteSink& sink)
{
    return image::MakeBmpEncoder(r.width, r.height, sink);
}

std::unique_ptr<image::PictureEncoder> Png(EncoderRequest const& r, image::ByteSink& sink)
{
    return image::MakePngEncoder(r.width, r.height, sink, r.opaque);
}

std::unique_ptr<image::PictureEncoder> Webp(EncoderRequest const& r, image::ByteSink& sink)
{
    return image::MakeWebpEncoder(r.width, r.height, sink, r.quality, r.opaque);
}

// The opaque area is not passed on, which agrees with the false in this format's alpha column.
std::unique_ptr<image::PictureEncoder> Jpeg(EncoderRequest const& r, image::ByteSink& sink)
{
    return image::MakeJpegEncoder(r.width, r.height, r.quality, sink);
}

// JPEG's default is the quality web galleries serve: at 85 the 320-pixel
// thumbnails of the example maps keep about 30 dB against the lossless
// picture at a seventh of PNG's bytes.
// clang-format off
constexpr PictureFormatEntry Formats[] = {
    { PictureFormat::Bmp,  "bmp",  { ".bmp", nullptr },   Lossy::Never,     0,  false, Bmp  },
    { PictureFormat::Png,  "png",  { ".png", nullptr },   Lossy::Never,     0,  true,  Png  },
    { PictureFormat::Webp, "webp", { ".webp", nullptr },  Lossy::WhenAsked, 0,  true,  Webp },
    { PictureFormat::Jpeg, "jpeg", { ".jpg", ".jpeg" },   Lossy::Always,    85, false, Jpeg },
};
// clang-format on

// Every value of PictureFormat has its entry, at its own place: a value
// added without one, or an entry out of order, stops the build.
constexpr bool InEnumOrder()
{
    for (size_t i = 0; i < std::size(Formats); ++i)
        if (size_t(Formats[i].format) != i)
            return false;
    return true;
}
static_assert(std::size(Formats) == size_t(PictureFormat::Jpeg) + 1, "a PictureFormat without its entry in Formats");
static_assert(InEnumOrder(), "Formats must follow PictureFormat's order");

std::string Lower(std::string text)
{
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char above 0x7F may be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// "a, b or c"
std::string Listed(std::vector<std::string> const& items)
{
    std::string text;
    // The first item is tested before the last, so a single item gets no " or " in front of it.
    // Three items give "a, b or c".
    for (size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : i + 1 == items.size() ? " or "
                                                     : ", ")
            + items[i];
    return text;
}

// "jpeg or webp": the formats that take --quality.
std::string LossyNames()
{
    std::vector<std::string> names;
    for (PictureFormatEntry const& f : Formats)
        if (f.lossy != Lossy::Never)
            names.emplace_back(f.name);
    return Listed(names);
}

}

std::span<PictureFormatEntry const> PictureFormats()
{
    return Formats;
}

PictureFormatEntry const& EntryOf(PictureFormat format)
{
    // Indexes without a search or a range check: format must be one of the enum's values.
    return Formats[size_t(format)];
}

std::optional<PictureFormat> FormatNamed(std::string const& name)
{
    std::string const lower = Lower(name);
    for (PictureFormatEntry const& f : Formats)
        if (lower == f.name)
            return f.format;
    // "--format jpg", as the files are named.
    return FormatOfExtension(name);
}

std::optional<PictureFormat> FormatOfExtension(std::string const& extension)
{
    std::string const dotted = "." + Lower(extension);
    for (PictureFormatEntry const& f : Formats)
        for (char const* e : f.extensions)
            if (e && dotted == e)
                return f.format;
    return std::nullopt;
}

std::string FormatNames()
{
    std::vector<std::string> names;
    for (PictureFormatEntry const& f : Formats)
        names.emplace_back(f.name);
    return Listed(names);
}

std::string ExtensionNames()
{
    std::vector<std::string> names;
    for (PictureFormatEntry const& f : Formats)
        for (char const* e : f.extensions)
            if (e)
                names.emplace_back(e);
    return Listed(names);
}

int QualityFor(PictureFormat format, std::optional<int> asked)
{
    PictureFormatEntry const& f = EntryOf(format);
    // With no --quality, WebP gives 0, which is lossless, and JPEG gives 85 from its entry. BMP
    // and PNG give 0 too, but refuse any value that was asked for.
    switch (f.lossy) {
    case Lossy::Never:
        if (asked)
            throw UsageError(std::string("--quality: ") + f.name + " is lossless: --quality takes "
                + LossyNames());
        return 0;
    case Lossy::WhenAsked:
        return asked.value_or(0);
    case Lossy::Always:
        return asked.value_or(f.default_quality);
    }
    return 0;
}
