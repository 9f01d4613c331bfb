#pragma once
// The two message dialogs the program shows itself. Both are modal and
// return when the user has closed them.
#include <string>

namespace platform {

// Caption "Error", error icon, one OK button.
void ShowErrorMessage(std::string const& text);

// Caption the application title, information icon, one OK button.
void ShowPlainMessage(std::string const& text);

}
