#pragma once
// Advice to the system about how a block of memory will be used.
#include <cstddef>
#include <cstdint>

namespace platform {

// A large block that is filled once from front to back: where the system
// offers huge pages, its first touch then costs one fault per 2 MiB instead
// of one per 4 KiB. Only advice; nothing changes where it is not offered.
void PreferHugePages(uint8_t* p, size_t n);

}
