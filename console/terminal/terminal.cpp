#include "console/terminal/terminal.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "console/output/output_stream.h"

namespace {

// SIGPIPE too: standard output piped into a reader that quits would
// otherwise end the program with the keyboard still in raw mode; and
// SIGABRT, so that a failed assertion leaves a usable terminal.
constexpr int kRestoredSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGABRT};

// Job control: the terminal is put back before the stop and taken again
// after it.
constexpr int kJobSignals[] = {SIGTSTP, SIGCONT};

// Read by the signal handlers; written only while those signals are blocked.
int g_screenFd = -1;
int g_rawFd = -1;
termios g_savedMode{};
termios g_rawMode{};
volatile sig_atomic_t g_rawActive = 0;
char g_reset[kMaxResetLength];
std::size_t g_resetLength = 0;
volatile sig_atomic_t g_restored = 0;
// The terminal was put back at a stop and is not yet taken again: an
// ending then has nothing left to put back.
volatile sig_atomic_t g_givenBack = 0;

volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_continued = 0;

void SetMode(const termios& mode) {
  while (tcsetattr(g_rawFd, TCSANOW, &mode) != 0 && errno == EINTR) {
  }
}

// Whether the terminal is this process's to change: its process group is
// the terminal's foreground one. A background process that changed the
// modes, or wrote with tostop set, would only be stopped by SIGTTOU; one
// whose terminal is not its controlling one (tcgetpgrp fails) is never
// stopped. Async-signal-safe.
bool OwnsTerminal(int fd) {
  const pid_t foreground = tcgetpgrp(fd);
  return foreground == -1 || foreground == getpgrp();
}

bool WritingStops(int fd) {
  termios now{};
  return tcgetattr(fd, &now) == 0 && (now.c_lflag & TOSTOP) != 0;
}

// The reset string and the saved modes, as far as the process may: in the
// background only the reset string, and that only where the write cannot
// stop it; the modes are the foreground job's then. Async-signal-safe:
// tcgetpgrp, getpgrp, tcgetattr, tcsetattr and write (in WriteAll) only.
void PutBack(int rawAction) {
  if (g_givenBack) return;
  const int fd = g_screenFd >= 0 ? g_screenFd : g_rawFd;
  const bool owned = fd < 0 || OwnsTerminal(fd);
  if (g_screenFd >= 0 && g_resetLength > 0 && (owned || !WritingStops(g_screenFd)))
    WriteAll(g_screenFd, g_reset, g_resetLength);
  if (g_rawActive && owned) {
    while (tcsetattr(g_rawFd, rawAction, &g_savedMode) != 0 && errno == EINTR) {
    }
  }
}

void RestoreNow(int rawAction) {
  if (g_restored) return;
  g_restored = 1;
  PutBack(rawAction);
  g_rawActive = 0;
  g_givenBack = 0;
}

extern "C" void RestoreAndRaise(int signalNumber) {
  const int savedErrno = errno;
  RestoreNow(TCSANOW);
  // The default action, so that the parent sees the signal as the cause.
  // The signal stays blocked until the handler returns, then takes effect.
  struct sigaction fallback{};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signalNumber, &fallback, nullptr);
  raise(signalNumber);
  errno = savedErrno;
}

extern "C" void NoteResize(int) { g_resized = 1; }

// Nothing is set here: a process continued in the background would be
// stopped by its own tcsetattr, inside the handler, where the signals
// that end it are blocked. TakeTerminalContinued takes the terminal again
// outside any handler; the presenter redraws on the flag.
extern "C" void NoteContinued(int) { g_continued = 1; }

// The terminal put back as at an ending, then the stop of the default
// action; the program goes on here when it is continued.
extern "C" void RestoreAndStop(int signalNumber) {
  const int savedErrno = errno;
  if (!g_restored) {
    PutBack(TCSANOW);
    g_givenBack = 1;
  }
  struct sigaction stop{};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction mine{};
  sigaction(signalNumber, &stop, &mine);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signalNumber);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signalNumber);
  sigprocmask(SIG_BLOCK, &only, nullptr);
  sigaction(signalNumber, &mine, nullptr);
  // Continued (also when no stop came: an orphaned process group is not
  // stopped), the handler returns at once: a signal that came meanwhile to
  // end the program (kill %1 sends SIGCONT after it) then finds the
  // terminal already put back.
  g_continued = 1;
  errno = savedErrno;
}

// Blocks the restoring signals while their shared state changes.
class SignalsBlocked {
 public:
  SignalsBlocked() {
    sigset_t blocked;
    sigemptyset(&blocked);
    for (int signalNumber : kRestoredSignals) sigaddset(&blocked, signalNumber);
    for (int signalNumber : kJobSignals) sigaddset(&blocked, signalNumber);
    sigprocmask(SIG_BLOCK, &blocked, &previous_);
  }
  ~SignalsBlocked() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

 private:
  sigset_t previous_;
};

void InstallHandlers() {
  struct sigaction restore{};
  restore.sa_handler = RestoreAndRaise;
  sigemptyset(&restore.sa_mask);
  for (int signalNumber : kRestoredSignals) sigaddset(&restore.sa_mask, signalNumber);
  for (int signalNumber : kRestoredSignals) {
    struct sigaction previous{};
    sigaction(signalNumber, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) continue;  // as under nohup: keep it ignored
    sigaction(signalNumber, &restore, nullptr);
  }
  // No SA_RESTART: a key wait returns with EINTR and redraws at once.
  struct sigaction resize{};
  resize.sa_handler = NoteResize;
  sigemptyset(&resize.sa_mask);
  sigaction(SIGWINCH, &resize, nullptr);

  // Neither with SA_RESTART either: a key wait returns and redraws.
  struct sigaction stop{};
  stop.sa_handler = RestoreAndStop;
  sigemptyset(&stop.sa_mask);
  for (int signalNumber : kRestoredSignals) sigaddset(&stop.sa_mask, signalNumber);
  sigaddset(&stop.sa_mask, SIGCONT);
  struct sigaction previous{};
  sigaction(SIGTSTP, nullptr, &previous);
  if (previous.sa_handler != SIG_IGN) sigaction(SIGTSTP, &stop, nullptr);
  struct sigaction resume{};
  resume.sa_handler = NoteContinued;
  sigemptyset(&resume.sa_mask);
  for (int signalNumber : kRestoredSignals) sigaddset(&resume.sa_mask, signalNumber);
  sigaction(SIGCONT, &resume, nullptr);
}

void RestoreAtExit() { RestoreTerminal(); }

// A positive count from the environment; 0 when unset, or when the value
// is not all digits or is out of range (it is then ignored).
int EnvironmentNumber(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value < '0' || *value > '9') return 0;
  errno = 0;
  char* end = nullptr;
  const long number = std::strtol(value, &end, 10);
  if (errno != 0 || *end != '\0' || number <= 0 || number > 0xFFFF) return 0;
  return static_cast<int>(number);
}

}  // namespace

bool TerminalSize(int fd, int& rows, int& columns) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return false;
  rows = size.ws_row;
  columns = size.ws_col;
  return true;
}

TerminalStatus StartTerminal(TerminalSetup& setup) {
  setup = TerminalSetup{};
  setup.inputIsTerminal = isatty(STDIN_FILENO) == 1;
  setup.outputIsTerminal = isatty(STDOUT_FILENO) == 1;
  if (setup.outputIsTerminal)
    setup.screenFd = STDOUT_FILENO;
  else if (setup.inputIsTerminal)
    setup.screenFd = STDIN_FILENO;
  else
    return TerminalStatus::NoScreen;

  int terminalRows = 0;
  int terminalColumns = 0;
  if (!TerminalSize(setup.screenFd, terminalRows, terminalColumns)) {
    // A terminal that keeps no size (a bare serial line): the environment
    // may say, else it is taken for the PC's 80 x 25.
    terminalRows = EnvironmentNumber("LINES");
    terminalColumns = EnvironmentNumber("COLUMNS");
    if (terminalRows <= 0) terminalRows = 25;
    if (terminalColumns <= 0) terminalColumns = 80;
  }
  if (!PageGeometry(terminalRows, terminalColumns, setup.rows, setup.columns)) {
    setup.rows = 25;
    setup.columns = 80;
    return TerminalStatus::TooSmall;
  }

  {
    SignalsBlocked blocked;
    g_screenFd = setup.screenFd;
    g_restored = 0;
  }
  InstallHandlers();
  static const bool registered = std::atexit(RestoreAtExit) == 0;
  (void)registered;
  if (setup.inputIsTerminal && EnterRawMode(STDIN_FILENO)) {
    setup.keyboardFd = STDIN_FILENO;
    int queued = 0;
    if (ioctl(STDIN_FILENO, FIONREAD, &queued) == 0 && queued > 0) setup.typedBeforeStart = queued;
  }
  return TerminalStatus::Started;
}

bool EnterRawMode(int fd) {
  termios saved{};
  if (tcgetattr(fd, &saved) != 0) return false;
  termios raw = saved;
  // No break to SIGINT, no CR to NL, no parity check, no stripping of the
  // eighth bit, no XON/XOFF: Ctrl-S and Ctrl-Q arrive as keys.
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
  // Eight data bits, no parity.
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  // No echo, no line editing, no Ctrl-V, no signals from keys: Ctrl-C is
  // character 3 and acts only when the line editor reads it.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  // A read returns as soon as one byte is there.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  {
    SignalsBlocked blocked;
    g_rawFd = fd;
    g_savedMode = saved;
    g_rawMode = raw;
    g_rawActive = 1;
    g_givenBack = 0;
    g_restored = 0;
  }
  // With the signals open: started in the background, the program is
  // stopped here (SIGTTOU) until it is brought to the foreground, and a
  // SIGTERM must still end it then.
  int result;
  while ((result = tcsetattr(fd, TCSADRAIN, &raw)) != 0 && errno == EINTR) {
  }
  if (result != 0) {
    SignalsBlocked blocked;
    g_rawActive = 0;
    return false;
  }
  return true;
}

void SetTerminalResetString(const char* bytes, std::size_t count) {
  SignalsBlocked blocked;
  if (count > kMaxResetLength) count = kMaxResetLength;
  std::memcpy(g_reset, bytes, count);
  g_resetLength = count;
}

void RestoreTerminal() {
  SignalsBlocked blocked;
  // Drain: the reset string and the last page must reach the screen before
  // the line discipline comes back.
  RestoreNow(TCSADRAIN);
}

bool TakeTerminalResized() {
  if (!g_resized) return false;
  g_resized = 0;
  return true;
}

bool TakeTerminalContinued() {
  if (!g_continued) return false;
  // A stop that comes while raw mode is set again continues once more, and
  // raw mode is set again after it; the page is drawn once for all.
  while (g_continued) {
    g_continued = 0;
    if (g_rawActive && !g_restored) {
      // From here an ending puts the terminal back again. Continued in the
      // background, the program is stopped by this tcsetattr until it is
      // brought to the foreground; the signals that end it stay open.
      g_givenBack = 0;
      SetMode(g_rawMode);
    }
  }
  return true;
}

