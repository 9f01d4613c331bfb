#!/bin/sh
# Installs the Debian packages the build, the tests and the demo need,
# and only those that are missing.
set -e
PACKAGES="cmake make g++ pkg-config libgtest-dev libbenchmark-dev \
libfltk1.3-dev libx11-dev libxpm-dev xvfb xdotool x11-utils openbox xclip \
imagemagick python3 python3-pil hyperfine time clang libclang-rt-14-dev bindfs"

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
