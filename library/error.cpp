/*
 * Carries a failure from where it is thrown to the C caller. Fail and Require throw it, Report
 * copies it into a heap error that the caller owns, and the accessors read that back, with fixed
 * answers for null.
 */
#include "library/error.h"

namespace {

// Handed out when there is no memory for an error of its own; never freed.
tilescribe_error const OutOfMemory { TILESCRIBE_FAILURE, "out of memory", 0 };

}

namespace library {

void Fail(tilescribe_status status, std::string message, int system_code)
{
    throw Failure { status, std::move(message), system_code };
}

tilescribe_status Report(tilescribe_error** error, Failure const& failure) noexcept
{
    if (!error)
        return failure.status;
    // Both the allocation and the message copy can throw; letting that out of a noexcept function
    // would end the process.
    try {
        *error = new tilescribe_error { failure.status, failure.message, failure.system_code };
    } catch (...) {
        *error = const_cast<tilescribe_error*>(&OutOfMemory);
    }
    return failure.status;
}

void Require(void const* pointer, char const* name)
{
    if (!pointer)
        Fail(TILESCRIBE_USAGE, std::string(name) + ": is a null pointer");
}

}

extern "C" {

tilescribe_status tilescribe_error_status(tilescribe_error const* error)
{
    return error ? error->status : TILESCRIBE_USAGE;
}

char const* tilescribe_error_message(tilescribe_error const* error)
{
    return error ? error->message.c_str() : "";
}

int tilescribe_error_system_code(tilescribe_error const* error)
{
    return error ? error->system_code : 0;
}

void tilescribe_error_free(tilescribe_error* error)
{
    // The shared error is a static object and must not reach delete; null may.
    if (error != &OutOfMemory)
        delete error;
}
}
