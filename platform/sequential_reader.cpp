#include "platform/files.h"

#include "platform/errors.h"

namespace platform {

uint8_t SequentialReader::Refill()
{
    if (at_end_)
        return 26;
    pos_ = 0;
    filled_ = ReadSome();
    if (filled_ == 0) {
        // Nothing is buffered from here on: pos_ must not pass filled_.
        at_end_ = true;
        return 26;
    }
    pos_ = 1;
    return buffer_[0];
}

void SequentialReader::Raise(char const* verb, std::string const& cause) const
{
    throw EInOutError(std::string("Unable to ") + verb + " file \"" + name_ + "\": " + cause);
}

}
