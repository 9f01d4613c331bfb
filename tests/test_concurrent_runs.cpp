// Scripts start many runs at once. Eight runs of different maps writing one
// output name end with one whole picture, byte for byte that of one of the
// eight maps, and no temporary file in the folder.
#include "tests/support/map_file.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <thread>

using namespace testing_support;

namespace {

constexpr int Runs = 8;

// Map i: 12 x 12 cells, terrain and rotation differing from map to map.
std::string MapNumber(int i)
{
    std::vector<CellSpec> cells;
    cells.reserve(144);
    for (int n = 0; n < 144; ++n)
        cells.push_back({ uint8_t(i * 31 + n), uint8_t((i + n) % 4), uint8_t(n % 5 == 0 ? i * 7 + n : 255) });
    return MapBytes(12, 12, cells);
}

std::vector<std::string> Args(std::string const& map, std::string const& out)
{
    return { "Y", map, out, "0", "0", "9", "9" };
}

}

TEST(ConcurrentRuns, OneOutputNameEndsWithOneWholePicture)
{
    TempDir dir;
    std::vector<std::string> maps, singles;
    for (int i = 0; i < Runs; ++i) {
        maps.push_back(dir / ("map" + std::to_string(i) + ".bin"));
        WriteFile(maps.back(), MapNumber(i));
        std::string const single = dir / ("single" + std::to_string(i) + ".bmp");
        RunResult const r = RunTilescribe(Args(maps.back(), single));
        ASSERT_EQ(r.err, "");
        singles.push_back(ReadFile(single));
        ASSERT_EQ(singles.back().size(), 54u + 4800u * 100u);
    }
    ASSERT_EQ(std::set<std::string>(singles.begin(), singles.end()).size(), size_t(Runs)) << "the maps must give different pictures";
    std::set<std::string> const expected_names = [&] {
        auto names = Listing(dir.path());
        names.insert("shared.bmp");
        return names;
    }();

    std::string const shared = dir / "shared.bmp";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<RunResult> results(Runs);
        std::vector<std::thread> threads;
        threads.reserve(Runs);
        for (int i = 0; i < Runs; ++i)
            threads.emplace_back([&, i] { results[size_t(i)] = RunTilescribe(Args(maps[size_t(i)], shared)); });
        for (auto& t : threads)
            t.join();

        for (RunResult const& r : results) {
            EXPECT_EQ(r.exit_code, 0);
            EXPECT_EQ(r.err, "");
        }
        std::string const picture = ReadFile(shared);
        EXPECT_NE(std::find(singles.begin(), singles.end(), picture), singles.end())
            << "the picture (" << picture.size() << " bytes) is none of the eight";
        EXPECT_EQ(Listing(dir.path()), expected_names);
    }
}
