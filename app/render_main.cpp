// tilescribe-render: draws a tile map file, or a rectangle of it, as a BMP,
// PNG or WebP picture or a thumbnail, for scripts: options as GNU tools take
// them, messages on standard error, an exit status for each kind of failure,
// and never a window.
#include "app/render_batch.h"
#include "app/render_options.h"
#include "app/render_run.h"
#include "assets/artwork.h"
#include "platform/command_line.h"
#include "platform/process.h"
#include "platform/standard_output.h"

#include <string_view>

namespace {

void Print(std::string_view text)
{
    platform::WriteStandardOutput({ reinterpret_cast<uint8_t const*>(text.data()), text.size() });
}

// As GNU tools state theirs: the name and version, then who holds the
// copyright, the licence, and that there is no warranty.
constexpr char const* VersionText = "tilescribe-render " TILESCRIBE_VERSION "\n"
                                    "Copyright (C) 2026 The Tilescribe developers.\n"
                                    "License MIT: <https://opensource.org/license/mit>.\n"
                                    "This is free software: you are free to change and redistribute it.\n"
                                    "There is NO WARRANTY, to the extent permitted by law.\n";

}

int main(int argc, char** argv)
{
    platform::PrepareProcess();
    // Split as the system splits, as scripts and process libraries quote for
    // any program but tilescribe.
    platform::CommandLine const command_line = platform::ReadCommandLine(argc, argv, platform::Splitting::System);

    RenderOptions options;
    try {
        options = ParseRenderOptions(command_line.arguments);
    } catch (UsageError const& e) {
        ReportUsageError(e.what());
        return int(RenderStatus::Usage);
    }

    try {
        if (options.action == RenderOptions::Action::Help) {
            Print(RenderUsageText());
            return 0;
        }
        if (options.action == RenderOptions::Action::Version) {
            Print(VersionText);
            return 0;
        }
    } catch (std::exception const& e) {
        ReportFailure(e.what());
        return int(RenderStatus::CannotWrite);
    }

    // A map's facts need no pictures.
    if (options.action == RenderOptions::Action::Info)
        return int(RunInfo(options));
    assets::Artwork artwork;
    artwork.LoadDecodedPictures();
    if (IsBatch(options))
        return int(RunBatch(options, artwork));
    return int(RunRender(options, artwork));
}
