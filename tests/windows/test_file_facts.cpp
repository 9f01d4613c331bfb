// What a name leads to on Windows: the kinds the output and the clean-up
// judge a name by, from real files, folders and devices.
#include "platform/win32/file_kind.h"
#include "platform/win32/wide_text.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <windows.h>

using platform::FileKind;

TEST(FileFacts, KindsOfNames)
{
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "file.bmp", "x");
    testing_support::WriteFile(dir / "kept.bmp", "x");
    std::filesystem::create_directory(dir / "folder");
    // The attribute has to be set before the cases run, since it is all that tells kept.bmp from
    // file.bmp; ASSERT ends the test here if that fails.
    ASSERT_TRUE(::SetFileAttributesW(platform::Widen(dir / "kept.bmp").c_str(), FILE_ATTRIBUTE_READONLY));

    struct Case {
        std::string name;
        FileKind kind;
        bool read_only;
    };
    // The two names without a file fail differently in Windows: none.bmp lacks only the file,
    // none/x.bmp its folder too, and both must count as Missing. A device, or a pipe name, must
    // come out as Other.
    Case const cases[] = {
        { dir / "file.bmp", FileKind::Regular, false },
        { dir / "kept.bmp", FileKind::Regular, true },
        { dir / "folder", FileKind::Directory, false },
        { dir.path(), FileKind::Directory, false },
        { dir / "none.bmp", FileKind::Missing, false },
        { dir / "none/x.bmp", FileKind::Missing, false },
        { "NUL", FileKind::Other, false },
        { "\\\\.\\NUL", FileKind::Other, false },
        { "\\\\.\\pipe\\tilescribe-test-none", FileKind::Other, false },
    };
    for (Case const& c : cases) {
        // EXPECT lets the loop go on after a mismatch, so the trace tells which name it was.
        SCOPED_TRACE(c.name);
        platform::FileFacts const facts = platform::FactsOf(platform::Widen(c.name));
        EXPECT_EQ(facts.kind, c.kind);
        EXPECT_EQ(facts.read_only, c.read_only);
    }
    ::SetFileAttributesW(platform::Widen(dir / "kept.bmp").c_str(), FILE_ATTRIBUTE_NORMAL);
}
