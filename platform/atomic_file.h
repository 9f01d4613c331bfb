#pragma once
// Writing a file so that it is never seen half-written: the bytes go to an
// unnamed (or hidden) file in the target's folder, which takes the target's
// name only once everything has been written and synced. A name that is a
// symbolic link is written through: its target is replaced, the link stays.
// Where the target may be written but not replaced (another user's file in a
// sticky folder, a file in a folder we may not write), it is written in
// place, which cannot be atomic: on failure it is cut to length 0.
#include <cstdint>
#include <span>
#include <string>

namespace platform {

// One output file, written front to back in pieces and named at the end.
// Destroying it before Commit() leaves nothing behind.
class AtomicFile {
public:
    // Checks the target and creates the temporary file. Raises EFCreateError
    // "Unable to create file "NAME"" when the file cannot be created.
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
    enum class Mode { Unnamed, Hidden, InPlace };

    [[noreturn]] void Fail(int error_number);
    // Closes what is open and removes the temporary; a file written in
    // place is cut to length 0 unless it was written whole.
    void Release(bool whole);
    bool CreateHidden();
    bool OpenInPlace();
    void CopyInPlace(int refusal);

    std::string name_;   // as given, for messages
    std::string leaf_;   // the target's own name in its folder
    std::string hidden_; // the temporary's name in that folder, once it has one
    int folder_ = -1;    // the target's folder: where links lead, not where they lie
    int fd_ = -1;
    int ticket_ = -1;    // for the clean-up should a signal stop the process
    Mode mode_ = Mode::Unnamed;
    uint64_t written_ = 0;           // bytes written so far
    uint64_t writeback_started_ = 0; // bytes the disk has been set to work on
};

// Writes the pieces, in order, as the file's whole content, with the
// promises and errors of AtomicFile.
void WriteFileAtomically(std::string const& name, std::span<std::span<uint8_t const> const> pieces);

}
