/*
 * Turns a map's path into the name of its picture, by text alone and without touching the disk.
 * LeafStart splits the path, and Folder and Stem cut their parts from that split;
 * ExpandOutputPattern puts them into a pattern, while BesideTheMap keeps the folder and swaps the
 * extension.
 */
#include "app/output_pattern.h"

namespace {

// Where the map's own name starts: after its last folder separator (both
// kinds: Windows names take either).
size_t LeafStart(std::string const& map)
{
    size_t const slash = map.find_last_of("/\\");
    return slash == std::string::npos ? 0 : slash + 1;
}

std::string Folder(std::string const& map)
{
    size_t const leaf = LeafStart(map);
    if (leaf == 0)
        return ".";
    // A map directly under the root keeps its separator, since cutting it would leave an empty
    // folder: "/a.map" gives "/", "maps/a.map" gives "maps".
    return leaf == 1 ? map.substr(0, 1) : map.substr(0, leaf - 1);
}

// The name without its extension; a leading dot starts no extension.
std::string Stem(std::string const& leaf)
{
    size_t const dot = leaf.rfind('.');
    return dot != std::string::npos && dot > 0 ? leaf.substr(0, dot) : leaf;
}

bool IsField(char c)
{
    return c == 'n' || c == 'f' || c == 'd' || c == '%';
}

}

bool IsOutputPattern(std::string const& name)
{
    for (size_t at = name.find('%'); at != std::string::npos && at + 1 < name.size(); at = name.find('%', at + 1))
        if (IsField(name[at + 1]))
            return true;
    return false;
}

std::string ExpandOutputPattern(std::string const& pattern, std::string const& map)
{
    std::string const leaf = map.substr(LeafStart(map));
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char const next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (pattern[i] != '%' || !IsField(next)) {
            out += pattern[i];
            continue;
        }
        out += next == 'n' ? Stem(leaf) : next == 'f' ? leaf
            : next == 'd'                             ? Folder(map)
                                                      : "%";
        // Skips the field's letter, so the second sign of "%%" cannot start another field: "%%n"
        // gives "%n", not a percent sign and the stem.
        ++i;
    }
    return out;
}

std::string BesideTheMap(std::string const& map, std::string const& extension)
{
    size_t const leaf = LeafStart(map);
    return map.substr(0, leaf) + Stem(map.substr(leaf)) + extension;
}
