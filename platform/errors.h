#pragma once
// Errors the program raises. Each carries the message the user sees.
#include <stdexcept>
#include <string>

namespace platform {

class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text that is not an integer.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A file that cannot be opened, read or closed.
class EInOutError : public Exception {
public:
    using Exception::Exception;
};

// A file that cannot be created or written.
class EFCreateError : public Exception {
public:
    using Exception::Exception;
};

// An image list entry number outside the list.
class EListError : public Exception {
public:
    using Exception::Exception;
};

// A map file the grid cannot hold.
class EMapFormatError : public Exception {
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
