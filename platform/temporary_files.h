#pragma once
// The temporaries outputs are written under before they take their names,
// and the sweep that removes those a stopped run left behind. The policy is
// the same on every system; listing a folder, asking whether a process still
// runs and removing a file are each system's own.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// A temporary is ".tilescribe-PID-N" beside its target: the writer's process
// id, so that a later run can tell a leftover from a file being written, and
// N counting attempts. It is short, so that it fits wherever the target's
// name fits, and hidden, so that listings do not show it.
std::string TemporaryName(uint32_t writer, unsigned attempt);

// The process that wrote a temporary of ours, or 0 for any other name.
uint32_t WriterOf(std::string_view name);

// What tells one file from another, whatever names reach it.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t file = 0;
    uint64_t size = 0;
};

// Files this run reads: no sweep removes them, whatever they are named (a
// map may be named like a temporary).
void RememberRead(FileIdentity const& file);

// Whether the file is one this run reads: by identity, or, as a second name
// through another mount may show it under another identity, by size. The
// sweep leaves such a file alone, whatever it is named.
bool ReadByThisRun(FileIdentity const& file);

}
