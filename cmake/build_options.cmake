# What every target of ours is compiled and linked with, on one INTERFACE
# target that each links: warnings, -Werror, the hardening Debian builds its
# packages with, the sanitizers and the fuzzer's coverage, and on Windows the
# one self-contained file. Code of others built beside ours (GoogleTest in the
# Windows build) keeps its own settings.
add_library(tilescribe_build_options INTERFACE)
target_compile_options(tilescribe_build_options INTERFACE -Wall -Wextra)
# CI builds with warnings as errors; off by default, so that a compiler we do
# not test, warning where ours does not, stops nobody building the program.
option(TILESCRIBE_WERROR "Treat compiler warnings as errors" OFF)
if(TILESCRIBE_WERROR)
  target_compile_options(tilescribe_build_options INTERFACE -Werror)
endif()
# GCC 12 inlines std::string's copies and then warns that they overlap, which
# they cannot (-Wrestrict's false alarm of that version).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
    AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(tilescribe_build_options INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-Wno-restrict>)
endif()

# Instrumented builds, each in a build folder of its own (see the Makefile):
# TILESCRIBE_SANITIZE for the test suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, TILESCRIBE_FUZZ (clang) for the libFuzzer
# harnesses of tests/fuzz.
option(TILESCRIBE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(TILESCRIBE_FUZZ "Build the libFuzzer harnesses (needs clang)" OFF)
if(TILESCRIBE_SANITIZE OR TILESCRIBE_FUZZ)
  set(SANITIZERS address,undefined)
  if(TILESCRIBE_FUZZ)
    set(SANITIZERS fuzzer-no-link,${SANITIZERS})
  endif()
  target_compile_options(tilescribe_build_options INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-fsanitize=${SANITIZERS}>
    $<$<COMPILE_LANGUAGE:CXX>:-fno-sanitize-recover=all>
    $<$<COMPILE_LANGUAGE:CXX>:-fno-omit-frame-pointer> $<$<COMPILE_LANGUAGE:CXX>:-g>)
  target_link_options(tilescribe_build_options INTERFACE -fsanitize=address,undefined)
  # Instrumented, GCC 12 takes the std::function inside <regex> for maybe
  # uninitialized, a false alarm of its flow analysis.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(tilescribe_build_options INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-Wno-maybe-uninitialized>)
  endif()
elseif(NOT WIN32)
  # Hardened as Debian builds its packages: a stack protector, the checked
  # variants of the C library's string and memory functions (they need an
  # optimising build), and a relocation table made read-only once every
  # symbol is bound at start. Debian's compiler makes position-independent
  # executables by itself.
  target_compile_options(tilescribe_build_options INTERFACE $<$<COMPILE_LANGUAGE:C,CXX>:-fstack-protector-strong>
    $<$<AND:$<COMPILE_LANGUAGE:C,CXX>,$<NOT:$<CONFIG:Debug>>>:-D_FORTIFY_SOURCE=2>)
  target_link_options(tilescribe_build_options INTERFACE -Wl,-z,relro -Wl,-z,now)
endif()

if(WIN32)
  # The Win32 API is the whole system layer (platform/win32).
  target_compile_definitions(tilescribe_build_options INTERFACE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
  # Everything in the one file, and the same bytes from the same sources
  # (no link time stamp).
  target_link_options(tilescribe_build_options INTERFACE -static -Wl,--no-insert-timestamp)
endif()
