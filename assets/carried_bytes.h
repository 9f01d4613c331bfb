#pragma once
// Bytes carried in the executable by the assembly files (carried_bytes.inc).
#include <cstdint>
#include <span>

// Declares the start and end symbols of carried bytes.
#define DECLARE_CARRIED(name)                \
    extern "C" uint8_t const name##_begin[]; \
    extern "C" uint8_t const name##_end[];

// The carried bytes themselves.
#define CARRIED(name) std::span<uint8_t const>(name##_begin, name##_end)
