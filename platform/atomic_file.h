#pragma once
// Writing a file so that it is never seen half-written: the bytes go to an
// unnamed (or hidden, see temporary_files.h) file in the target's folder, which takes the target's
// name only once everything has been written and synced. A name that is a
// symbolic link is written through: its target is replaced, the link stays.
// Where the target may be written but not replaced (another user's file in a
// sticky folder, a file in a folder we may not write), it is written in
// place, which cannot be atomic: on failure it is cut to length 0.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace platform {

// One output file, written front to back in pieces and named at the end.
// Destroying it before Commit() leaves nothing behind.
class AtomicFile {
public:
    // Checks the target and creates the temporary file. Raises EFCreateError
    // "Unable to create file "NAME"" when the file cannot be created, with
    // ": <cause>" after it where the system gave one.
    explicit AtomicFile(std::string const& name);
    ~AtomicFile();
    AtomicFile(AtomicFile const&) = delete;
    AtomicFile& operator=(AtomicFile const&) = delete;

    // Appends the bytes, and sets the disk to work on every few MiB as they
    // are written. Raises "Unable to write file "NAME": <cause>" and removes
    // the temporary file on failure.
    void Write(std::span<uint8_t const> bytes);
    void Write(std::span<std::span<uint8_t const> const> pieces);

    // Syncs the bytes and gives the file the target's name. Raises as Write.
    void Commit();

private:
    // Each system's own: what is open, and where.
    struct State;
    std::unique_ptr<State> state_;
};

}
