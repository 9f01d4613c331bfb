#pragma once
// What a name leads to, judged without opening the file for data: opening
// a device or a pipe can have effects of its own.
#include <string>

namespace platform {

enum class FileKind { Missing, Regular, Directory, Other };

struct FileFacts {
    FileKind kind = FileKind::Missing;
    bool read_only = false;
};

// Follows links. Names in the device namespace (\\.\...) are always Other.
FileFacts FactsOf(std::wstring const& name);

}
