#pragma once
// How long a complete map file is: the 8-byte header, then one 23-byte
// record per cell.
#include <cstdint>
#include <string>

inline constexpr uint64_t MapHeaderBytes = 8;
inline constexpr uint64_t MapRecordBytes = 23;

constexpr uint64_t CompleteMapFileSize(int32_t width, int32_t height)
{
    return MapHeaderBytes + MapRecordBytes * uint64_t(width) * uint64_t(height);
}

// The most a map needs: 220 x 220 cells.
inline constexpr uint64_t LargestMapFileBytes = CompleteMapFileSize(220, 220);

// What is missing from a map file whose header states width x height cells,
// as one phrase ("ends before its header: 5 of 8 bytes"), or "" when the
// file holds its header and every record. Raises map::MapError (Unreadable)
// "Unable to read the size of file "NAME": <cause>" when the file's size
// cannot be read.
std::string MissingFromMapFile(std::string const& name, int32_t width, int32_t height);

// The same phrase for a map of size bytes, read as a stream.
std::string MissingFromMapBytes(uint64_t size, int32_t width, int32_t height);
