#pragma once
// Why a map could not be read, as a value the caller acts on: map/ shows no
// message itself. The text (what()) names the file and the cause, as a
// message may show it.
#include "platform/errors.h"

#include <string>

namespace map {

class MapError : public platform::Exception {
public:
    enum class Kind {
        Missing,    // no file of that name, or no folder on its path
        Folder,     // the name leads to a folder
        Unreadable, // the file could not be opened, read or closed
        NotAMap,    // the bytes are no map the grid can hold; what() says why
    };

    MapError(Kind kind, std::string name, std::string const& message, int error_number = 0)
        : Exception(message)
        , kind(kind)
        , name(std::move(name))
        , error_number(error_number)
    {
    }

    Kind kind;
    std::string name; // the map's name as given, or "standard input"
    // The system's code (errno; on Windows the code GetLastError gives),
    // taken where the failure was met; 0 for NotAMap.
    int error_number = 0;
};

}
