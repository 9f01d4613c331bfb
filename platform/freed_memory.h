#pragma once
// How much freed memory the allocator may keep from the system.
namespace platform {

// Has the allocator give back what is freed beyond about 1 MiB. A run that
// allocates and frees buffers of several MiB on several threads (the tile
// pyramid's bands) otherwise keeps them: glibc raises its thresholds to the
// largest buffer freed, and the full map's pyramid of 512-pixel tiles then
// peaked at 65 MB rather than 52 MB, for the same CPU time.
void KeepLittleFreedMemory();

}
