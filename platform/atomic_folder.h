#pragma once
// A folder of many files that appears whole or not at all: it is filled
// under a hidden name beside its target (in the writing folder of
// temporary_files.h) and takes the target's place by renames only once
// everything in it is written. An old folder at the target stays
// until then, and is removed after.
#include <filesystem>
#include <string>

namespace platform {

class AtomicFolder {
public:
    // Sweeps the folders that stopped runs left in the writing folder beside
    // target, then creates this one. Raises EFCreateError "Unable to create
    // folder "NAME": <cause>".
    explicit AtomicFolder(std::string const& target);
    // Before Commit, removes the folder with everything in it.
    ~AtomicFolder();
    AtomicFolder(AtomicFolder const&) = delete;
    AtomicFolder& operator=(AtomicFolder const&) = delete;

    // Where the files go until Commit.
    std::filesystem::path const& Path() const { return path_; }

    // Puts the folder at the target; an old one there is removed once the
    // new one is in place. Raises EFCreateError. The files are not synced
    // first, unlike a single output's: a pyramid is hundreds of MB in
    // thousands of files, and syncing them took longer than drawing them
    // (10 s against 2 s for the full example map here). The renames still
    // make the switch whole for every reader and for a run that fails or is
    // killed; only a power cut in the seconds after a run may leave tiles
    // short, which the next run replaces.
    void Commit();

private:
    std::filesystem::path target_;
    std::filesystem::path writing_; // the writing folder beside the target
    std::filesystem::path path_;
    std::filesystem::path aside_; // where an old folder may wait, where it cannot trade places
    bool committed_ = false;
};

}
