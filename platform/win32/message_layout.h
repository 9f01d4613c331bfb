#pragma once
// The message as the system's message box shows it. The box breaks lines
// only at blanks and grows as wide as the longest word, so a long file name
// would carry it far past the screen; and it grows as tall as the text.
#include <string>

namespace platform {

// The text (lines started by carriage returns) with Windows line ends; where
// a word is wider than a line the box would show, or the text taller than
// the screen's work area, wrapped by us to lines that fit in the box's font,
// and where the lines are more than fit its height, the last line shown is
// an ellipsis. The box's Ctrl+C copies the text as it was given.
std::wstring MessageBoxLayout(std::string const& text);

// Our texts start a new line with a carriage return; the box and the
// clipboard want the Windows line end.
std::wstring WithWindowsLineEnds(std::string const& text);

}
