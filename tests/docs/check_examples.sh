#!/usr/bin/env bash
# Runs every example command of the documents given and compares what it
# prints on standard output with the output the document shows under it.
#
#   check_examples.sh BUILD_DIR DOCUMENT...
#
# An example is a line "$ command" in a Markdown code block (indented by
# four blanks) or in a manual page's .nf/.fi block; the lines after it, up
# to the next "$ " line or the end of the block, are its output. Lines are
# compared without their trailing blanks, and without empty lines at the
# end, which an editor or the block's end would not keep. The commands run
# in a scratch directory where `tarvolin` is on the PATH and ./build is
# the build directory. Each document must hold at least one example.
set -uo pipefail

build=$(cd "${1:?the build directory}" && pwd)
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$build" "$work/build"

# Prints the examples of a document as records: "$ command" lines and the
# output lines under them prefixed "> ".
extract() {
  case "$1" in
    *.md)
      awk '
        /^    \$ / { print "$ " substr($0, 7); inside = 1; next }
        inside && /^    / { print "> " substr($0, 5); next }
        inside && /^$/ { print "> "; next }
        { inside = 0 }' "$1"
      ;;
    *)
      awk '
        /^\.nf/ { block = 1; inside = 0; next }
        /^\.fi/ { block = 0; inside = 0; next }
        !block { next }
        {
          line = $0
          gsub(/\\e/, "\001", line); gsub(/\\-/, "-", line); gsub(/\\\(aq/, "\047", line)
          gsub(/\\\(ha/, "^", line); gsub(/\\&/, "", line); gsub(/\001/, "\\", line)
          if (line ~ /^\$ /) { print line; inside = 1; next }
          if (inside) print "> " line
        }' "$1"
      ;;
  esac
}

# Without trailing blanks on each line and without empty lines at the end.
normal() { sed -e 's/[[:space:]]*$//' | sed -e ':a' -e '/^\n*$/{$d;N;ba' -e '}'; }

failed=0
for document in "$@"; do
  count=0
  command=""
  expected=""
  check() {
    [ -z "$command" ] && return
    count=$((count + 1))
    actual=$(cd "$work" && PATH="$build:$PATH" bash -c "$command" 2>/dev/null | normal)
    wanted=$(printf '%s' "$expected" | normal)
    if [ "$actual" != "$wanted" ]; then
      echo "$document: the example '$command' prints otherwise than shown:"
      diff <(printf '%s\n' "$wanted") <(printf '%s\n' "$actual") | sed 's/^/  /'
      failed=1
    fi
  }
  while IFS= read -r record; do
    if [[ $record == '$ '* ]]; then
      check
      command=${record#\$ }
      expected=""
    else
      expected+="${record#> }"$'\n'
    fi
  done < <(extract "$document")
  check
  if [ "$count" -eq 0 ]; then
    echo "$document: no example found"
    failed=1
  else
    echo "$document: $count examples checked"
  fi
done
exit "$failed"
