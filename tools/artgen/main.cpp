// artgen: paints all of the program's artwork and writes the six image
// containers. The same bytes on every run and machine.
//   artgen OUTPUT_DIR
#include "tools/artgen/containers.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: artgen OUTPUT_DIR\n");
        return 2;
    }
    std::string const dir = argv[1];
    if (!artgen::WriteTerrainContainers(dir) || !artgen::WriteSpriteContainer(dir)) {
        std::fprintf(stderr, "artgen: cannot write the containers into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
