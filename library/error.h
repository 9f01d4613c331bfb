#pragma once
// How the library's calls fail: a Failure thrown anywhere inside a call is
// caught at its entry and handed to the caller as a status and a
// tilescribe_error. Nothing else leaves an entry point.
#include "tilescribe/tilescribe.h"

#include <new>
#include <stdexcept>
#include <string>

struct tilescribe_error {
    tilescribe_status status = TILESCRIBE_FAILURE;
    std::string message;
    int system_code = 0;
};

namespace library {

struct Failure {
    tilescribe_status status = TILESCRIBE_FAILURE;
    std::string message;
    int system_code = 0;
};

[[noreturn]] void Fail(tilescribe_status status, std::string message, int system_code = 0);

// Sets *error (when error is not null) to a new error for the failure and
// returns its status. When even the error's memory cannot be had, *error is
// a shared "out of memory" error, which tilescribe_error_free knows.
tilescribe_status Report(tilescribe_error** error, Failure const& failure) noexcept;

// Runs a call's body, turning whatever it throws into a status.
template<class Body>
tilescribe_status Guarded(tilescribe_error** error, Body&& body) noexcept
{
    try {
        body();
        return TILESCRIBE_OK;
    } catch (Failure const& f) {
        return Report(error, f);
    } catch (std::bad_alloc const&) {
        return Report(error, { TILESCRIBE_FAILURE, "out of memory" });
    } catch (std::exception const& e) {
        return Report(error, { TILESCRIBE_FAILURE, e.what() });
    } catch (...) {
        return Report(error, { TILESCRIBE_FAILURE, "an unexpected failure" });
    }
}

// Refuses a null pointer argument by its name.
void Require(void const* pointer, char const* name);

}
