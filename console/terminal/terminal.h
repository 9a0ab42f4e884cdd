#pragma once
// The terminal that stands in for the PC's screen and keyboard: which
// descriptor is the screen, the page size it allows, raw mode for the
// keyboard, and putting everything back on every ending, signals included.
//
// One terminal per process: the state lives here so that a signal handler
// can reach it.
#include <cstddef>

enum class TerminalStatus {
  Started,   // a screen was found; raw mode is on if standard input is a terminal
  NoScreen,  // neither standard output nor standard input is a terminal
  TooSmall,  // below 40 columns or 12 rows: the program cannot start; nothing was changed
};

struct TerminalSetup {
  bool inputIsTerminal = false;
  bool outputIsTerminal = false;
  // Standard output when it is a terminal, else standard input when that is
  // one, else -1.
  int screenFd = -1;
  // Standard input when it is a terminal (then in raw mode), else -1.
  int keyboardFd = -1;
  // The page: R rows, W columns. 25 x 80 when there is no screen.
  int rows = 25;
  int columns = 80;
  // The bytes already waiting on the keyboard when raw mode started: typed
  // under the cooked settings, which turned Enter into a line feed.
  int typedBeforeStart = 0;
};

inline constexpr char kTerminalTooSmallMessage[] =
    "tarvolin: the terminal is too small; it needs at least 40 columns and 12 rows\n";

// The page for a terminal of that size: W 80 from 80 columns on, else 40;
// R 25, or fewer when the terminal has fewer rows. False below 40 x 12.
bool PageGeometry(int terminalRows, int terminalColumns, int& rows, int& columns);

// Finds the screen and the page geometry. When Started: installs the
// handlers for SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE and SIGABRT (left alone
// when they were ignored), for SIGTSTP (restores, then stops; likewise
// left alone when ignored), SIGCONT (noted for TakeTerminalContinued) and
// SIGWINCH, and puts standard input into raw mode if it is a terminal.
// Writes nothing. In the background a handler leaves the terminal's modes
// alone.
TerminalStatus StartTerminal(TerminalSetup& setup);

// The bytes written to the screen on every ending, by RestoreTerminal and
// by the signal handlers (the presenter's reset bytes). Copied; at most
// kMaxResetLength bytes are kept.
inline constexpr std::size_t kMaxResetLength = 256;
void SetTerminalResetString(const char* bytes, std::size_t count);

// Writes the reset string to the screen and leaves raw mode. Safe to call
// more than once; later calls do nothing. Registered with atexit too.
void RestoreTerminal();

// Raw mode on a terminal, kept for RestoreTerminal. False when fd is no
// terminal. StartTerminal uses it on standard input.
bool EnterRawMode(int fd);

// Whether the terminal was resized since the last call (SIGWINCH).
bool TakeTerminalResized();

// Whether the program was continued after a stop since the last call
// (SIGCONT): the terminal shows what the shell left and must be drawn
// afresh, cursor shape and visibility included. Raw mode is set again
// first; continued in the background, the program stops there until it is
// brought to the foreground.
bool TakeTerminalContinued();

// The terminal's rows and columns now; false when fd cannot tell.
bool TerminalSize(int fd, int& rows, int& columns);

