#!/bin/sh
# Installs the Debian packages the build, the tests and the demo need,
# and only those that are missing.
set -e
PACKAGES="cmake make g++ pkg-config libgtest-dev libbenchmark-dev \
libfltk1.3-dev libx11-dev libxpm-dev xvfb xdotool x11-utils openbox xclip \
imagemagick python3 python3-pil hyperfine time clang libclang-rt-14-dev bindfs"
# `install-deps.sh windows`: the Windows build (MinGW-w64, GoogleTest's
# sources to build with it, zip for the package) and Wine to test it.
# Debian's wine and wine64 run 64-bit programs without the i386 architecture.
WINDOWS_PACKAGES="g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest zip wine wine64"
[ "${1:-}" = windows ] && PACKAGES=$WINDOWS_PACKAGES

missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
