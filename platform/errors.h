#pragma once
// Errors the program raises. Each carries the message the user sees.
#include <stdexcept>
#include <string>

namespace platform {

class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // What the run adds after the message, with its own line breaks ("\r"),
    // shown as it is: names in it are escaped by whoever wrote it.
    std::string note;
};

// A text that is not an integer.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A file that cannot be opened, read or closed. Carries the system's error code
// (errno; on Windows the code GetLastError gives), taken where the error was
// raised, or 0 where the system gave none.
class EInOutError : public Exception {
public:
    explicit EInOutError(std::string const& message, int error_number = 0)
        : Exception(message)
        , error_number(error_number)
    {
    }
    int error_number = 0;
};

// A file that cannot be created or written. Carries the system's error code
// (errno; on Windows the code GetLastError gives), taken where the error was
// raised, or 0 where the system gave none.
class EFCreateError : public Exception {
public:
    explicit EFCreateError(std::string const& message, int error_number = 0)
        : Exception(message)
        , error_number(error_number)
    {
    }
    int error_number = 0;
};

// An image list entry number outside the list.
class EListError : public Exception {
public:
    using Exception::Exception;
};

// The system could not provide memory for a bitmap.
class EOutOfMemory : public Exception {
public:
    using Exception::Exception;
};

// The system's text for one of its error numbers (errno; on Windows the
// code GetLastError gives), as the system words it.
std::string SystemErrorText(int error_number);

}
