#!/bin/sh
# The Wine prefix of one test run.
#   wine-prefix.sh FOLDER        makes it anew and keeps its server running
#   wine-prefix.sh FOLDER stop   ends its server
# A server that stays up saves every test the start of one (a second or so).
# It and Wine's own system processes are started here, apart from the
# tests, so that they hold none of the tests' output pipes open, for which
# ctest would wait. They end by themselves a minute after the last program,
# should the stop never come.
set -e
prefix=$1
# It is removed first: accept only a folder of the name the build gives it.
case "$prefix" in
  /?*/wine-prefix) ;;
  *) echo "wine-prefix.sh: $prefix is not a build's wine-prefix folder" >&2; exit 2 ;;
esac
export WINEPREFIX="$prefix" WINEDEBUG=-all
unset DISPLAY
wineserver -k 2>/dev/null || true
[ "$2" = stop ] && exit 0
rm -rf "$prefix"
wineboot --init >/dev/null 2>&1
wineserver -w
wineserver -p60 </dev/null >/dev/null 2>&1
wine cmd /c exit </dev/null >/dev/null 2>&1
