/*
 * Writes bytes to a file in binary mode, so newlines are not translated.
 */
#include "tools/artgen/containers.h"

#include <fstream>

namespace artgen {

bool WriteBinaryFile(std::string const& path, std::string const& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

}
