// Any bytes, of any length, as a map file. The reader must store exactly
// what a byte-by-byte reading gives (missing bytes read as 26) or refuse a
// header the grid cannot hold, and never touch a cell outside the grid.
#include "map/map_error.h"
#include "platform/errors.h"
#include "render/map_data.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The byte at a file offset, 26 past the end.
uint8_t At(uint8_t const* data, size_t size, size_t offset)
{
    return offset < size ? data[offset] : 26;
}

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

// The expected content, computed from the bytes directly.
void CheckCells(TMapData const& map, uint8_t const* data, size_t size)
{
    int const width = At(data, size, 0);
    int const height = At(data, size, 4);
    Check(map.MapWidth == width && map.MapHeight == height);
    // With no rows, one record is still read, into cell (1, 1).
    int const records = height == 0 ? 1 : width * height;
    int const columns = width == 0 ? 1 : width;
    for (int n = 0; n < records; ++n) {
        size_t const base = 8 + 23 * size_t(n);
        TMapCell const& cell = map.Cells[n % columns + 1][n / columns + 1];
        Check(cell.Terrain == At(data, size, base));
        Check(cell.Rotation == At(data, size, base + 3) % 4);
        Check(cell.ObjectId == At(data, size, base + 5));
    }
}

bool HeaderRefused(uint8_t const* data, size_t size)
{
    int const width = At(data, size, 0);
    int const height = At(data, size, 4);
    return width > TMapData::MaxCells || height > TMapData::MaxCells || (width == 0 && height > 0);
}

}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    // The file lives in memory; its /proc name works like any path.
    static int const fd = memfd_create("map", 0);
    static std::string const path = "/proc/self/fd/" + std::to_string(fd);
    Check(fd >= 0);
    Check(ftruncate(fd, 0) == 0);
    Check(size == 0 || pwrite(fd, data, size, 0) == ssize_t(size));

    auto map = std::make_unique<TMapData>();
    try {
        map->LoadFromFile(path);
        Check(!HeaderRefused(data, size));
        CheckCells(*map, data, size);
    } catch (map::MapError const& e) {
        // A header the grid cannot hold is refused before any cell is stored.
        Check(e.kind == map::MapError::Kind::NotAMap && HeaderRefused(data, size));
    }
    return 0;
}
