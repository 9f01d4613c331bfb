// The entry points over maps: opened, made, read and written in place, saved.
#include "library/core_calls.h"
#include "library/error.h"
#include "library/file_output.h"
#include "library/map_handle.h"
#include "map/map_file_size.h"

#include <algorithm>
#include <memory>

namespace {

using library::Fail;
using library::Guarded;
using library::Require;

// The value moves onto the heap and *map is assigned only once new has succeeded, so a failure
// while reading, parsing or allocating leaves the caller's pointer as it was. The caller then owns
// the map and gives it back through tilescribe_map_free.
void Hand(tilescribe_map value, tilescribe_map** map)
{
    *map = new tilescribe_map(std::move(value));
}

void CheckPlace(tilescribe_map const& map, int32_t column, int32_t row)
{
    // At() does no bounds check of its own. In a map 3 cells wide, column 3 of row 0 would be
    // index 3, which is the first cell of row 1, so a wrong column would silently reach another
    // cell.
    if (column < 0 || row < 0 || column >= map.width || row >= map.height)
        Fail(TILESCRIBE_USAGE, map.name + ": no cell at column " + std::to_string(column) + ", row " + std::to_string(row) + " in a map of " + std::to_string(map.width) + " x " + std::to_string(map.height) + " cells");
}

}

extern "C" {

tilescribe_status tilescribe_map_open(char const* path, tilescribe_map** map, tilescribe_error** error)
{
    return Guarded(error, [&] {
        Require(path, "path");
        Require(map, "map");
        Hand(library::ReadMapFile(path), map);
    });
}

tilescribe_status tilescribe_map_from_bytes(void const* data, size_t size, tilescribe_map** map, tilescribe_error** error)
{
    return Guarded(error, [&] {
        // A null pointer is accepted with size 0: the vector below is then empty, and ParseMap
        // decides what to say of it.
        if (size > 0)
            Require(data, "data");
        Require(map, "map");
        // One byte past the largest map is enough to refuse a longer one.
        uint8_t const* bytes = static_cast<uint8_t const*>(data);
        size_t const kept = std::min<size_t>(size, LargestMapFileBytes + 1);
        // The bytes are copied, so the caller may release data after the call. At most 8 + 23 *
        // 220 * 220 + 1 = 1113209 are taken, however large size is.
        Hand(library::ParseMap("map in memory", std::vector<uint8_t>(bytes, bytes + kept)), map);
    });
}

tilescribe_status tilescribe_map_new(int32_t width, int32_t height, tilescribe_map** map, tilescribe_error** error)
{
    return Guarded(error, [&] {
        Require(map, "map");
        // The lower bound is 3 because the last column and row are never drawn and a region needs
        // two of each. Checking before the multiplication below also keeps a negative side from
        // becoming a huge size_t.
        if (width < 3 || width > 220 || height < 3 || height > 220)
            Fail(TILESCRIBE_USAGE, "a new map of " + std::to_string(width) + " x " + std::to_string(height) + " cells: each side takes 3..220 cells");
        tilescribe_map made { "new map", width, height, {} };
        // The vector must hold exactly width * height cells, since At() computes its index from
        // width alone.
        made.cells.assign(size_t(width) * size_t(height), tilescribe_cell { 0, 0, 255 });
        Hand(std::move(made), map);
    });
}

void tilescribe_map_free(tilescribe_map* map)
{
    delete map;
}

int32_t tilescribe_map_width(tilescribe_map const* map)
{
    return map ? map->width : 0;
}

int32_t tilescribe_map_height(tilescribe_map const* map)
{
    return map ? map->height : 0;
}

// Both strides are in bytes: a cell lies at first + column * column_stride + row * row_stride.
// Each out pointer may be null. The cells belong to the map, so the pointer ends with it.
void tilescribe_map_cells(tilescribe_map* map, tilescribe_cell** first, ptrdiff_t* column_stride, ptrdiff_t* row_stride)
{
    if (first)
        *first = map ? map->cells.data() : nullptr;
    if (column_stride)
        *column_stride = sizeof(tilescribe_cell);
    if (row_stride)
        *row_stride = map ? ptrdiff_t(sizeof(tilescribe_cell)) * map->width : 0;
}

tilescribe_status tilescribe_map_get_cell(tilescribe_map const* map, int32_t column, int32_t row, tilescribe_cell* cell, tilescribe_error** error)
{
    return Guarded(error, [&] {
        Require(map, "map");
        Require(cell, "cell");
        CheckPlace(*map, column, row);
        *cell = map->At(column, row);
    });
}

tilescribe_status tilescribe_map_set_cell(tilescribe_map* map, int32_t column, int32_t row, tilescribe_cell cell, tilescribe_error** error)
{
    return Guarded(error, [&] {
        Require(map, "map");
        CheckPlace(*map, column, row);
        // The cell is judged before it is stored, so a refused value leaves the map unchanged.
        std::string const fault = library::CellFault(cell);
        if (!fault.empty())
            Fail(TILESCRIBE_USAGE, map->name + ": the cell of column " + std::to_string(column) + ", row " + std::to_string(row) + ": " + fault);
        map->At(column, row) = cell;
    });
}

tilescribe_status tilescribe_map_save(tilescribe_map const* map, char const* path, tilescribe_error** error)
{
    return Guarded(error, [&] {
        Require(map, "map");
        Require(path, "path");
        // Values stored through the pointer from tilescribe_map_cells never passed CellFault, so
        // the whole map is checked before a file is written.
        library::CheckCells(*map);
        library::WriteMapFile(*map, path);
    });
}
}
