#pragma once
// Scratch folders for tests, and what they hold.
#include <set>
#include <string>

namespace testing_support {

// A fresh folder, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(TempDir const&) = delete;
    TempDir& operator=(TempDir const&) = delete;

    std::string const& path() const { return path_; }
    std::string operator/(std::string const& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Every entry under the folder, hidden ones included, as paths relative to
// it; folders end in a slash. Symbolic links are listed, not followed.
std::set<std::string> Listing(std::string const& folder);

}
