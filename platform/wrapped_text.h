#pragma once
// A message broken into lines no wider than the dialog allows: at blanks
// where a line has any, and inside a word longer than a line (a path, say)
// after a slash or backslash where one fits, else between two characters.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The width of a piece of text in pixels, in the font it is drawn with.
using TextWidth = std::function<double(std::string_view)>;

// The lines of text (which starts a new line at each '\n'), each at most
// max_width wide unless a single character is wider. Blanks at a break are
// left out; nothing else is added or dropped.
std::vector<std::string> WrapText(std::string_view text, double max_width, TextWidth const& width);

}
