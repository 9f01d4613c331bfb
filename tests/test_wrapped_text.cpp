// How a dialog's message is broken into lines, measured in characters: each
// character (not byte) one unit wide, so that the lines are easy to read.
#include "platform/wrapped_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using platform::WrapText;

namespace {

// Counts the bytes that don't have the UTF-8 continuation form 10xxxxxx: of \xC3\xBC, 0xC3 masks
// to 0xC0 and counts, 0xBC masks to 0x80 and doesn't, so the pair measures 1.
double Characters(std::string_view text)
{
    double n = 0;
    for (char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// The name becomes part of the test's name unchanged, so it must be unique here and hold only
// letters, digits and underscores.
struct Case {
    char const* name;
    std::string text;
    double width;
    std::vector<std::string> lines;
};

// Googletest finds this through the namespace of Case; without it a case would be printed as raw
// bytes.
void PrintTo(Case const& c, std::ostream* out)
{
    *out << c.name;
}

class WrapTextTest : public testing::TestWithParam<Case> { };

TEST_P(WrapTextTest, Lines)
{
    Case const& c = GetParam();
    EXPECT_EQ(WrapText(c.text, c.width, Characters), c.lines);
}

// In LongWordStartsItsOwnLine the quoted word has 15 characters, too many for any line of 10, so
// it starts afresh after "open" and is cut at 10; its last 5 and " gone" then fill a line exactly.
INSTANTIATE_TEST_SUITE_P(Messages, WrapTextTest,
    testing::Values(Case { "ShortStaysWhole", "File not found.", 20, { "File not found." } },
        Case { "EmptyIsOneEmptyLine", "", 20, { "" } },
        Case { "BreaksAtBlanks", "the map file is missing", 10, { "the map", "file is", "missing" } },
        Case { "BlanksAtABreakAreLeftOut", "one   two", 4, { "one", "two" } },
        Case { "LineBreaksStay", "one\n\ntwo three", 20, { "one", "", "two three" } },
        Case { "BlanksOpeningAParagraphStay", "  indented text", 20, { "  indented text" } },
        Case { "ExactWidthFits", "abcde fghij", 5, { "abcde", "fghij" } },
        Case { "PathBreaksAfterSlashes", "/maps/region/north/big.map", 14,
            { "/maps/region/", "north/big.map" } },
        Case { "BackslashesToo", "C:\\maps\\region\\big.map", 12, { "C:\\maps\\", "region\\", "big.map" } },
        Case { "WordWithoutSeparatorsBreaksAnywhere", "xxxxxxxxxxxxxxxxxxxxxxx", 10,
            { "xxxxxxxxxx", "xxxxxxxxxx", "xxx" } },
        Case { "LongWordStartsItsOwnLine", "Unable to open \"xxxxxxxxxxxx\": gone", 10,
            { "Unable to", "open", "\"xxxxxxxxx", "xxx\": gone" } },
        Case { "CharactersBeyondAsciiStayWhole", "\xC3\xBC\xC3\xBC\xC3\xBC\xE5\x9C\xB0\xE5\x9C\xB0", 2,
            { "\xC3\xBC\xC3\xBC", "\xC3\xBC\xE5\x9C\xB0", "\xE5\x9C\xB0" } },
        Case { "NarrowerThanOneCharacter", "abc", 0.5, { "a", "b", "c" } }),
    [](testing::TestParamInfo<Case> const& info) { return std::string(info.param.name); });

// Whatever the width, every line fits (or is one character), and the lines
// hold the text's characters in order, less blanks at the breaks.
TEST(WrapTextLongMessage, LinesFitAndKeepTheText)
{
    std::string text = "Unable to open file \"";
    // Every third folder, from folder0 on, ends in a backslash and the others in a slash, so one
    // path mixes both separators.
    for (int i = 0; i < 30; ++i)
        text += "folder" + std::to_string(i) + (i % 3 ? "/" : "\\");
    text += std::string(300, 'x') + "\": File name too long.\n\nPress Ok to ignore.";
    // The run of 300 x has to be cut at the first three widths but fits within 480.
    for (double width : { 1.0, 7.0, 40.0, 480.0 }) {
        std::vector<std::string> const lines = WrapText(text, width, Characters);
        // Blanks are dropped from both sides, as a break may swallow them. Line breaks are dropped
        // only from the expected text, so one left inside a line fails the comparison.
        std::string joined, expected;
        for (std::string const& line : lines) {
            EXPECT_TRUE(Characters(line) <= width || Characters(line) == 1) << width << ": " << line;
            for (char c : line)
                joined += c == ' ' ? "" : std::string(1, c);
        }
        for (char c : text)
            expected += c == ' ' || c == '\n' ? "" : std::string(1, c);
        EXPECT_EQ(joined, expected) << width;
    }
}

}
