#pragma once
// Whether the tests were built with AddressSanitizer, which reserves far
// more address space than a program's own limits (ulimit -v) allow.
namespace testing_support {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitizer = true;
#elif defined(__has_feature)
#    if __has_feature(address_sanitizer)
constexpr bool AddressSanitizer = true;
#    else
constexpr bool AddressSanitizer = false;
#    endif
#else
constexpr bool AddressSanitizer = false;
#endif

}
