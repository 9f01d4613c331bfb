#include "tests/support/temp_dir.h"

#include <filesystem>
#include <random>
#include <stdexcept>

namespace testing_support {

// A new folder of a random name: creating it fails if the name is taken,
// so no other process's folder is ever used.
TempDir::TempDir()
{
    std::random_device random;
    auto const base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto const folder = base / ("tilescribe-test-" + std::to_string(random()));
        std::error_code ec;
        if (std::filesystem::create_directory(folder, ec)) {
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
            path_ = folder.generic_string();
            return;
        }
    }
    throw std::runtime_error("cannot create a scratch folder");
}

TempDir::~TempDir()
{
    std::error_code ec;
    // Give back write permission that a test may have taken away.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::set<std::string> Listing(std::string const& folder)
{
    std::set<std::string> names;
    for (auto const& entry : std::filesystem::recursive_directory_iterator(folder)) {
        std::string const name = entry.path().lexically_relative(folder).string();
        names.insert(!entry.is_symlink() && entry.is_directory() ? name + "/" : name);
    }
    return names;
}

}
