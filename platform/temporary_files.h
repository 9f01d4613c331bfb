#pragma once
// The temporaries outputs are written under before they take their names,
// and the sweep that removes those a stopped run left behind. The policy is
// the same on every system; listing a folder, asking whether a process still
// runs and removing a file are each system's own.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Temporaries wait in one hidden folder inside the output's folder, so that
// a sweep lists them alone, however many files lie beside the output.
inline constexpr char WritingFolder[] = ".tilescribe-writing";

// A temporary is "SYSTEM-PID-N" in the writing folder: SYSTEM names the
// writer's process namespace (its machine, its boot, its container), so that
// a process number is only ever judged where it means something; PID is the
// writer's process id and N counts attempts. Short, so that it fits wherever
// the target's name fits.
std::string TemporaryName(std::string_view system, uint32_t writer, unsigned attempt);

// The token for SYSTEM: 8 hex digits hashed from what tells this process
// namespace from every other. "0" when nothing could be learnt; that token
// is nobody's own.
std::string SystemToken(std::string_view identity);

// This process's token; each system's own (Linux: the boot and the PID
// namespace; Windows: the machine).
std::string const& ThisSystemToken();

// Who wrote a temporary of ours; nothing for any other name.
struct TemporaryWriter {
    std::string system;
    uint32_t process = 0;
};
std::optional<TemporaryWriter> WriterOf(std::string_view name);

// A live writer writes all the time, so its temporary stays younger than
// this; one left alone longer is a dead run's, whatever wrote it.
inline constexpr int64_t AbandonedAfterSeconds = 3600;

// What the sweep learns of one temporary.
struct TemporaryFacts {
    bool own_system = false;  // its SYSTEM is this run's (and not "0")
    bool writer_gone = false; // asked only for an own one: no such process
    int64_t unmodified_seconds = 0;
    bool locked = false; // a writer holds a lock on it
    bool read_by_this_run = false;
};

// Whether the sweep may remove it: never a file this run reads or one that
// is locked; an own-system one whose writer is gone; any one older than
// AbandonedAfterSeconds.
bool Abandoned(TemporaryFacts const& facts);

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
