/*
 * Turns the argument list into one filled RenderOptions, or throws a UsageError that names what is
 * wrong. ParseRenderOptions runs getopt_long over a copy of the arguments and passes an option's
 * text to a small parser that checks this one value. Rules that join several options wait until
 * the scan is over, so they hold whatever order the options come in. getopt_long keeps its place
 * in globals (optind, optarg, optopt), so two parses must not run at once. The functions at the
 * end tie file names to formats and hold the help text.
 */
#include "app/render_options.h"

#include "app/picture_formats.h"
#include "platform/errors.h"
#include "platform/int_conv.h"

#include <algorithm>
#include <charconv>
#include <getopt.h>

namespace {

// The values start at 256, above every character code, so one switch can serve letters and long
// options together, and ShortOption can tell the two apart.
enum LongOnly {
    OptRegion = 256,
    OptTrees,
    OptNoTrees,
    OptFormat,
    OptFit,
    OptSize,
    OptScale,
    OptMinimap,
    OptHelp,
    OptVersion,
    OptTiles,
    OptTileSize,
    OptQuality,
    OptPad,
    OptCrop,
    OptInfo,
    OptOutputDir,
    OptKeepGoing
};

// With a null third field getopt_long returns the fourth, so --output and -o reach the same case,
// as do --jobs and -j. The row of zeros ends the table for getopt_long and has to stay last.
option const LongOptions[] = {
    { "output", required_argument, nullptr, 'o' },
    { "region", required_argument, nullptr, OptRegion },
    { "trees", no_argument, nullptr, OptTrees },
    { "no-trees", no_argument, nullptr, OptNoTrees },
    { "format", required_argument, nullptr, OptFormat },
    { "fit", required_argument, nullptr, OptFit },
    { "size", required_argument, nullptr, OptSize },
    { "scale", required_argument, nullptr, OptScale },
    { "minimap", no_argument, nullptr, OptMinimap },
    { "help", no_argument, nullptr, OptHelp },
    { "version", no_argument, nullptr, OptVersion },
    { "tiles", required_argument, nullptr, OptTiles },
    { "tile-size", required_argument, nullptr, OptTileSize },
    { "quality", required_argument, nullptr, OptQuality },
    { "pad", required_argument, nullptr, OptPad },
    { "crop", no_argument, nullptr, OptCrop },
    { "info", no_argument, nullptr, OptInfo },
    { "output-dir", required_argument, nullptr, OptOutputDir },
    { "jobs", required_argument, nullptr, 'j' },
    { "keep-going", no_argument, nullptr, OptKeepGoing },
    { nullptr, 0, nullptr, 0 },
};

// A number in any form tilescribe takes; the message names the option.
int32_t Number(std::string const& option, std::string_view text)
{
    // The conversion error becomes a UsageError so that callers have one type to deal with; Size
    // depends on this when it tries one split after another.
    try {
        return platform::StrToInt(text);
    } catch (platform::EConvertError const& e) {
        throw UsageError(option + ": " + e.what());
    }
}

int32_t PositiveNumber(std::string const& option, std::string_view text)
{
    int32_t const n = Number(option, text);
    // Zero is refused along with the negatives: CheckCell reads a fit or box_width of 0 as an
    // option that was not given.
    if (n <= 0)
        throw UsageError(option + ": " + std::string(text) + " is not a positive number of pixels");
    return n;
}

// Only the form is checked here, since the map's size is not known yet. "0,0,9,-1" comes back as
// {0, 0, 9, -1}, the -1 still standing for the last drawable row.
std::array<int32_t, 4> Region(std::string const& text)
{
    std::array<int32_t, 4> r {};
    size_t from = 0;
    for (size_t i = 0; i < r.size(); ++i) {
        size_t const comma = text.find(',', from);
        bool const last = i + 1 == r.size();
        // A comma has to follow each of the first three numbers and must not follow the fourth.
        // "1,2,3" fails at i = 2, where the comma is missing; "1,2,3,4,5" fails at i = 3, where
        // there is one too many.
        if (last != (comma == std::string::npos))
            throw UsageError("--region: '" + text + "' is not four numbers X0,Y0,X1,Y1");
        r[i] = Number("--region", std::string_view(text).substr(from, last ? std::string::npos : comma - from));
        // After the fourth number comma is npos and this wraps to 0, which does no harm because
        // the loop ends there.
        from = comma + 1;
    }
    return r;
}

// One split of WxH at the separator `x`: both sides numbers of pixels, or
// left out. Throws a UsageError naming the side that is not.
void SplitSize(std::string_view text, size_t x, ThumbnailRequest& t)
{
    // A side left out keeps the value t already has: "640x" sets the width alone, "x480" the
    // height alone. Size has already refused a lone x, so at least one side is present.
    if (x > 0)
        t.width = PositiveNumber("--size", text.substr(0, x));
    if (x + 1 < text.size())
        t.height = PositiveNumber("--size", text.substr(x + 1));
}

// WxH, Wx or xH: a side left out follows the picture's aspect. A side may be
// hexadecimal (0x10x20 is 16 x 20): where the text holds several x, the
// first that leaves a number on each side separates them; no other can,
// since a side holds an x only as a 0x before its digits and 0 is no size.
void Size(std::string const& text, ThumbnailRequest& t)
{
    size_t const x = text.find_first_of("xX");
    if (x == std::string::npos || (x == 0 && x + 1 == text.size()))
        throw UsageError("--size: '" + text + "' is not WIDTHxHEIGHT, WIDTHx or xHEIGHT");
    // With a single x there is nothing to choose between, so SplitSize's own error goes out and
    // says which text is no number of pixels.
    if (text.find_first_of("xX", x + 1) == std::string::npos)
        return SplitSize(text, x, t);
    // For "0x10x20" the split at index 1 gives a width of 0 and is refused; the one at index 4
    // gives 0x10 and 20, and is kept.
    for (size_t at = x; at != std::string::npos; at = text.find_first_of("xX", at + 1)) {
        // SplitSize may set the width before the height throws. Working on a copy keeps such a
        // half-read size out of t and out of the next try.
        ThumbnailRequest candidate = t;
        try {
            SplitSize(text, at, candidate);
        } catch (UsageError const&) {
            continue;
        }
        t = candidate;
        return;
    }
    throw UsageError("--size: '" + text + "' is not WIDTHxHEIGHT, WIDTHx or xHEIGHT");
}

double Scale(std::string const& text)
{
    double f = 0;
    auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), f);
    // from_chars stops at the first character it cannot use, so the end is compared too: "0.5x" is
    // refused. The range is tested as a negated whole because "nan" parses as a number and fails
    // both comparisons.
    if (error != std::errc() || end != text.data() + text.size() || !(f > 0 && f <= 1))
        throw UsageError("--scale: '" + text + "' is not a number above 0 and at most 1");
    return f;
}

PictureFormat Format(std::string const& text)
{
    if (auto const format = FormatNamed(text))
        return *format;
    throw UsageError("--format: unknown format '" + text + "' (" + FormatNames() + ")");
}

int Quality(std::string const& text)
{
    // Only the range is settled here. The format may still depend on the output's name, so whether
    // it takes a quality is left to QualityFor, called in app/render_run.cpp.
    int32_t const q = Number("--quality", text);
    if (q < 1 || q > 100)
        throw UsageError("--quality: " + text + " is not a quality from 1 to 100");
    return q;
}

// N, or WxH for a box.
void Fit(std::string const& text, ThumbnailRequest& t)
{
    size_t const x = text.find_first_of("xX");
    // A text that opens with 0x is read as one hexadecimal number: "0x100" is a fit of 256, not a
    // box with a width of 0.
    if (x == std::string::npos || text.starts_with("0x") || text.starts_with("0X")) {
        t.fit = PositiveNumber("--fit", text);
        return;
    }
    // A box needs both sides, unlike --size, where one may be left out.
    if (x == 0 || x + 1 == text.size())
        throw UsageError("--fit: '" + text + "' is not N or WIDTHxHEIGHT");
    t.box_width = PositiveNumber("--fit", std::string_view(text).substr(0, x));
    t.box_height = PositiveNumber("--fit", std::string_view(text).substr(x + 1));
}

// --pad and --crop shape the box that --fit gives.
void CheckCell(RenderOptions const& o)
{
    if (o.pad && o.crop)
        throw UsageError("--pad fills the box around the picture, --crop cuts the picture to it: name one of them");
    char const* const option = o.pad ? "--pad" : "--crop";
    // Fit sets either fit or both box sides, each above 0, so these two zeros mean that no --fit
    // was given. --size and --scale set neither field and do not count as a box.
    if ((o.pad || o.crop) && o.thumbnail.fit == 0 && o.thumbnail.box_width == 0)
        throw UsageError(std::string(option) + " takes the box of --fit N or --fit WxH");
}

// --tiles writes a folder of every scale: no single picture's options.
void CheckTilesOptions(RenderOptions const& o)
{
    // An empty folder name means that one picture is drawn, and none of the rules below apply.
    if (o.tiles.empty())
        return;
    if (!o.output.empty())
        throw UsageError("--tiles writes a folder and takes no --output");
    if (o.minimap || o.thumbnail.Wanted())
        throw UsageError("--tiles draws every scale and takes no --minimap, --fit, --size or --scale");
    // format is an optional: when --format was not given it equals no format, so the check passes.
    if (o.format == PictureFormat::Bmp)
        throw UsageError("--tiles writes png or webp tiles, not bmp");
}

// Gives back a letter's code and turns everything else into 0: 'o' stays 'o', while OptTrees, 257,
// becomes 0. Callers take 0 as "not a short option".
int ShortOption(int c)
{
    return c > 0 && c < 256 ? c : 0;
}

// The option as the user wrote it, for messages: "--regio" or "-x".
std::string Written(char const* argument, int short_option)
{
    if (short_option != 0)
        return std::string("-") + char(short_option);
    std::string text = argument ? argument : "";
    // Cuts an attached value off: "--trees=yes" becomes "--trees". Without an equals sign find
    // gives npos and the whole text stays.
    return text.substr(0, text.find('='));
}

}

// Scans the options first, then collects the operands, then checks the options against each other.
// Most options given twice keep the later value; the thumbnail options are counted instead. Help
// and version return from inside the scan, so they need no map and nothing after them is looked
// at, though an error before them is still thrown.
RenderOptions ParseRenderOptions(std::vector<std::string> const& arguments)
{
    // getopt_long permutes the vector it is given: a copy of ours.
    std::vector<std::string> copy = arguments;
    // The pointers lead into the strings of copy, which must not be resized or changed while argv
    // is in use.
    std::vector<char*> argv;
    static char program[] = "tilescribe-render";
    argv.push_back(program);
    for (std::string& a : copy)
        argv.push_back(a.data());
    // getopt_long expects a null pointer after the last argument, as main's argv has; argc leaves
    // it out of the count.
    argv.push_back(nullptr);
    int const argc = int(argv.size() - 1);

    RenderOptions o;
    int thumbnail_options = 0;
    opterr = 0; // our own messages, in one line
    optind = 0; // a fresh scan (GNU and MinGW alike)
    for (;;) {
        // The leading colon makes getopt_long return ':' for a missing argument rather than '?',
        // which is what keeps that case apart from the default one below.
        int const c = getopt_long(argc, argv.data(), ":o:hj:", LongOptions, nullptr);
        if (c == -1)
            break;
        // optarg is null for an option that takes no argument, and a std::string must not be built
        // from null.
        std::string const arg = optarg ? optarg : "";
        switch (c) {
        case 'o':
            // An empty name is a script's empty variable, never a wish for
            // the default name beside the map.
            if (arg.empty())
                throw UsageError("--output: the file name is empty");
            o.output = arg;
            break;
        case OptRegion:
            o.region = Region(arg);
            break;
        case OptTrees:
            o.trees = true;
            // trees is true from the start, so its value alone cannot show whether the user asked
            // for it.
            o.trees_chosen = true;
            break;
        case OptNoTrees:
            o.trees = false;
            o.trees_chosen = true;
            break;
        case OptFormat:
            o.format = Format(arg);
            break;
        case OptFit:
            // Starts from a blank request. An earlier thumbnail option is not forgotten by this,
            // as the count still refuses the pair after the scan.
            o.thumbnail = {};
            Fit(arg, o.thumbnail);
            ++thumbnail_options;
            break;
        case OptSize:
            Size(arg, o.thumbnail);
            ++thumbnail_options;
            break;
        case OptScale:
            o.thumbnail.scale = Scale(arg);
            ++thumbnail_options;
            break;
        case OptMinimap:
            o.minimap = true;
            break;
        case OptTiles:
            if (arg.empty())
                throw UsageError("--tiles: the folder name is empty");
            o.tiles = arg;
            break;
        case OptTileSize:
            o.tile_size = Number("--tile-size", arg);
            // The comparison is made on the number, not the text, so 0x100 passes as 256.
            if (o.tile_size != 256 && o.tile_size != 512)
                throw UsageError("--tile-size: " + arg + " is not 256 or 512");
            break;
        case OptQuality:
            o.quality = Quality(arg);
            break;
        case OptPad:
            o.pad = ParsePadColour(arg);
            break;
        case OptCrop:
            o.crop = true;
            break;
        case OptOutputDir:
            if (arg.empty())
                throw UsageError("--output-dir: the folder name is empty");
            o.output_dir = arg;
            break;
        case 'j':
            o.jobs = Number("--jobs", arg);
            // 0 is refused when written out, though it is the field's default, where it means one
            // job per core.
            if (o.jobs < 1 || o.jobs > MaxJobs)
                throw UsageError("--jobs: " + arg + " is not a number of maps from 1 to " + std::to_string(MaxJobs));
            break;
        case OptKeepGoing:
            break; // what a run of many maps always does
        case OptInfo:
            // Unlike help, this does not return: the scan goes on to find the map, and a later
            // --help or --version still replaces the action.
            o.action = RenderOptions::Action::Info;
            break;
        case 'h':
        case OptHelp:
            o.action = RenderOptions::Action::Help;
            return o;
        case OptVersion:
            o.action = RenderOptions::Action::Version;
            return o;
        case ':':
            // The word scanned last stands just before optind. For a long-only option such as
            // --region ShortOption gives 0, and the name is taken from that word.
            throw UsageError("option '" + Written(argv[optind - 1], ShortOption(optopt)) + "' requires an argument");
        default:
            // glibc sets optopt to the short option's letter, to 0 for an
            // unknown or ambiguous long option, and to the option's value
            // for a long option given an argument it does not take.
            if (ShortOption(optopt) != 0)
                throw UsageError(std::string("invalid option -- '") + char(optopt) + "'");
            // "--trees=yes" ends here: optopt holds OptTrees, which is no letter but is not 0
            // either.
            if (optopt != 0)
                throw UsageError("option '" + Written(argv[optind - 1], 0) + "' doesn't allow an argument");
            throw UsageError("unrecognized or ambiguous option '" + Written(argv[optind - 1], 0) + "'");
        }
    }

    // getopt_long has moved the operands behind the options by now, so those from optind up to
    // argc are the maps.
    if (optind >= argc)
        throw UsageError("missing map file operand");
    // Builds new strings from the pointers, so the names outlive copy and argv.
    o.maps.assign(argv.begin() + optind, argv.begin() + argc);
    o.map = o.maps.front();
    for (std::string const& map : o.maps)
        if (map.empty())
            throw UsageError("the map file name is empty");
    if (o.action == RenderOptions::Action::Info && o.maps.size() > 1)
        throw UsageError(std::string("extra operand '") + o.maps[1] + "': --info takes one map");
    // A count catches a repeat as well as a mix: "--fit 100 --fit 200" is refused like "--fit 100
    // --scale 0.5".
    if (thumbnail_options > 1)
        throw UsageError("--fit, --size and --scale each give the thumbnail's size: name one of them");
    if (o.minimap && o.thumbnail.Wanted())
        throw UsageError("--minimap draws one pixel per cell and takes no --fit, --size or --scale");
    CheckTilesOptions(o);
    CheckCell(o);
    return o;
}

std::optional<PictureFormat> FormatOfName(std::string const& name)
{
    size_t const dot = name.rfind('.');
    size_t const slash = name.find_last_of("/\\");
    // A dot before the last slash belongs to a folder: "out.d/map" has no extension, while
    // "out.d/map.png" has "png". Both kinds of slash count on every platform.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::nullopt;
    return FormatOfExtension(name.substr(dot + 1));
}

char const* ExtensionOf(PictureFormat format)
{
    // A format may go by several extensions; the first in its entry is the one that default output
    // names get.
    return EntryOf(format).extensions[0];
}

// The text is written by hand: a new row in LongOptions, or a changed default in RenderOptions
// such as the tile size of 256, has to be carried over here.
std::string RenderUsageText()
{
    return "Usage: tilescribe-render [OPTION]... MAP...\n"
           "  or:  tilescribe-render --info MAP\n"
           "Draw a tile map file, or a rectangle of it, as a BMP, PNG, WebP or JPEG picture.\n"
           "\n"
           "  -o, --output=FILE     write the picture to FILE; - is standard output, never\n"
           "                        a terminal (default: the map's name with the\n"
           "                        format's extension); with several maps a pattern:\n"
           "                        %n the map's name without its extension, %f with\n"
           "                        it, %d its folder, %% a percent sign\n"
           "      --output-dir=DIR  write each map's picture into DIR (named as -o's\n"
           "                        pattern says, else %n with the format's extension)\n"
           "  -j, --jobs=N          draw N maps at once (default: one per core)\n"
           "      --keep-going      go on after a map that fails (always done; stated\n"
           "                        for scripts)\n"
           "      --info            print the map's facts as JSON: its size in cells,\n"
           "                        the drawable region, the picture's size, the\n"
           "                        terrains and objects used\n"
           "      --format=FORMAT   bmp, png, webp or jpeg (default: from the output's\n"
           "                        extension, .jpg or .jpeg for jpeg; png on standard\n"
           "                        output)\n"
           "      --quality=N       lossy, at a quality of 1 to 100: webp is lossless\n"
           "                        without it; jpeg is always lossy, at 85 (a quality\n"
           "                        for the web) without it; bmp and png take none\n"
           "      --region=X0,Y0,X1,Y1\n"
           "                        the first and last column and row, counted from 0;\n"
           "                        -1 for X1 or Y1 is the last drawable one\n"
           "                        (default: the whole drawable map)\n"
           "      --trees           draw trees and other objects (the default)\n"
           "      --no-trees        draw the terrain alone\n"
           "      --fit=N           a thumbnail whose longer side is N pixels\n"
           "      --fit=WxH         a thumbnail inside a box of W x H pixels, its aspect\n"
           "                        kept (the box of --fit=N is N x N)\n"
           "      --pad=COLOUR      the whole box, the thumbnail centred on COLOUR:\n"
           "                        #rrggbb, #rgb, a name such as white, or transparent\n"
           "                        (png and webp only)\n"
           "      --crop            the whole box, covered by the thumbnail, which is\n"
           "                        centred and cut to it\n"
           "      --size=WxH        a thumbnail of W x H pixels, stretched to them when\n"
           "                        the picture's aspect differs; with Wx or xH the\n"
           "                        other side keeps the picture's aspect\n"
           "      --scale=F         a thumbnail F times the full size (0 < F <= 1)\n"
           "      --minimap         one pixel per cell, in the mini-map colours\n"
           "      --tiles=DIR       a zoomable web map in DIR: tiles at every scale\n"
           "                        (DIR/{trees,terrain}/Z/X/Y.png or .webp), tiles.json\n"
           "                        and index.html, a viewer that opens from the folder;\n"
           "                        both layers unless --trees or --no-trees is given\n"
           "      --tile-size=N     256 (the default) or 512 pixels a tile\n"
           "  -h, --help            display this help and exit\n"
           "      --version         output version information and exit\n"
           "\n"
           "Numbers take tilescribe's forms: decimal, $ or 0x hexadecimal, % binary,\n"
           "& octal.\n"
           "\n"
           "Several maps are drawn -j at a time; each map's outcome is one line on\n"
           "standard error, and a map that fails stops no other. On a terminal a\n"
           "progress line follows them. Two maps that would have one output are\n"
           "refused before any is drawn.\n"
           "\n"
           "Exit status (of several maps: 0 when every picture was written, else the\n"
           "highest status of those that failed):\n"
           " 0  the picture was written\n"
           " 1  an unexpected failure (such as memory running out)\n"
           " 2  a wrong command line\n"
           " 3  the map file cannot be read or is not a complete map\n"
           " 4  the region lies outside the map's drawable cells\n"
           " 5  the picture cannot be written\n"
           "A reader of standard output that goes away ends the run by SIGPIPE,\n"
           "without a message, as other filters end.\n";
}
