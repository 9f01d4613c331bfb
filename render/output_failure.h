#pragma once
// A picture that cannot be written, said in the words both tilescribe-render
// and the library use: the cause as one phrase, and whether an old file is
// still there.
#include <string>

namespace render {

// The system's text for an error code, without the full stop some systems
// end it with: it goes in the middle of a line.
std::string SystemCause(int error_number);

// Why the file cannot be created: a folder or other non-file in its place, a
// folder that does not exist, or the system's cause.
std::string CreationCause(std::string const& name, int error_number);

// "; the old file is still there" where a failed write left one, lest its
// picture pass for the new one's; nothing for standard output ("-").
std::string OldFileNote(std::string const& name);

}
