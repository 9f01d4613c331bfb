// How a Windows command line falls apart into arguments. tilescribe's rule:
// blanks and control characters separate, double quotes (and single quotes
// that begin an argument) keep blanks and are dropped, a backslash is an
// ordinary character. The system's rule, which tilescribe-render follows:
// as CommandLineToArgvW splits, which the cases check against the real one.
#include "platform/win32/command_line_split.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include <shellapi.h>

namespace {

// The line starts with the program's name, but the arguments leave it out: "t.exe a" would expect
// just "a". An empty list means that nothing follows the name, which differs from a list holding
// one empty string, as "" in quotes gives.
struct Case {
    char const* name;
    std::wstring line;
    std::vector<std::wstring> arguments;
};

// Has to stay in the namespace of Case, where googletest looks for it.
void PrintTo(Case const& c, std::ostream* out)
{
    *out << c.name;
}

// Serves both suites. The names in the tables are free text with blanks, which googletest doesn't
// accept in a test name, so they go through CaseName first. Two cases of one table must not end up
// with the same name.
std::string NameOf(testing::TestParamInfo<Case> const& info)
{
    return testing_support::CaseName(info.param.name);
}

// clang-format off
Case const ScriptCases[] = {
    { "plain", L"tilescribe.exe Y map.map out.bmp 0 0 -1 -1", { L"Y", L"map.map", L"out.bmp", L"0", L"0", L"-1", L"-1" } },
    { "double quotes with blanks and backslashes", L"tilescribe.exe N \"C:\\My Maps\\big one.map\" \"D:\\out put.bmp\"",
        { L"N", L"C:\\My Maps\\big one.map", L"D:\\out put.bmp" } },
    { "program name in double quotes", L"\"C:\\Program Files\\Tilescribe\\tilescribe.exe\" a b", { L"a", L"b" } },
    { "argument right after the quoted program name", L"\"C:\\Program Files\\t.exe\"a b", { L"a", L"b" } },
    { "single quotes", L"t.exe 'a b' c", { L"a b", L"c" } },
    { "each quote inside the other", L"t.exe \"it's\" 'say \"hi\"'", { L"it's", L"say \"hi\"" } },
    { "apostrophe inside a word", L"t.exe C:\\Users\\O'Brien\\m.map 'C:\\My Maps\\x.map'", { L"C:\\Users\\O'Brien\\m.map", L"C:\\My Maps\\x.map" } },
    { "apostrophes after a word's start", L"t.exe O'Brien's 'a'b' c'", { L"O'Brien's", L"ab'", L"c'" } },
    { "quotes inside a word", L"t.exe a\"b c\"d", { L"ab cd" } },
    { "backslash before the closing quote", L"t.exe \"C:\\My Maps\\\" next", { L"C:\\My Maps\\", L"next" } },
    { "backslashes ordinary", L"t.exe a\\\\b \\\"c", { L"a\\\\b", L"\\c" } },
    { "empty argument", L"t.exe \"\" x", { L"", L"x" } },
    { "quote open to the end", L"t.exe \"open to the end", { L"open to the end" } },
    { "control characters separate", L"t.exe\ta\t\tb\r\nc\x01" L"d", { L"a", L"b", L"c", L"d" } },
    { "blanks only", L"t.exe   \t ", {} },
    { "program name only", L"t.exe", {} },
    { "nothing", L"", {} },
    { "beyond ASCII", L"t.exe Y \u00dcbersicht.map \u5730\u56f3.bmp", { L"Y", L"\u00dcbersicht.map", L"\u5730\u56f3.bmp" } },
};

// Each line as Python's subprocess (list2cmdline) and Wine quote a list of
// arguments, and the lines other quoting gives.
Case const SystemCases[] = {
    { "plain", L"t.exe --fit 320 -o out.png map.map", { L"--fit", L"320", L"-o", L"out.png", L"map.map" } },
    { "single quote starts a name", L"t.exe 'x.map", { L"'x.map" } },
    { "single quotes around a blank", L"t.exe 'a b'", { L"'a", L"b'" } },
    { "blank in double quotes", L"t.exe \"a b.map\"", { L"a b.map" } },
    { "escaped double quote alone", L"t.exe \\\"", { L"\"" } },
    { "escaped double quote in a word", L"t.exe a\\\"b", { L"a\"b" } },
    { "backslashes ordinary", L"t.exe C:\\maps\\a.map \\\\server\\x", { L"C:\\maps\\a.map", L"\\\\server\\x" } },
    { "backslashes doubled before a closing quote", L"t.exe \"C:\\My Maps\\\\\" next", { L"C:\\My Maps\\", L"next" } },
    { "odd backslashes before a quote", L"t.exe a\\\\\\\"b", { L"a\\\"b" } },
    { "even backslashes before a quote", L"t.exe a\\\\\"b c\"", { L"a\\b c" } },
    { "quotes inside a word", L"t.exe a\"b c\"d", { L"ab cd" } },
    { "empty argument", L"t.exe \"\" x", { L"", L"x" } },
    { "quote open to the end", L"t.exe \"open to the end", { L"open to the end" } },
    { "three quotes in a quoted stretch", L"t.exe \"a\"\"\"b c\"", { L"a\"b c" } },
    { "two quotes in a quoted stretch", L"t.exe \"a\"\"b c\"", { L"a\"b", L"c" } },
    { "tabs separate, other control characters do not", L"t.exe\ta\t\tb\nc", { L"a", L"b\nc" } },
    { "program name in double quotes", L"\"C:\\Program Files\\t.exe\" a", { L"a" } },
    { "blanks only", L"t.exe   \t ", {} },
    { "beyond ASCII", L"t.exe \"\u00dcber sicht.map\" \u5730\u56f3.bmp", { L"\u00dcber sicht.map", L"\u5730\u56f3.bmp" } },
};
// clang-format on

class ScriptSplitting : public testing::TestWithParam<Case> { };
// A fixture of its own keeps the two tables apart, so both can have a case called "plain", and one
// line can be expected to split differently: 'a b' in single quotes is one argument in the script
// table but two here, 'a and b'.
class SystemSplitting : public testing::TestWithParam<Case> { };

}

TEST_P(ScriptSplitting, SplitsAsScriptsQuote)
{
    EXPECT_EQ(platform::SplitCommandLine(GetParam().line), GetParam().arguments);
}

INSTANTIATE_TEST_SUITE_P(CommandLine, ScriptSplitting, testing::ValuesIn(ScriptCases), NameOf);

// Backslashes count here only before a double quote, where each pair gives one: a\\\"b has three,
// so one backslash and a literal quote remain, while the two in a\\"b c" leave one backslash and a
// quote that opens a stretch.
TEST_P(SystemSplitting, SplitsAsTheSystemDoes)
{
    // Being an EXPECT, a mismatch here doesn't stop the test, so the system's answer is still
    // compared below. If only this check fails, the table agrees with Windows and the splitter
    // doesn't.
    EXPECT_EQ(platform::SplitSystemCommandLine(GetParam().line), GetParam().arguments);

    // The system's own splitting of the same line, without its program name.
    int count = 0;
    // The array and its strings come as one block owned by the caller, released with a single
    // LocalFree.
    wchar_t** const argv = ::CommandLineToArgvW(GetParam().line.c_str(), &count);
    // Must stop the test on failure, as the next line does arithmetic on the pointer and reads
    // through it.
    ASSERT_NE(argv, nullptr);
    // Copies the strings before the block is freed. Skipping the first entry relies on count being
    // at least 1.
    std::vector<std::wstring> const system(argv + 1, argv + count);
    ::LocalFree(argv);
    // Tests the table itself: an expectation that Windows doesn't share fails here even if the
    // splitter agrees with it.
    EXPECT_EQ(system, GetParam().arguments);
}

// Each line in this table begins with a program name. An empty one wouldn't suit it, since
// CommandLineToArgvW answers an empty string with the path of the running executable.
INSTANTIATE_TEST_SUITE_P(CommandLine, SystemSplitting, testing::ValuesIn(SystemCases), NameOf);
