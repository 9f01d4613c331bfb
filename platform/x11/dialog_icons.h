#pragma once
// The pictures at the top left of the message dialogs, drawn by the program.
#include <FL/Enumerations.H>

#include <memory>

class Fl_RGB_Image;

namespace platform {

enum class DialogIcon {
    Error,
    Information
};

constexpr int DialogIconSize = 32;

// The icon laid on the given background colour, edges smoothed.
std::unique_ptr<Fl_RGB_Image> MakeDialogIcon(DialogIcon icon, Fl_Color background);

}
