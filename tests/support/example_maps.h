#pragma once
// The example maps of examples/ and the cells of map file bytes, read here
// independently of the program's own reader.
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

struct ExampleMap {
    std::string name; // examples/<name>.map
    std::string seed;
    int width = 0;
    int height = 0;
};

// The list in examples/examples.txt.
inline std::vector<ExampleMap> ExampleMaps()
{
    std::vector<ExampleMap> maps;
    std::ifstream in(std::string(SOURCE_DIR) + "/examples/examples.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        ExampleMap m;
        fields >> m.name >> m.seed >> m.width >> m.height;
        maps.push_back(m);
    }
    return maps;
}

struct FileCell {
    int terrain;
    int rotation;
    int object;
};

// Cell (x, y), counted from 0, of a complete map file: the 8-byte header,
// then 23-byte records row by row; byte 0 terrain, 3 rotation, 5 object.
inline FileCell CellOf(std::string const& bytes, int width, int x, int y)
{
    size_t const at = 8 + 23 * size_t(y * width + x);
    return { uint8_t(bytes[at]), uint8_t(bytes[at + 3]), uint8_t(bytes[at + 5]) };
}

}
