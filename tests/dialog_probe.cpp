// Shows one message dialog over the minimised status window, the way the
// program does, and prints the answer ("Ok" or "Cancel"). The GUI test uses
// it for the kinds and answers the program itself cannot be steered to.
//   dialog_probe <error|plain|unexpected> <text>
#include "app/status_window.h"
#include "platform/application.h"
#include "platform/command_line.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    platform::CommandLine const line = platform::ReadCommandLine(argc, argv);
    if (line.arguments.size() != 2)
        return 2;
    std::string const& kind_name = line.arguments[0];
    platform::DialogKind kind = platform::DialogKind::UnexpectedError;
    if (kind_name == "error")
        kind = platform::DialogKind::ErrorMessage;
    else if (kind_name == "plain")
        kind = platform::DialogKind::PlainMessage;

    platform::Application.Initialize(line.program_name.c_str());
    platform::Application.Presentation().ShowMainWindow(TfrmTilescribe::Settings());
    std::string const caption = kind == platform::DialogKind::ErrorMessage ? "Error" : platform::Application.Title();
    platform::DialogResult result = platform::Application.Presentation().ShowDialog(kind, caption, line.arguments[1]);
    std::puts(result == platform::DialogResult::Ok ? "Ok" : "Cancel");
    return 0;
}
