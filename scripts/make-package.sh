#!/bin/sh
# make package: the Debian source and binary packages of the working tree,
# made by dpkg-buildpackage from a copy of its files.
#   scripts/make-package.sh OUT
# leaves the .dsc, the source tarball, the .deb files (with their -dbgsym)
# and the .changes in OUT (emptied first), and prints the .changes file's
# path. dpkg-buildpackage writes beside the source tree, so the copy lies in
# OUT as well, and is removed once built.
set -e
out="${1:?usage: $0 OUT}"
top="$(cd "$(dirname "$0")/.." && pwd)"
version="$(cd "$top" && dpkg-parsechangelog -SVersion)"
tree="$out/tilescribe-$version"

rm -rf "$out"
mkdir -p "$tree"
tree="$(cd "$tree" && pwd)"
# The files git tracks and the new ones it does not ignore, so that no build
# folder ends up in the source tarball; files deleted but not yet committed
# are left out.
cd "$top"
git ls-files -z -co --exclude-standard |
  xargs -0 sh -c 'for f; do if [ -e "$f" ] || [ -L "$f" ]; then cp -P --parents "$f" "$0"; fi; done' "$tree"

cd "$tree"
DEB_BUILD_OPTIONS="parallel=$(nproc) $DEB_BUILD_OPTIONS" dpkg-buildpackage -us -uc >&2
cd ..
rm -rf "tilescribe-$version"
echo "$PWD/tilescribe_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).changes"
