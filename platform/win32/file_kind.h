#pragma once
// What a name leads to, judged without opening the file for data: opening
// a device or a pipe can have effects of its own. Output names are judged
// by what they lead to: a link to a folder is refused like a folder, and one
// to a file is written through.
#include "platform/temporary_files.h"

#include <string>

namespace platform {

enum class FileKind {
    Missing,
    Regular,
    Directory,
    Other
};

struct FileFacts {
    FileKind kind = FileKind::Missing;
    bool read_only = false;
    // Where the kind is Missing: the code GetLastError gave.
    unsigned long error = 0;
};

// Follows links. Names in the device namespace (\\.\...) and reserved
// device names are always Other.
FileFacts FactsOf(std::wstring const& name);

// A name that Windows takes for a device in any folder, whatever follows a
// dot and in any case: CON, PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9 (also
// with a superscript digit), CONIN$, CONOUT$ (con.bmp, "lpt1 .txt").
bool ReservedDeviceName(std::wstring const& path);

// The folder part of a path, with its last separator; a drive ("C:out.bmp")
// counts as a folder too.
std::wstring FolderPart(std::wstring const& path);

// Volume, file index and size of the file the name leads to; all 0 when it
// cannot be opened.
FileIdentity IdentityOf(std::wstring const& name);

// The path a name leads to: the name itself when it is no link (a symbolic
// link or a junction), else the file at the end of the links, as a whole
// path. Empty when a link leads nowhere.
std::wstring FollowLinks(std::wstring const& name);

}
