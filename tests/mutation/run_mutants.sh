#!/usr/bin/env bash
# Applies each mutant of a table alone to a scratch copy of the tree, builds
# it, runs the regular suite and says whether the suite noticed.
#
#   tests/mutation/run_mutants.sh [options] [table]
#     -w N      workers side by side (default: a quarter of the cores, at least 1)
#     -j N      build jobs of each worker (default 2)
#     -o ID,..  only these mutants (ids as the table gives them)
#     -s N      only every Nth mutant (a sample)
#     -k DIR    the workers' scratch directory (default: $TMPDIR/tarvolin-mutation);
#               kept between runs, so a second run rebuilds only what changed
#     -t DIR    the tree to mutate (default: this one); a plain copy without
#               git will do, to score an older state of the suite
#     -n        no run: check that every mutant's text is found once, and list them
#     -x REGEX  leave these tests out of each mutant's run too (ctest -E), say a
#               test that fails on the tree as it is and says nothing of the slips
#
# The table (default tests/mutation/mutants.txt) is a list of blocks, one a
# mutant, separated by blank lines; '#' starts a comment line:
#   id:     a short name, unique in the table
#   file:   the path from the tree's root
#   slip:   what mistake the mutant stands for
#   from:   the text as it is in the file: part of a line, or lines (the
#           lines after the first follow as they are, indentation and all)
#   to:     what it becomes, the same way; "to:" alone deletes the text
#   equivalent: (optional) why the change cannot alter behaviour
# `from` must occur exactly once in the file; where it does not occur the
# code moved and the mutant is "not applicable".
#
# Each mutant ends as killed (a test failed, or a test timed out), survived
# (every test passed), not applicable, or does not build (a slip the
# compiler catches is no test's merit: it counts neither way). The score is
# killed / (killed + survived) over the mutants not marked equivalent.
# A mutant whose run leaves a process of its build running (the program, a
# test program, a tmux server on either) is named, and the processes are
# ended.
# Exit status: 0 when every such mutant was killed, no equivalent one was
# and none left a process running, 1 otherwise, 2 on a table or usage error.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
cores=$(nproc)
workers=$(( cores / 4 > 0 ? cores / 4 : 1 ))
jobs=2
only=""
sample=1
scratch="${TMPDIR:-/tmp}/tarvolin-mutation"
dry=0
exclude='^(MutationTableTextsAreAllInTheCode|MutationRunEndsWhatAMutantLeavesRunning)$'
while getopts "w:j:o:s:k:t:nx:" option; do
  case $option in
    w) workers=$OPTARG ;;
    j) jobs=$OPTARG ;;
    o) only=",$OPTARG," ;;
    s) sample=$OPTARG ;;
    k) scratch=$OPTARG ;;
    t) root=$(cd "$OPTARG" && pwd) ;;
    n) dry=1 ;;
    x) exclude+="|$OPTARG" ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
table=${1:-$(dirname "$0")/mutants.txt}

ids=() files=() slips=() froms=() tos=() equivalents=()
add_mutant() {
  [ -z "$id$file$from$to" ] && return 0
  if [ -z "$id" ] || [ -z "$file" ] || [ -z "$from" ] || [ -z "$slip" ]; then
    echo "$table: a mutant needs id, file, slip, from and to (near '$id$from')" >&2
    exit 2
  fi
  for known in "${ids[@]}"; do
    [ "$known" = "$id" ] && { echo "$table: id $id twice" >&2; exit 2; }
  done
  ids+=("$id") files+=("$file") slips+=("$slip") froms+=("$from") tos+=("$to") equivalents+=("$equivalent")
}
id="" file="" slip="" from="" to="" equivalent="" field=""
while IFS= read -r line || [ -n "$line" ]; do
  case $line in
    '#'*) continue ;;
    '') add_mutant; id="" file="" slip="" from="" to="" equivalent="" field=""; continue ;;
    'id: '*) id=${line#id: } field=id ;;
    'file: '*) file=${line#file: } field=file ;;
    'slip: '*) slip=${line#slip: } field=slip ;;
    'from: '*) from=${line#from: } field=from ;;
    'to: '*) to=${line#to: } field=to ;;
    'to:') to="" field=to ;;
    'equivalent: '*) equivalent=${line#equivalent: } field=equivalent ;;
    *)
      # A line of its own continues the text of `from` or `to`.
      case $field in
        from) from+=$'\n'$line ;;
        to) to+=$'\n'$line ;;
        *) echo "$table: not a field: $line" >&2; exit 2 ;;
      esac ;;
  esac
done <"$table"
add_mutant

# How often `from` occurs in a file's text, literally.
occurrences() {
  local text=$1 pattern=$2 count=0
  while [[ $text == *"$pattern"* ]]; do
    text=${text#*"$pattern"}
    count=$((count + 1))
  done
  echo "$count"
}

if [ -n "$only" ]; then
  IFS=, read -r -a wanted <<<"${only:1:-1}"
  for id in "${wanted[@]}"; do
    [[ " ${ids[*]} " == *" $id "* ]] || { echo "$table: no mutant $id" >&2; exit 2; }
  done
fi

selected=()
for i in "${!ids[@]}"; do
  [ -n "$only" ] && [[ $only != *",${ids[$i]},"* ]] && continue
  (( i % sample == 0 )) || continue
  selected+=("$i")
done
[ ${#selected[@]} -eq 0 ] && { echo "no mutant selected" >&2; exit 2; }

if [ "$dry" = 1 ]; then
  status=0
  for i in "${selected[@]}"; do
    path=$root/${files[$i]}
    count=0
    [ -f "$path" ] && count=$(occurrences "$(<"$path")" "${froms[$i]}")
    mark=""
    [ "$count" = 1 ] || { mark=" (text found $count times)"; status=1; }
    printf '%-28s %s%s\n' "${ids[$i]}" "${files[$i]}" "$mark"
  done
  exit $status
fi

tree_files() {
  if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$root" ls-files -z --cached --others --exclude-standard
  else
    (cd "$root" && find . -path './build*' -prune -o -type f -printf '%P\0')
  fi
}

# Each worker keeps its own copy of the tree and its own build, so that a
# mutant rebuilds only the files it touches.
prepare_worker() {
  local dir=$1
  mkdir -p "$dir/src"
  # Only the tracked files (and the edits not yet committed), never a build.
  # A file is copied only when its text differs, and then with a new time:
  # a build may have compiled a mutant of it since.
  local path
  tree_files |
    while IFS= read -r -d '' path; do
      [ -f "$root/$path" ] || continue
      cmp -s "$root/$path" "$dir/src/$path" && continue
      mkdir -p "$dir/src/$(dirname "$path")"
      cp "$root/$path" "$dir/src/$path"
    done
  if [ ! -f "$dir/build/CMakeCache.txt" ]; then
    cmake -S "$dir/src" -B "$dir/build" -G Ninja >"$dir/configure.log" 2>&1
  fi
}

# The processes still running from a worker's build: the program, a test
# program, or a tmux server started on one of them (its command line names
# the build). A mutant's tests must leave none behind.
build_processes() {
  local build=$1/ proc exe cmdline
  for proc in /proc/[0-9]*; do
    exe=$(readlink "$proc/exe" 2>/dev/null) || continue
    if [[ $exe == "$build"* ]]; then
      echo "${proc#/proc/}"
      continue
    fi
    cmdline=$(tr '\0' ' ' 2>/dev/null <"$proc/cmdline") || continue
    [[ $cmdline == *"$build"* ]] && echo "${proc#/proc/}"
  done
  return 0
}

# Ends what a mutant's run left running (after a second's grace for what is
# already on its way out) and says how many there were.
end_leftovers() {
  local build=$1 pids
  pids=$(build_processes "$build")
  [ -n "$pids" ] || return 0
  sleep 1
  pids=$(build_processes "$build")
  [ -n "$pids" ] || return 0
  # shellcheck disable=SC2086
  kill -KILL $pids 2>/dev/null || true
  wc -w <<<"$pids"
}

run_one() {
  local dir=$1 i=$2 path text mutated result leftovers
  path=$dir/src/${files[$i]}
  if [ ! -f "$path" ]; then
    echo "not-applicable"
    return
  fi
  text=$(<"$path")
  if [ "$(occurrences "$text" "${froms[$i]}")" != 1 ]; then
    echo "not-applicable"
    return
  fi
  cp -p "$path" "$dir/pristine"
  mutated=${text/"${froms[$i]}"/"${tos[$i]}"}
  printf '%s\n' "$mutated" >"$path"
  if ! cmake --build "$dir/build" -j"$jobs" >"$dir/build.log" 2>&1; then
    result="does-not-build"
  # The check of this table's texts fails on every mutated tree (the
  # mutant's own text is gone): it says nothing of the suite here.
  elif ctest --test-dir "$dir/build" -j"$((jobs > 4 ? jobs : 4))" --timeout 60 --stop-on-failure \
    -E "$exclude" >"$dir/test.log" 2>&1; then
    result="survived"
  else
    result="killed"
    # The first failing test, for the report.
    local failed
    failed=$(grep -m1 -E '\*\*\*(Failed|Timeout|Exception)|\(Failed\)|\(Timeout\)' "$dir/test.log" |
      sed -E 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+).*/\1/' || true)
    result="killed $failed"
  fi
  leftovers=$(end_leftovers "$dir/build")
  [ -z "$leftovers" ] || result="$result left-running=$leftovers"
  # Back to the pristine text with a new time, so the next build compiles it
  # again.
  cp "$dir/pristine" "$path"
  touch "$path"
  echo "$result"
}

worker() {
  local k=$1 dir="$scratch/worker-$k" n=0
  prepare_worker "$dir"
  cmake --build "$dir/build" -j"$jobs" >"$dir/build.log" 2>&1 || {
    echo "worker $k: the unmutated tree does not build; see $dir/build.log" >&2
    return 1
  }
  for i in "${selected[@]}"; do
    (( n++ % workers == k )) || continue
    printf '%s\t%s\n' "$i" "$(run_one "$dir" "$i")" >>"$scratch/results"
    printf '.' >&2
  done
}

mkdir -p "$scratch"
rm -f "$scratch/results"
started=$SECONDS
echo "${#selected[@]} mutants, $workers workers of $jobs jobs each, in $scratch" >&2
pids=()
for ((k = 0; k < workers; ++k)); do
  worker "$k" &
  pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
echo >&2
[ "$failed" = 0 ] || exit 2

declare -A outcome
while IFS=$'\t' read -r i result; do outcome[$i]=$result; done <"$scratch/results"

killed=0 survived=0 inapplicable=0 unbuilt=0 equivalent_count=0 wrong_equivalents=0 outlived=0
for i in "${selected[@]}"; do
  result=${outcome[$i]:-missing}
  if [[ $result == *" left-running="* ]]; then
    outlived=$((outlived + 1))
    echo "${ids[$i]}: ${result##* left-running=} processes of its build outlived its tests (ended by the run)" >&2
    result=${result% left-running=*}
  fi
  verdict=${result%% *}
  if [ -n "${equivalents[$i]}" ]; then
    equivalent_count=$((equivalent_count + 1))
    # A test that kills an "equivalent" mutant shows that its reason is wrong.
    [ "$verdict" = killed ] && { verdict="killed-equivalent"; wrong_equivalents=$((wrong_equivalents + 1)); }
    printf '%-16s %-28s %s (equivalent: %s)\n' "$verdict" "${ids[$i]}" "${files[$i]}" "${equivalents[$i]}"
    continue
  fi
  case $verdict in
    killed) killed=$((killed + 1)) ;;
    survived) survived=$((survived + 1)) ;;
    not-applicable) inapplicable=$((inapplicable + 1)) ;;
    *) unbuilt=$((unbuilt + 1)) ;;
  esac
  detail=""
  [ "$verdict" = killed ] && detail=" by ${result#killed }"
  [ "$verdict" = survived ] && detail=": ${slips[$i]}"
  printf '%-16s %-28s %s%s\n' "$verdict" "${ids[$i]}" "${files[$i]}" "$detail"
done
total=$((killed + survived))
printf '\nkilled %d, survived %d, not applicable %d, does not build %d, equivalent %d' \
  "$killed" "$survived" "$inapplicable" "$unbuilt" "$equivalent_count"
if [ "$total" -gt 0 ]; then
  printf '; score %d/%d = %d %%' "$killed" "$total" $((100 * killed / total))
fi
printf '; %d s\n' $((SECONDS - started))
if [ "$wrong_equivalents" -gt 0 ]; then
  echo "$wrong_equivalents mutants marked equivalent were killed: their reasons are wrong" >&2
fi
if [ "$outlived" -gt 0 ]; then
  echo "$outlived mutants left processes of their build running: a test does not end what it starts" >&2
fi
[ "$survived" = 0 ] && [ "$wrong_equivalents" = 0 ] && [ "$outlived" = 0 ]
