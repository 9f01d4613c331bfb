#!/bin/sh
# Installs the Debian packages a task needs, and only those that are missing.
#   scripts/install-deps.sh build     building and running the program and its tools
#   scripts/install-deps.sh package   the same, and making the Debian packages
#   scripts/install-deps.sh test      all of that, and what the tests, benchmarks,
#                                     fuzzing, artwork sheets and make lint use (the default)
#   scripts/install-deps.sh windows   the Windows build, and Wine to test it
#   scripts/install-deps.sh bench     tilescribe-render's benchmark beside tmxrasterizer
# Packages are installed without their recommendations, so every package a
# task uses is named here.
set -e
# What building the program takes is the source package's Build-Depends
# (debian/control), read from there so that the list is kept in one place:
# CMake, g++, FLTK and X11 (the desktop module), libpng and ISA-L, libwebp and
# libjpeg-turbo (tilescribe-render's formats), python3-dev, pybind11 and NumPy
# (the Python module), and libjs-leaflet, whose Leaflet the --tiles viewer
# carries. Version bounds and build profiles are dropped, and debhelper's own
# entries (debhelper-compat, dh-sequence-*) are the package group's.
CONTROL="$(dirname "$0")/../debian/control"
BUILD="make $(awk '
  /^Build-Depends:/ { f = 1; sub(/^Build-Depends:/, "") }
  f && /^[^ \t]/ && !/^Build-Depends:/ { f = 0 }
  f' "$CONTROL" | tr ',' '\n' | sed -e 's/[(<\[].*//' -e 's/[[:space:]]//g' |
  grep -v -e '^$' -e '^debhelper-compat$' -e '^dh-sequence-' | tr '\n' ' ')"
# dpkg-buildpackage (dpkg-dev) with debhelper and dh-python makes the
# packages, lintian checks them. dpkg-buildpackage also wants
# build-essential itself, which Debian never lists in Build-Depends.
PACKAGE="build-essential dpkg-dev debhelper dh-python lintian"
TEST="libgtest-dev libbenchmark-dev libxpm-dev xvfb xdotool x11-utils openbox xclip \
imagemagick python3 python3-pil python3-xlib hyperfine time clang libclang-rt-14-dev man-db bindfs python3-fusepy \
clang-format clang-tidy strace parallel python3-pytest pkg-config"
# (pkg-config: the tests build the C example against an installed library as
# its callers do.)
# tilescribe-render's completion is tested with bash-completion's helpers too.
TEST="$TEST bash-completion"
# The --tiles viewer opened in a real browser.
TEST="$TEST chromium chromium-driver python3-selenium"
# tilescribe-render's benchmark beside Tiled's tmxrasterizer: a list of its
# own, so that `make test` does not install Qt.
BENCH="hyperfine time imagemagick python3 tiled"
# The --tiles table's anchor: vips dzsave.
BENCH="$BENCH libvips-tools"
# MinGW-w64, GoogleTest's sources to build with it, and zip for the package;
# Debian's wine and wine64 run 64-bit programs without the i386 architecture.
WINDOWS="cmake make g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest zip wine wine64"

case "${1:-test}" in
  build) PACKAGES="$BUILD" ;;
  package) PACKAGES="$BUILD $PACKAGE" ;;
  test) PACKAGES="$BUILD $PACKAGE $TEST" ;;
  windows) PACKAGES="$WINDOWS" ;;
  bench) PACKAGES="$BUILD $BENCH" ;;
  *) echo "usage: $0 [build|package|test|windows|bench]" >&2; exit 2 ;;
esac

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
