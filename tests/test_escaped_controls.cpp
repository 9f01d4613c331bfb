// Control characters in a message's text are written as escapes; every
// other byte, backslashes and bytes that are not UTF-8 included, is kept.
#include "platform/escaped_controls.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    char const* name;
    // A std::string and not a char pointer, so that a text can hold a NUL byte; such a case must
    // give its length, as the one with five control bytes does.
    std::string text;
    std::string shown;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name; without
// it a failure would show the struct as raw bytes.
void PrintTo(Case const& c, std::ostream* out)
{
    *out << c.name;
}

// clang-format off
Case const Cases[] = {
    { "plain text unchanged", "Unable to open file \"C:\\maps\\a b.map\": Permission denied", "Unable to open file \"C:\\maps\\a b.map\": Permission denied" },
    { "letters beyond ASCII unchanged", "\xc3\x9c" "bersicht \xe5\x9c\xb0.map", "\xc3\x9c" "bersicht \xe5\x9c\xb0.map" },
    { "bytes that are not UTF-8 unchanged", "a\xff\x80\xc2" "b", "a\xff\x80\xc2" "b" },
    { "tab, line feed, carriage return", "a\tb\nc\rd", "a\\tb\\nc\\rd" },
    { "escape sequence", "x\x1b[31mRED", "x\\033[31mRED" },
    { "other C0 controls and DEL", std::string("\0\x01\x07\x1f\x7f", 5), "\\000\\001\\007\\037\\177" },
    { "C1 controls in UTF-8", "\xc2\x80\xc2\x9b" "2J\xc2\x9f", "\\302\\200\\302\\2332J\\302\\237" },
    { "not C1: U+00A0 and a lone C2 at the end", "\xc2\xa0.\xc2", "\xc2\xa0.\xc2" },
    { "empty", "", "" },
};
// clang-format on

class EscapedControls : public testing::TestWithParam<Case> { };

}

// Tab, line feed and carriage return get their short escapes, other controls three octal digits
// per byte: 0x1b becomes \033, and the two bytes c2 9b of U+009B become \302\233.
TEST_P(EscapedControls, ShowsEachControlCharacterAsAnEscape)
{
    EXPECT_EQ(platform::EscapeControlCharacters(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Messages, EscapedControls, testing::ValuesIn(Cases),
    [](testing::TestParamInfo<Case> const& info) { return testing_support::CaseName(info.param.name); });
