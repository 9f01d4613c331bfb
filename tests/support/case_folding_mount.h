#pragma once
// One file under two names that the system tells apart, one of them in
// another case: case_folding_mirror.py shows a folder through FUSE with names
// that ignore case, as a case-insensitive file system does.
#include <string>

namespace testing_support {

class CaseFoldingMount {
public:
    // Why no such mount can be made here, or "" when it can; asked once.
    static std::string const& Unavailable();

    // Shows `store` at `mount`, both existing folders. Throws when that fails.
    CaseFoldingMount(std::string const& store, std::string const& mount);
    ~CaseFoldingMount();
    CaseFoldingMount(CaseFoldingMount const&) = delete;
    CaseFoldingMount& operator=(CaseFoldingMount const&) = delete;

private:
    std::string mount_;
};

}
