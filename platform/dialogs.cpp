/*
 * Shows messages through the global Application's presentation, so Application.Initialize must
 * have run; the dialog's answer is ignored.
 */
#include "platform/dialogs.h"

#include "platform/application.h"

namespace platform {

void ShowErrorMessage(std::string const& text)
{
    Application.Presentation().ShowDialog(DialogKind::ErrorMessage, "Error", text);
}

void ShowPlainMessage(std::string const& text)
{
    Application.Presentation().ShowDialog(DialogKind::PlainMessage, Application.Title(), text);
}

}
