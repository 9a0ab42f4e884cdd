#!/usr/bin/env bash
# The Windows program at wine's console, in a tmux pane of 80 x 25: the
# screen drawn (the banner in its colours, the gas list), an answer typed
# and edited (Ctrl-K and Ctrl-N to its start and end, Ins, Left, Del,
# Backspace), the report, Ctrl-C ending with "*Break*" and its closing
# prompt, and E leaving a cleared screen with status 0.
#
#   tests/console/terminal/windows_console_smoke.sh build-windows/tarvolin.exe
#
# WINE names wine (else wine64, else wine); WINEPREFIX as the caller's
# environment gives it. What wine's console cannot show here is listed in
# the README's Windows section (Home and End, which arrive there with no
# code at all, the cursor's shape, Ctrl-Z, Ctrl-Break, the closing of a
# window, virtual-terminal output).
set -euo pipefail
program=$(realpath "${1:?the Windows program}")
wine=${WINE:-$(command -v wine64 || { test -x /usr/lib/wine/wine64 && echo /usr/lib/wine/wine64; } || command -v wine)}
socket=tarvolin-windows-smoke-$$
directory=$(mktemp -d)
tmux_() { tmux -L "$socket" "$@"; }
cleanup() {
  tmux_ kill-server 2>/dev/null || true
  rm -rf "$directory"
}
trap cleanup EXIT
failures=0

fail() {
  echo "windows smoke: $*" >&2
  echo "--- the pane:" >&2
  tmux_ capture-pane -p >&2 || true
  failures=$((failures + 1))
}

# Waits up to $2 seconds (default 30) for the pane to show the text $1.
wait_for() {
  local deadline=$((SECONDS + ${2:-30}))
  while [ $SECONDS -lt $deadline ]; do
    tmux_ capture-pane -p 2>/dev/null | grep -qF -- "$1" && return 0
    sleep 0.2
  done
  return 1
}

start() {
  tmux_ kill-server 2>/dev/null || true
  sleep 0.5
  printf 'set -g default-terminal tmux-256color\nset -g status off\n' > "$directory/tmux.conf"
  # Wine's console leaves Ctrl-C to the terminal, which sends SIGINT to the
  # pane's whole process group: the shell outlives it (a trap, not an
  # ignored signal, which wine would inherit) to tell the status.
  local script="trap true INT; env WINEDEBUG=-all '$wine' '$program'; echo STATUS=\$?; exec sleep 120"
  tmux_ -f "$directory/tmux.conf" new-session -d -x 80 -y 25 "sh -c \"$script\""
  wait_for "Desired gas number?" 90 || { fail "the first screen never came"; return 1; }
}

# Sends keys and waits until the pane has taken them in.
keys() {
  tmux_ send-keys "$@"
  sleep 0.6
}

# One session: the screen, an answer edited, the report, E.
if start; then
  banner=$(tmux_ capture-pane -p -e | head -n 1)
  case "$banner" in
    *'>>> TARVOLIN <<<'*) ;;
    *) fail "the banner's first row: $banner" ;;
  esac
  # The title in light red, the rest in light cyan (the console's bright
  # colours, as tmux gives them back).
  printf '%s' "$banner" | grep -q $'\e\\[91m' || fail "the banner is not in light red"
  tmux_ capture-pane -p -e | grep -F 'Helium' | grep -q $'\e\\[96m' || fail "the gas list is not in light cyan"
  tmux_ capture-pane -p | grep -qF '  10 ........ Methane' || fail "the gas list is incomplete"

  keys 7 Enter
  wait_for "Temperature" 10 || fail "no temperature question after the gas"
  keys 70 Enter
  wait_for "Select the desired case?" 10 || fail "no case question"
  keys 2 Enter
  wait_for "Volume (liters), Mass (grams)?" 10 || fail "no volume and mass question"
  # 0,1000 then to the start, insert mode, 1: 10,1000; to the end, left,
  # Del: 10,100; then 1 and Backspace (insert mode ended by the move).
  keys 0,1000 C-k Insert 1 C-n Left Delete 7 BSpace
  tmux_ capture-pane -p | grep -qF "Volume (liters), Mass (grams)? 10,100" || fail "the edited answer is not 10,100"
  keys Enter
  wait_for "Pressure (psig).......    107.2895737" 10 || fail "the report's pressure"
  tmux_ capture-pane -p | grep -qF "Air                   at  70.00 (deg. f)" || fail "the report's head"
  wait_for "new (G)as, (C)ondition, (T)emperature, (R)un, or (E)nd?" 10 || fail "no command prompt"
  # Caps Lock is on: e is E.
  keys e Enter
  wait_for "STATUS=0" 20 || fail "E did not end the program with status 0"
  tmux_ capture-pane -p | grep -qF "TARVOLIN" && fail "E left the banner on the screen"
  tmux_ capture-pane -p | grep -qF "Pressure (psig)" && fail "E left the report on the screen"
fi

# Ctrl-C at a question: "*Break*", the closing prompt, a key, status 0.
if start; then
  keys 12 C-c
  wait_for "*Break*" 10 || fail "Ctrl-C did not break"
  wait_for "Hit any key to return to system" 10 || fail "no closing prompt after the break"
  tmux_ capture-pane -p | grep -q "STATUS=" && fail "the program ended before a key was hit"
  keys x
  wait_for "STATUS=0" 20 || fail "the key after the break did not end the program with status 0"
fi

if [ "$failures" -ne 0 ]; then
  echo "windows smoke: $failures failures" >&2
  exit 1
fi
echo "windows smoke: the screen, an edited answer, the report, E and Ctrl-C at wine's console"
