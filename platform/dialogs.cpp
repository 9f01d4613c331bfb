#include "platform/dialogs.h"

#include "platform/application.h"
#include "platform/escaped_controls.h"

namespace platform {

// The texts hold file names, whose control characters are shown escaped, on
// standard error and in a dialog alike.
void ShowErrorMessage(std::string const& text)
{
    Application.Presentation().ShowDialog(DialogKind::ErrorMessage, "Error", EscapeControlCharacters(text));
}

void ShowPlainMessage(std::string const& text)
{
    Application.Presentation().ShowDialog(DialogKind::PlainMessage, Application.Title(), EscapeControlCharacters(text));
}

}
