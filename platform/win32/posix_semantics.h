#pragma once
// Deleting and renaming as Linux does, where Windows offers it (Windows 10
// from version 1709 on NTFS): the name goes at once, even while another
// program holds the file open with delete sharing, instead of staying
// visible until that program closes it.
#include <string>
#include <windows.h>

namespace platform {

// Deletes the file; with the classic semantics where the others are not
// offered. Failures are ignored.
void DeleteNow(std::wstring const& path);

// Gives the open file `file` (opened with DELETE access) the name `target`,
// replacing a file of that name. False where the system does not offer it
// or refuses; the caller then moves the file the classic way.
bool RenameNow(HANDLE file, std::wstring const& target);

}
