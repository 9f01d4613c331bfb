#pragma once
// The options of tilescribe-render, as its command line gives them.
#include "app/pad_colour.h"
#include "render/thumbnail_size.h"

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

enum class PictureFormat {
    Bmp,
    Png,
    Webp,
    Jpeg
};

struct RenderOptions {
    enum class Action {
        Render,
        Help,
        Version,
        Info // --info: the map's facts as JSON
    };
    Action action = Action::Render;

    std::string map;               // the first map; the only one in most runs
    std::vector<std::string> maps; // every map operand, in the order given
    std::string output;            // empty: beside the map; "-": standard output; may hold a pattern
    std::string output_dir;        // --output-dir: each map's picture in this folder
    int jobs = 0;                  // -j: maps drawn at once; 0: one per core
    std::optional<PictureFormat> format;
    // Columns and rows as tilescribe takes them: X0, Y0, X1, Y1; -1 for
    // X1 or Y1 is the last drawable one.
    std::optional<std::array<int32_t, 4>> region;
    bool trees = true;
    bool minimap = false;
    ThumbnailRequest thumbnail;
    bool trees_chosen = false; // --trees or --no-trees was given
    // --tiles DIR: a web map's tile pyramid and its viewer in DIR
    // (app/tiles_run.h) instead of one picture.
    std::string tiles;
    int32_t tile_size = 256;
    std::optional<int> quality;   // --quality N, 1..100
    std::optional<PadColour> pad; // --pad COLOUR: the box filled, the picture centred on it
    bool crop = false;            // --crop: the box covered, the picture centred and cut
};

// The most maps -j draws at once.
inline constexpr int MaxJobs = 64;

// A command line that asks for nothing sensible; the message says what, in
// one line, without the program's name.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the arguments (without the program's name) as getopt_long does:
// options and the map in any order, "--" ends the options, long options may
// be abbreviated while they stay unambiguous.
RenderOptions ParseRenderOptions(std::vector<std::string> const& arguments);

// The format a file name's extension names (.bmp, .png, .webp, in any case),
// or none.
std::optional<PictureFormat> FormatOfName(std::string const& name);

// The extension of a format's files, with its dot.
char const* ExtensionOf(PictureFormat format);

// The --help text.
std::string RenderUsageText();
