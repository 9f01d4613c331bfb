#pragma once
// A folder without unnamed temporary files, as FUSE, NFS and SMB mounts are:
// bindfs shows a scratch folder at a second place through FUSE.
#include <string>

namespace testing_support {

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

}
