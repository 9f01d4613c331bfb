#pragma once
// The message dialog of the desktop presentation: a modal window with an
// icon, the message and a centred row of buttons.
#include "platform/frontend.h"

#include <string>

namespace platform {

// Shows the dialog and returns the answer once it has been closed.
DialogResult RunDesktopDialog(DialogKind kind, std::string const& caption, std::string const& text);

}
