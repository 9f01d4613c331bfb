// artgen paints the sprite container the program carries, byte for byte.
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using namespace testing_support;

TEST(ArtgenSprites, RegeneratesTheCommittedSpriteContainer)
{
    TempDir dir;
    RunResult const r = RunProgram(ARTGEN_BINARY, { ARTGEN_BINARY, dir.path() });
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::string const made = ReadFile(dir / "ilTrees.imagelist");
    std::string const committed = ReadFile(std::string(SOURCE_DIR) + "/assets/ilTrees.imagelist");
    // Comparing the sizes first makes a failure print both lengths; the contents are compared
    // inside EXPECT_TRUE, which prints only the hint and not two binary containers.
    EXPECT_EQ(made.size(), committed.size());
    EXPECT_TRUE(made == committed) << "run artgen and copy ilTrees.imagelist into assets/";
}
