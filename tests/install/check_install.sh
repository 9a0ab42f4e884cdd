#!/usr/bin/env bash
# cmake --install of the build tree into a scratch prefix: the program and
# its manual page, the program stripped (no symbol table, no debug
# information) unless the tree was configured with TARVOLIN_INSTALL_STRIP
# off, and working.
#
#   check_install.sh BUILD_DIR [EMULATOR...]
#
# EMULATOR: the command that runs the installed program where the tree was
# built for another processor (the tree's CMAKE_CROSSCOMPILING_EMULATOR).
set -euo pipefail
build=$1
shift
emulator=("$@")
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
program="$prefix/bin/tarvolin"
status=0
[ -f "$prefix/share/man/man1/tarvolin.1" ] || { echo "no manual page in share/man/man1" >&2; status=1; }
[ -x "$program" ] || { echo "no program in bin" >&2; exit 1; }
"${emulator[@]}" "$program" --version >/dev/null || { echo "the installed program does not run" >&2; status=1; }
sections=$(readelf -S -W "$program")
strip=$(sed -n 's/^TARVOLIN_INSTALL_STRIP:BOOL=//p' "$build/CMakeCache.txt")
if [ "$strip" = OFF ]; then
  grep -q '\.debug_info' <<<"$sections" || { echo "TARVOLIN_INSTALL_STRIP=OFF, yet no debug information" >&2; status=1; }
else
  for section in .symtab .debug_info .debug_line; do
    if grep -qF " $section " <<<"$sections"; then
      echo "the installed program keeps its $section section" >&2
      status=1
    fi
  done
fi
exit $status
