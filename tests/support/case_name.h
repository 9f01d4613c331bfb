#pragma once
// A table's case named for GoogleTest: the readable name with each run of
// characters other than letters and digits as one underscore, so that a
// failure or a skip names its case ("output is a folder" gives
// output_is_a_folder), and --gtest_filter can pick it.
#include <string>

namespace testing_support {

inline std::string CaseName(std::string const& readable)
{
    std::string name;
    for (char c : readable) {
        bool const kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (kept)
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name;
}

}
