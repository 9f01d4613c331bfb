// How a Windows command line falls apart into arguments: blanks and control
// characters separate, double quotes (and single quotes that begin an
// argument) keep blanks and are dropped, a backslash is an ordinary character.
#include "platform/win32/command_line_split.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(CommandLine, SplitsAsScriptsQuote)
{
    struct Case {
        std::wstring line;
        std::vector<std::wstring> arguments;
    };
    Case const cases[] = {
        { L"tilescribe.exe Y map.map out.bmp 0 0 -1 -1", { L"Y", L"map.map", L"out.bmp", L"0", L"0", L"-1", L"-1" } },
        { L"tilescribe.exe N \"C:\\My Maps\\big one.map\" \"D:\\out put.bmp\"",
            { L"N", L"C:\\My Maps\\big one.map", L"D:\\out put.bmp" } },
        { L"\"C:\\Program Files\\Tilescribe\\tilescribe.exe\" a b", { L"a", L"b" } },
        { L"\"C:\\Program Files\\t.exe\"a b", { L"a", L"b" } },
        { L"t.exe 'a b' c", { L"a b", L"c" } },
        { L"t.exe \"it's\" 'say \"hi\"'", { L"it's", L"say \"hi\"" } },
        { L"t.exe C:\\Users\\O'Brien\\m.map 'C:\\My Maps\\x.map'", { L"C:\\Users\\O'Brien\\m.map", L"C:\\My Maps\\x.map" } },
        { L"t.exe O'Brien's 'a'b' c'", { L"O'Brien's", L"ab'", L"c'" } },
        { L"t.exe a\"b c\"d", { L"ab cd" } },
        { L"t.exe \"C:\\My Maps\\\" next", { L"C:\\My Maps\\", L"next" } },
        { L"t.exe a\\\\b \\\"c", { L"a\\\\b", L"\\c" } },
        { L"t.exe \"\" x", { L"", L"x" } },
        { L"t.exe \"open to the end", { L"open to the end" } },
        { L"t.exe\ta\t\tb\r\nc\x01"
          L"d",
            { L"a", L"b", L"c", L"d" } },
        { L"t.exe   \t ", {} },
        { L"t.exe", {} },
        { L"", {} },
        { L"t.exe Y \u00dcbersicht.map \u5730\u56f3.bmp", { L"Y", L"\u00dcbersicht.map", L"\u5730\u56f3.bmp" } },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.line));
        EXPECT_EQ(platform::SplitCommandLine(c.line), c.arguments);
    }
}
