#pragma once
// The picture formats tilescribe-render writes: one entry each, which the
// options, the output's name and the run all read. A format is added by
// adding its value to PictureFormat and its entry to the table; the table's
// size and order are checked when it is compiled.
#include "app/render_options.h"
#include "image/byte_sink.h"
#include "image/picture_encoder.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>

// How a format takes --quality.
enum class Lossy {
    Never,     // lossless only: --quality is refused
    WhenAsked, // lossless unless --quality is given
    Always,    // always lossy, at its default quality unless given
};

// What a format's encoder is asked for; quality 0 is lossless.
struct EncoderRequest {
    int width = 0, height = 0;
    int quality = 0;
    std::optional<image::OpaqueArea> opaque; // none: every pixel opaque
};

using MakeEncoder = std::unique_ptr<image::PictureEncoder> (*)(EncoderRequest const& request, image::ByteSink& sink);

struct PictureFormatEntry {
    PictureFormat format;
    char const* name;                      // as --format takes it
    std::array<char const*, 2> extensions; // with their dots; the first is written; nullptr for none
    Lossy lossy;
    int default_quality; // for Lossy::Always
    bool alpha;          // can hold transparent pixels
    MakeEncoder make;
};

// Every format, in PictureFormat's order.
std::span<PictureFormatEntry const> PictureFormats();

PictureFormatEntry const& EntryOf(PictureFormat format);

// The format --format or an extension (without its dot) names, in any case.
std::optional<PictureFormat> FormatNamed(std::string const& name);
std::optional<PictureFormat> FormatOfExtension(std::string const& extension);

// "bmp, jpeg, png or webp"; with dots, ".bmp, .jpg, .jpeg, .png or .webp".
std::string FormatNames();
std::string ExtensionNames();

// The quality to encode at, 0 for lossless: what --quality asked, or the
// format's default. Raises UsageError for a quality a lossless format is
// asked for.
int QualityFor(PictureFormat format, std::optional<int> asked);
