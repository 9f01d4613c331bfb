/*
 * Checks the conversion of text to a 32-bit integer against a table of accepted and refused
 * spellings. A case with a value must convert to it, and a case without one must throw
 * EConvertError. A second test checks that the error message quotes the text with its blanks kept.
 */
#include "platform/errors.h"
#include "platform/int_conv.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using platform::StrToInt;

namespace {

struct Case {
    std::string text;
    std::optional<int32_t> value; // nullopt: invalid
};

// The value 7 would fit, but the text is 256 characters long. The case of 254 spaces and a 5 shows
// that 255 characters still convert.
std::string const Long256 = std::string(255, '0') + "7";

// Prefixed numbers may fill all 32 bits, so $FFFFFFFF reads as -1 and -$FFFFFFFF as 1. Decimal
// text does not wrap: 2147483648 is invalid, while -2147483648 is the lowest value.
Case const Cases[] = {
    { "12", 12 },
    { " 12", 12 },
    { "\t 12", 12 },
    { "12 ", {} },
    { "+7", 7 },
    { "-7", -7 },
    { "-0", 0 },
    { "$10", 16 },
    { "$ff", 255 },
    { "0x1f", 31 },
    { "0X1F", 31 },
    { "%101", 5 },
    { "&17", 15 },
    { "-$10", -16 },
    { "$FFFFFFFF", -1 },
    { "$80000000", INT32_MIN },
    { "-$FFFFFFFF", 1 },
    { "%11111111111111111111111111111111", -1 },
    { "&37777777777", -1 },
    { "$100000000", {} },
    { "2147483647", INT32_MAX },
    { "2147483648", {} },
    { "-2147483648", INT32_MIN },
    { "-2147483649", {} },
    { "99999999999999999999", {} },
    { "", {} },
    { " ", {} },
    { "+", {} },
    { "-", {} },
    { "$", {} },
    { "0x", {} },
    { "%", {} },
    { "&", {} },
    { "x1f", {} },
    { "x", {} },
    { "abc", {} },
    { "1.5", {} },
    { "1e3", {} },
    { "%2", {} },
    { "&8", {} },
    { "0b1", {} },
    { "- 5", {} },
    { "--5", {} },
    { "12 3", {} },
    { std::string("12\0", 3), {} },
    { std::string(255, ' '), {} },
    { std::string(254, ' ') + "5", 5 },
    { Long256, {} },
};

}

TEST(IntConversion, FollowsEveryRule)
{
    for (Case const& c : Cases) {
        SCOPED_TRACE("text: \"" + c.text + "\"");
        if (c.value) {
            EXPECT_EQ(StrToInt(c.text), *c.value);
        } else {
            EXPECT_THROW(StrToInt(c.text), platform::EConvertError);
        }
    }
}

TEST(IntConversion, MessageQuotesTheTextUnchanged)
{
    for (std::string text : { "abc", "", " 12 ", "0x" }) {
        try {
            StrToInt(text);
            FAIL() << "no error for " << text;
        } catch (platform::EConvertError const& e) {
            EXPECT_EQ(std::string(e.what()), "\"" + text + "\" is an invalid integer");
        }
    }
}
