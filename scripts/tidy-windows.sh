#!/bin/sh
# clang-tidy over the Windows system layer (platform/win32), with the
# Windows build's compile database: the MinGW-w64 target, and the include
# folders of its C++ library, which clang does not find by itself.
#
# usage: scripts/tidy-windows.sh WINDOWS_BUILD JOBS
set -eu
build=$1
jobs=$2
compiler=$(sed -n 's/^ *"command": "\([^ ]*g++[^ ]*\) .*/\1/p' "$build/compile_commands.json" | head -n 1)
set -- -extra-arg=-Wno-unknown-warning-option -extra-arg=--target=x86_64-w64-mingw32
# Only the C++ library's: clang brings its own intrinsics, and finds the
# MinGW C headers for the target by itself.
for dir in $("$compiler" -E -x c++ -v - </dev/null 2>&1 | sed -n '/^#include <\.\.\.>/,/^End of search/{/^ .*\/c++/p}'); do
  set -- "$@" "-extra-arg=-isystem$dir"
done
run-clang-tidy -p "$build" -j "$jobs" -quiet "$@" '/platform/win32/.*[.]cpp$'
