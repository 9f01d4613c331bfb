#pragma once
// The message dialogs on Windows: the system's message box.
#include "platform/frontend.h"

#include <string>

namespace platform {

// Modal for the whole program; returns the answer once it has been closed.
DialogResult RunMessageDialog(DialogKind kind, std::string const& caption, std::string const& text);

}
