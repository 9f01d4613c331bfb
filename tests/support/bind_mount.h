#pragma once
// A folder without unnamed temporary files, as FUSE, NFS and SMB mounts are:
// bindfs shows a scratch folder at a second place through FUSE.
#include <memory>
#include <string>

namespace testing_support {

// FUSE 2 and FUSE 3 name their unmount tool differently; "" when neither is there.
std::string Fusermount();

class BindMount {
public:
    // Why no such mount can be made here, or "" when it can.
    static std::string Unavailable();

    // Shows `store` at `mount`, both existing folders. Throws when that fails.
    BindMount(std::string const& store, std::string const& mount);
    ~BindMount();
    BindMount(BindMount const&) = delete;
    BindMount& operator=(BindMount const&) = delete;

private:
    std::string mount_;
};

// BindMount::Unavailable, asked once.
std::string const& BindfsUnavailable();

// store/ in the folder shown at fuse/ (both made here), a folder without
// unnamed temporary files; null when bindfs cannot mount here.
std::shared_ptr<BindMount> MountFuse(std::string const& folder);

}
