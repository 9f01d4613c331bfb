#pragma once
// The files of the --tiles viewer, carried in tilescribe-render (which links
// tilescribe_viewer): each with its name in the pyramid's folder.
#include <cstdint>
#include <span>

namespace assets {

struct CarriedFile {
    char const* name; // relative to the pyramid's folder, with '/'
    std::span<uint8_t const> bytes;
};

std::span<CarriedFile const> ViewerFiles();

}
