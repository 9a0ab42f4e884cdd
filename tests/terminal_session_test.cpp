// The real program in a tmux pane of 80 x 25: keys sent with send-keys, the
// screen read back with capture-pane, the terminal settings compared before
// and after each ending.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/transcript_support.h"

namespace {

std::string Shell(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    pclose(pipe);
  }
  return output;
}

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

class TmuxPane {
 public:
  enum class Start { Program, ProgramWithJobControl, InteractiveShell };

  // redirection: what follows the program's name in the pane's command.
  // With job control (sh's set -m) a stop returns to the script, which
  // then records the settings as the program left them: unlike an
  // interactive shell, sh puts back no settings of its own. An interactive
  // shell (with job control, prompt "$ ") runs nothing by itself: the test
  // types its commands. environment: what goes before the program's name
  // (env settings).
  explicit TmuxPane(const std::string& name, const std::string& redirection = "", Start start = Start::Program,
                    const std::string& environment = "")
      : socket_("tarvolin-" + name + "-" + std::to_string(getpid())) {
    directory_ = "/tmp/" + socket_;
    Shell("rm -rf " + directory_ + " && mkdir -p " + directory_);
    const std::string config = directory_ + "/tmux.conf";
    Shell("printf 'set -g default-terminal tmux-256color\\nset -g status off\\n' > " + config);
    const std::string script = std::string(start == Start::ProgramWithJobControl ? "set -m; " : "") + "stty -a > " +
                               directory_ + "/before; " + environment + " " + std::string(TARVOLIN_BINARY) +
                               redirection + "; echo $? > " + directory_ + "/status; stty -a > " + directory_ +
                               "/after; exec sleep 60";
    const std::string command = start != Start::InteractiveShell
                                    ? "sh -c " + Quote(script)
                                    : std::string("env PS1='$ ' HISTFILE=/dev/null bash --norc --noprofile -i");
    Shell(Tmux() + " -f " + config + " new-session -d -x 80 -y 25 -s pane " + Quote(command));
  }
  ~TmuxPane() {
    Shell(Tmux() + " kill-server 2>/dev/null");
    Shell("rm -rf " + directory_);
  }

  void Resize(int columns, int rows) {
    Shell(Tmux() + " resize-window -t pane -x " + std::to_string(columns) + " -y " + std::to_string(rows));
  }
  void Keys(const std::string& keys) { Shell(Tmux() + " send-keys -t pane " + keys); }
  void Literal(const std::string& text) { Shell(Tmux() + " send-keys -t pane -l " + Quote(text)); }

  std::vector<std::string> Rows(bool colours = false) {
    const std::string text = Shell(Tmux() + " capture-pane -p -N -t pane" + (colours ? " -e" : ""));
    std::vector<std::string> rows;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string row = text.substr(start, end - start);
      while (!row.empty() && row.back() == ' ') row.pop_back();
      rows.push_back(row);
      start = end + 1;
    }
    rows.resize(25);
    return rows;
  }
  std::string Screen() {
    std::string all;
    for (const std::string& row : Rows()) all += row + "\n";
    return all;
  }
  // Waits until the screen shows the text; false after 15 s.
  // Rows are read without their trailing blanks, so the text is too.
  bool WaitFor(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    for (int i = 0; i < 300; ++i) {
      if (Screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // The program's exit status once the pane's command has ended, or -1.
  int ExitStatus() {
    for (int i = 0; i < 300; ++i) {
      const std::string status = ReadFile(directory_ + "/status");
      if (!status.empty() && !ReadFile(directory_ + "/after").empty()) return std::stoi(status);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
  }
  // Waits until the program has the pane's terminal in raw mode, for runs
  // whose screen shows nothing to wait for; keys typed earlier would meet
  // the line discipline.
  bool WaitForRawMode() { return WaitForMode("-icanon"); }
  // Waits until the pane's terminal has its line discipline (a command of
  // the shell runs, not the shell's own line editor).
  bool WaitForCookedMode() { return WaitForMode(" icanon"); }
  std::string Directory() const { return directory_; }
  // The program's process: the child of the pane's shell.
  std::string ProgramPid() {
    const std::string shell = Shell(Tmux() + " display -p -t pane '#{pane_pid}'");
    std::string pid = Shell("pgrep -P " + std::to_string(std::stoi(shell)));
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    return pid;
  }
  // A file the pane's commands write, once it is there; "" after 15 s.
  std::string WaitForFile(const std::string& name) {
    for (int i = 0; i < 300; ++i) {
      const std::string text = ReadFile(directory_ + "/" + name);
      if (!text.empty()) return text;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "";
  }
  std::string SettingsBefore() { return ReadFile(directory_ + "/before"); }
  std::string SettingsAfter() { return ReadFile(directory_ + "/after"); }
  std::pair<int, int> Cursor() {
    const std::string text = Shell(Tmux() + " display -p -t pane '#{cursor_y} #{cursor_x}'");
    int y = -1, x = -1;
    if (std::sscanf(text.c_str(), "%d %d", &y, &x) != 2) ADD_FAILURE() << "cursor: [" << text << "]";
    return {y + 1, x + 1};
  }

 private:
  std::string Tmux() const { return "tmux -L " + socket_; }
  bool WaitForMode(const std::string& flag) {
    std::string tty = Shell(Tmux() + " display -p -t pane '#{pane_tty}'");
    while (!tty.empty() && tty.back() == '\n') tty.pop_back();
    for (int i = 0; i < 300; ++i) {
      if (Shell("stty -F " + tty + " -a 2>/dev/null").find(flag) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  std::string socket_;
  std::string directory_;
};

bool HaveTmux() { return Shell("command -v tmux").size() > 0; }

// Waits for the prompt, then types the answer and Enter.
void Answer(TmuxPane& pane, const std::string& prompt, const std::string& answer) {
  ASSERT_TRUE(pane.WaitFor(prompt)) << pane.Screen();
  pane.Literal(answer);
  pane.Keys("Enter");
}

void FirstPassToReport(TmuxPane& pane) {
  Answer(pane, "Desired gas number? ", "5");
  Answer(pane, "Temperature (deg f)? ", "70");
  Answer(pane, "Select the desired case? ", "1");
  Answer(pane, "Volume (liters), Pressure (psig)? ", "10,100");
  ASSERT_TRUE(pane.WaitFor("(E)nd? "));
}

TEST(TerminalSession, StartUpScreenInItsColours) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TmuxPane pane("startup");
  ASSERT_TRUE(pane.WaitFor("Desired gas number? "));
  const std::vector<std::string> rows = pane.Rows();
  EXPECT_EQ(rows[0], "                    >>> TARVOLIN <<<");
  EXPECT_EQ(rows[3], "          This code uses the Beattie-Bridgeman equaiton of state");
  EXPECT_EQ(rows[11], "The gases available are:");
  EXPECT_EQ(rows[12], "   1 ........ Helium");
  EXPECT_EQ(rows[22], "");
  EXPECT_EQ(rows[23], "Desired gas number?");
  EXPECT_EQ(rows[24], "");  // no function-key line
  EXPECT_EQ(pane.Cursor(), (std::pair<int, int>{24, 21}));
  // Light red on black for the title and the credit line, light cyan for
  // the rest; the cleared cells after a cyan text keep the red. No other
  // attribute: each row as capture-pane shows its changes of attribute.
  const std::vector<std::string> coloured = pane.Rows(true);
  EXPECT_EQ(coloured[0], "\x1b[91m\x1b[40m                    >>> TARVOLIN <<<");
  EXPECT_EQ(coloured[1], "                               real gas state by Beattie-Bridgeman");
  EXPECT_EQ(coloured[3], "\x1b[96m          This code uses the Beattie-Bridgeman equaiton of state\x1b[91m");
  EXPECT_EQ(coloured[23], "\x1b[96mDesired gas number? \x1b[91m");
}

TEST(TerminalSession, FirstPassWithEditingKeysThenEnd) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TmuxPane pane("firstpass");
  ASSERT_TRUE(pane.WaitFor("Desired gas number? "));
  pane.Literal("7");
  pane.Keys("BSpace");
  pane.Literal("5");
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor("Temperature (deg f)? "));
  pane.Literal("80");
  pane.Keys("Home");
  pane.Literal("7");  // overwrite: 70
  pane.Keys("End Enter");
  Answer(pane, "Select the desired case? ", "1");
  Answer(pane, "Volume (liters), Pressure (psig)? ", "10,100");
  ASSERT_TRUE(pane.WaitFor("Mass (grams)..........     90.7248993"));
  EXPECT_NE(pane.Screen().find("Temperature (deg f)? 70\n"), std::string::npos);
  EXPECT_NE(pane.Screen().find("Nitrogen              at  70.00 (deg. f)"), std::string::npos);
  // Caps Lock is on: a lower-case e arrives as E.
  pane.Literal("e");
  pane.Keys("Enter");
  EXPECT_EQ(pane.ExitStatus(), 0);
  const std::vector<std::string> rows = pane.Rows();
  for (int row = 0; row < 25; ++row) EXPECT_EQ(rows[static_cast<std::size_t>(row)], "") << "row " << row + 1;
  EXPECT_EQ(pane.Cursor(), (std::pair<int, int>{1, 1}));
  EXPECT_EQ(pane.SettingsBefore(), pane.SettingsAfter());
}

TEST(TerminalSession, InsertModeAndKeyLine) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TmuxPane pane("insert");
  ASSERT_TRUE(pane.WaitFor("Desired gas number? "));
  pane.Literal("12");
  pane.Keys("Home IC");
  pane.Literal("3");
  ASSERT_TRUE(pane.WaitFor("Desired gas number? 312"));
  pane.Keys("C-t");
  ASSERT_TRUE(pane.WaitFor("10"));
  EXPECT_EQ(pane.Rows()[24].substr(0, 20), "1       2       3   ");
  EXPECT_EQ(pane.Rows()[24].substr(72), "10");
  pane.Keys("C-t");
  for (int i = 0; i < 40 && !pane.Rows()[24].empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(pane.Rows()[24], "");
  pane.Keys("C-u");
  pane.Literal("5");
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor("Temperature (deg f)? "));
}

TEST(TerminalSession, RangeTableScrollsAboveTheKeyLine) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TmuxPane pane("range");
  FirstPassToReport(pane);
  pane.Keys("C-t");
  pane.Literal("t");
  pane.Keys("Enter");
  Answer(pane, "Start, Stop, and Incremental temperature (deg f)", "0,30,1");
  Answer(pane, "Select the desired case? ", "1");
  ASSERT_TRUE(pane.WaitFor("    30.00"));
  ASSERT_TRUE(pane.WaitFor("(E)nd? "));
  const std::vector<std::string> rows = pane.Rows();
  EXPECT_EQ(rows[23], "new (G)as, (C)ondition, (T)emperature, (R)un, or (E)nd?");
  EXPECT_TRUE(rows[22].starts_with("    30.00          100.000          10.000000")) << rows[22];
  EXPECT_TRUE(rows[0].starts_with("     8.00")) << rows[0];
  EXPECT_TRUE(rows[24].starts_with("1       2")) << rows[24];
}

TEST(TerminalSession, CtrlCShowsBreakAndTheClosingPrompt) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TmuxPane pane("break");
  ASSERT_TRUE(pane.WaitFor("Desired gas number? "));
  pane.Literal("123");
  pane.Keys("Home C-c");
  ASSERT_TRUE(pane.WaitFor("Hit any key to return to system"));
  const std::vector<std::string> rows = pane.Rows();
  EXPECT_EQ(rows[22], "Desired gas number? 123*Break*");
  EXPECT_EQ(rows[23], "Hit any key to return to system");
  EXPECT_EQ(rows[24], "");
  EXPECT_NE(pane.Screen().find("123*Break*\nHit any key to return to system"), std::string::npos) << pane.Screen();
  pane.Literal("x");
  EXPECT_EQ(pane.ExitStatus(), 0);
  EXPECT_EQ(pane.SettingsBefore(), pane.SettingsAfter());
}

TEST(TerminalSession, CtrlCTypedDuringATableBreaksAtTheNextPrompt) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TmuxPane pane("typeahead");
  FirstPassToReport(pane);
  pane.Literal("t");
  pane.Keys("Enter");
  Answer(pane, "Start, Stop, and Incremental temperature (deg f)", "0,30000,1");
  ASSERT_TRUE(pane.WaitFor("Select the desired case? "));
  // Enter and Ctrl-C go together: the table runs to its end, and the
  // command prompt then reads the waiting Ctrl-C.
  pane.Literal("1");
  pane.Keys("Enter C-c");
  ASSERT_TRUE(pane.WaitFor("Hit any key to return to system"));
  const std::vector<std::string> rows = pane.Rows();
  EXPECT_TRUE(rows[21].starts_with(" 30000.00")) << rows[21];
  EXPECT_EQ(rows[22], "new (G)as, (C)ondition, (T)emperature, (R)un, or (E)nd? *Break*");
  pane.Literal("x");
  EXPECT_EQ(pane.ExitStatus(), 0);
}

TEST(TerminalSession, FaultReportThenClosingPrompt) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TmuxPane pane("fault");
  Answer(pane, "Desired gas number? ", "7");
  Answer(pane, "Temperature (deg f)? ", "70");
  Answer(pane, "Select the desired case? ", "2");
  Answer(pane, "Volume (liters), Mass (grams)? ", "10,0");
  ASSERT_TRUE(pane.WaitFor("Hit any key to return to system"));
  const std::string screen = pane.Screen();
  EXPECT_NE(screen.find("Mass (grams)? 10,0\n\nDivision by zero in module MERU     at address "), std::string::npos)
      << screen;
  EXPECT_NE(screen.find("\n\nHit any key to return to system"), std::string::npos) << screen;
  pane.Keys("Space");
  EXPECT_EQ(pane.ExitStatus(), 255);
  EXPECT_EQ(pane.SettingsBefore(), pane.SettingsAfter());
}

TEST(TerminalSession, TerminateFromOutsideRestoresTheTerminal) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const std::pair<const char*, int> kSignals[] = {{"TERM", 15}, {"HUP", 1}, {"INT", 2}, {"ABRT", 6}};
  for (const auto& [signal, number] : kSignals) {
    TmuxPane pane(std::string("signal") + signal);
    ASSERT_TRUE(pane.WaitFor("Desired gas number? "));
    pane.Keys("IC");  // the block cursor is on when the signal comes
    pane.Literal("12");
    ASSERT_TRUE(pane.WaitFor("Desired gas number? 12"));
    const std::string pid = pane.ProgramPid();
    ASSERT_FALSE(pid.empty());
    Shell(std::string("kill -") + signal + " " + pid);
    EXPECT_EQ(pane.ExitStatus(), 128 + number) << signal;
    EXPECT_EQ(pane.SettingsBefore(), pane.SettingsAfter()) << signal;
  }
}

TEST(TerminalSession, ResizedMidLineTheScreenIsRedrawn) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TmuxPane pane("resize");
  ASSERT_TRUE(pane.WaitFor("Desired gas number? "));
  pane.Literal("12");
  ASSERT_TRUE(pane.WaitFor("Desired gas number? 12"));
  // Smaller than the page, with no key pressed: the rows that hold the
  // prompt, page rows 6 to 25, at once.
  pane.Resize(60, 20);
  for (int i = 0; i < 300 && pane.Rows()[18] != "Desired gas number? 12"; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::vector<std::string> rows = pane.Rows();
  EXPECT_EQ(rows[18], "Desired gas number? 12") << pane.Screen();
  EXPECT_EQ(rows[0], "          two of these and the temperature.  The units are:") << pane.Screen();
  EXPECT_EQ(rows[14], "   8 ........ Carbon Dioxide") << pane.Screen();
  EXPECT_EQ(pane.Cursor(), (std::pair<int, int>{19, 23}));
  pane.Literal("3");
  ASSERT_TRUE(pane.WaitFor("Desired gas number? 123"));
  // Grown back: the whole page.
  pane.Resize(80, 25);
  for (int i = 0; i < 300 && pane.Rows()[0] != "                    >>> TARVOLIN <<<"; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  rows = pane.Rows();
  EXPECT_EQ(rows[0], "                    >>> TARVOLIN <<<");
  EXPECT_EQ(rows[23], "Desired gas number? 123");
  EXPECT_EQ(pane.Cursor(), (std::pair<int, int>{24, 24}));
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor("Desired gas number? "));  // 123 is out of range: asked again
}

TEST(TerminalSession, BrokenOutputPipeRestoresTheTerminal) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  // The reader quits after the first bytes; the next flush, before a key
  // is read, meets the broken pipe.
  TmuxPane pane("pipe", " | head -c 10 > /dev/null");
  ASSERT_TRUE(pane.WaitForRawMode());
  for (int i = 0; i < 5; ++i) {
    pane.Literal("5");
    pane.Keys("Enter");
  }
  EXPECT_EQ(pane.ExitStatus(), 0);  // the status of head, the last in the pipe
  EXPECT_EQ(pane.SettingsBefore(), pane.SettingsAfter());
}

TEST(TerminalSession, InputRedirectedEchoesOnTheScreen) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const std::string input = "/tmp/tarvolin-redirected-input-" + std::to_string(getpid());
  Shell("printf '7\\n70\\n2\\n10,100\\nE\\n' > " + input);
  {
    TmuxPane pane("stdin", " < " + input);
    EXPECT_EQ(pane.ExitStatus(), 0);
    // After E the screen is cleared; the dialogue itself ran on it.
    EXPECT_EQ(pane.Rows()[0], "");
    EXPECT_EQ(pane.Cursor(), (std::pair<int, int>{1, 1}));
  }
  Shell("printf '7\\n70\\n2\\n10,0\\n' > " + input);
  {
    // A fault with input redirected: the report, and no waiting for a key.
    TmuxPane pane("stdinfault", " < " + input);
    EXPECT_EQ(pane.ExitStatus(), 255);
    const std::string screen = pane.Screen();
    EXPECT_NE(screen.find("Volume (liters), Mass (grams)? 10,0\n\nDivision by zero in module MERU"), std::string::npos)
        << screen;
    EXPECT_EQ(screen.find("Hit any key"), std::string::npos) << screen;
  }
  Shell("rm -f " + input);
}

TEST(TerminalSession, OutputRedirectedKeepsTheEchoOnTheTerminal) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const std::string output = "/tmp/tarvolin-redirected-output-" + std::to_string(getpid());
  {
    TmuxPane pane("stdout", " > " + output);
    ASSERT_TRUE(pane.WaitForRawMode());
    // No prompt reaches the screen, only the typed text.
    for (const char* answer : {"7", "70", "2", "10,100"}) {
      pane.Literal(answer);
      pane.Keys("Enter");
    }
    pane.Keys("C-t");
    for (int i = 0; i < 40 && pane.Rows()[24].empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(pane.Rows()[24].starts_with("1       2")) << pane.Rows()[24];
    pane.Literal("e");
    pane.Keys("Enter");
    EXPECT_EQ(pane.ExitStatus(), 0);
    EXPECT_EQ(pane.SettingsBefore(), pane.SettingsAfter());
  }
  const std::string transcript = ReadFile(output);
  EXPECT_NE(transcript.find("Desired gas number? 7\r\nTemperature (deg f)? 70\r\n"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("Pressure (psig).......    107.2895737\r\n"), std::string::npos) << transcript;
  EXPECT_TRUE(transcript.ends_with("(E)nd? E\r\n")) << transcript.substr(transcript.size() > 80 ? transcript.size() - 80 : 0);
  Shell("rm -f " + output);
}

TEST(TerminalSession, StoppedAndContinuedTheDialogueGoesOn) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  if (Shell("command -v bash").empty()) GTEST_SKIP() << "bash, the shell with job control, is not installed";
  TmuxPane pane("jobcontrol", "", TmuxPane::Start::InteractiveShell);
  const std::string directory = pane.Directory();
  ASSERT_TRUE(pane.WaitFor("$ ")) << pane.Screen();
  pane.Literal("stty -a > " + directory + "/before");
  pane.Keys("Enter");
  const std::string before = pane.WaitForFile("before");
  ASSERT_FALSE(before.empty());
  pane.Literal(TARVOLIN_BINARY);
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor("Desired gas number? "));
  pane.Keys("IC");  // the block cursor is on when the stop comes
  pane.Literal("12");
  ASSERT_TRUE(pane.WaitFor("Desired gas number? 12"));
  const std::string pid = pane.ProgramPid();
  ASSERT_FALSE(pid.empty());
  Shell("kill -TSTP " + pid);
  ASSERT_TRUE(pane.WaitFor("Stopped")) << pane.Screen();

  // While stopped the shell has the terminal as it was, in its own colours.
  pane.Literal("stty -a > " + directory + "/stopped");
  pane.Keys("Enter");
  EXPECT_EQ(pane.WaitForFile("stopped"), before);
  for (std::string row : pane.Rows(true)) {
    if (row.find("stty -a > ") == std::string::npos) continue;
    // The default colours are all it may name.
    for (const char* plain : {"\x1b[39m", "\x1b[49m", "\x1b[0m"})
      for (std::size_t at; (at = row.find(plain)) != std::string::npos;) row.erase(at, std::strlen(plain));
    EXPECT_EQ(row.find("\x1b["), std::string::npos) << row;
  }

  pane.Literal("fg");
  pane.Keys("Enter");
  // The whole page again, the line as it was typed.
  ASSERT_TRUE(pane.WaitFor(">>> TARVOLIN <<<")) << pane.Screen();
  ASSERT_TRUE(pane.WaitFor("Desired gas number? 12")) << pane.Screen();
  const std::vector<std::string> rows = pane.Rows();
  EXPECT_EQ(rows[0], "                    >>> TARVOLIN <<<");
  EXPECT_EQ(rows[23], "Desired gas number? 12");
  EXPECT_EQ(pane.Screen().find("Stopped"), std::string::npos) << pane.Screen();
  EXPECT_EQ(pane.Cursor(), (std::pair<int, int>{24, 23}));
  // Raw mode again: Backspace edits, Enter accepts, insert mode is still on.
  pane.Keys("BSpace BSpace Home");
  pane.Literal("5");
  ASSERT_TRUE(pane.WaitFor("Desired gas number? 5")) << pane.Screen();
  pane.Keys("Enter");
  Answer(pane, "Temperature (deg f)? ", "70");
  Answer(pane, "Select the desired case? ", "1");
  Answer(pane, "Volume (liters), Pressure (psig)? ", "10,100");
  ASSERT_TRUE(pane.WaitFor("Mass (grams)..........     90.7248993")) << pane.Screen();
  pane.Literal("e");
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor("$ ")) << pane.Screen();
  pane.Literal("echo $? > " + directory + "/status; stty -a > " + directory + "/after");
  pane.Keys("Enter");
  EXPECT_EQ(pane.WaitForFile("after"), before);
  EXPECT_EQ(ReadFile(directory + "/status"), "0\n");
}

// An interactive shell in the pane, its settings kept in "before".
std::string StartShell(TmuxPane& pane) {
  EXPECT_TRUE(pane.WaitFor("$ ")) << pane.Screen();
  // No core file from SIGQUIT in the working directory.
  pane.Literal("ulimit -c 0; stty -a > " + pane.Directory() + "/before");
  pane.Keys("Enter");
  return pane.WaitForFile("before");
}

// The process's state letter from /proc: R, S, T (stopped) and so on.
char ProcessState(const std::string& pid) {
  const std::string stat = ReadFile("/proc/" + pid + "/stat");
  const std::size_t close = stat.rfind(')');
  return close == std::string::npos || close + 2 >= stat.size() ? '?' : stat[close + 2];
}

bool WaitForState(const std::string& pid, char state) {
  for (int i = 0; i < 300; ++i) {
    if (ProcessState(pid) == state) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// A stopped job, or one stopped in the background by its first terminal
// access, ends on the signals that end a running program once it is
// continued (bash's kill continues a stopped job after TERM and HUP only),
// with the shell's report of that signal and the terminal as it was.
TEST(TerminalSession, AStoppedJobEndsOnTheSignalsThatEndARunningOne) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  if (Shell("command -v bash").empty()) GTEST_SKIP() << "bash, the shell with job control, is not installed";
  struct Case {
    bool background;          // started with &, else stopped with SIGTSTP at its first prompt
    const char* fromOutside;  // signals sent to the process, in order
    const char* typed;        // then typed at the shell
    const char* report;       // the shell's word for the ending
  };
  const Case cases[] = {
      {false, "", "kill %1", "Terminated"},
      {false, "", "kill -HUP %1", "Hangup"},
      {false, "", "kill -INT %1; kill -CONT %1", "Interrupt"},
      {false, "", "kill -QUIT %1; kill -CONT %1", "Quit"},
      {false, "TERM CONT", "", "Terminated"},
      {false, "TERM", "bg", "Terminated"},
      {true, "", "kill %1", "Terminated"},
  };
  for (const Case& test : cases) {
    const std::string name = std::string(test.background ? "started with &, " : "stopped, ") + test.fromOutside +
                             " from outside, then " + test.typed;
    TmuxPane pane("stoppedjob", "", TmuxPane::Start::InteractiveShell);
    const std::string directory = pane.Directory();
    const std::string before = StartShell(pane);
    ASSERT_FALSE(before.empty()) << name;
    pane.Literal(std::string(TARVOLIN_BINARY) + (test.background ? " &" : ""));
    pane.Keys("Enter");
    if (!test.background) {
      ASSERT_TRUE(pane.WaitFor("Desired gas number? ")) << name;
    }
    std::string pid;
    for (int i = 0; i < 300 && (pid = pane.ProgramPid()).empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_FALSE(pid.empty()) << name;
    if (!test.background) Shell("kill -TSTP " + pid);
    ASSERT_TRUE(WaitForState(pid, 'T')) << name;
    ASSERT_TRUE(pane.WaitFor("$ ")) << name << "\n" << pane.Screen();
    for (const char* signal : {"TERM", "CONT"})
      if (std::strstr(test.fromOutside, signal) != nullptr) Shell(std::string("kill -") + signal + " " + pid);
    pane.Literal(std::string(test.typed) + (test.typed[0] != '\0' ? "; " : "") + "while kill -0 " + pid +
                 " 2>/dev/null; do sleep 0.05; done; stty -a > " + directory + "/after");
    pane.Keys("Enter");
    EXPECT_EQ(pane.WaitForFile("after"), before) << name << "\n" << pane.Screen();
    EXPECT_TRUE(pane.WaitFor(std::string("  ") + test.report + " ")) << name << "\n" << pane.Screen();
  }
}

// Continued in the background, the program stops again at its first
// terminal access; brought to the foreground it goes on.
TEST(TerminalSession, ContinuedInTheBackgroundItStopsUntilBroughtBack) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  if (Shell("command -v bash").empty()) GTEST_SKIP() << "bash, the shell with job control, is not installed";
  TmuxPane pane("bg", "", TmuxPane::Start::InteractiveShell);
  ASSERT_FALSE(StartShell(pane).empty());
  pane.Literal(TARVOLIN_BINARY);
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor("Desired gas number? "));
  pane.Literal("5");
  ASSERT_TRUE(pane.WaitFor("Desired gas number? 5"));
  const std::string pid = pane.ProgramPid();
  ASSERT_FALSE(pid.empty());
  Shell("kill -TSTP " + pid);
  ASSERT_TRUE(pane.WaitFor("Stopped")) << pane.Screen();
  pane.Literal("bg");
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor(" &")) << pane.Screen();
  // Running, then stopped again by its own terminal access.
  for (int i = 0; i < 100 && ProcessState(pid) == 'T'; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(WaitForState(pid, 'T')) << ProcessState(pid);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(ProcessState(pid), 'T');
  EXPECT_EQ(pane.Screen().find(">>> TARVOLIN <<<"), std::string::npos) << "drawn from the background\n" << pane.Screen();
  pane.Literal("fg");
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor(">>> TARVOLIN <<<")) << pane.Screen();
  ASSERT_TRUE(pane.WaitFor("Desired gas number? 5")) << pane.Screen();
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor("Temperature (deg f)? ")) << pane.Screen();
}

// Keys typed after the answer E reach the shell: the program reads no
// further, and the terminal's queue is not flushed.
TEST(TerminalSession, KeysTypedAfterEndReachTheShell) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  if (Shell("command -v bash").empty()) GTEST_SKIP() << "bash is not installed";
  TmuxPane pane("afterend", "", TmuxPane::Start::InteractiveShell);
  const std::string before = StartShell(pane);
  ASSERT_FALSE(before.empty());
  pane.Literal(TARVOLIN_BINARY);
  pane.Keys("Enter");
  FirstPassToReport(pane);
  // All in one burst.
  pane.Keys("e Enter " + Quote("stty -a > " + pane.Directory() + "/after") + " Enter");
  EXPECT_EQ(pane.WaitForFile("after"), before) << pane.Screen();
}

// Typed while the shell still ran the command before it: the cooked
// terminal turned Enter into a line feed, which is Enter all the same.
TEST(TerminalSession, AnAnswerTypedBeforeStartIsTaken) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  if (Shell("command -v bash").empty()) GTEST_SKIP() << "bash is not installed";
  TmuxPane pane("beforestart", "", TmuxPane::Start::InteractiveShell);
  ASSERT_FALSE(StartShell(pane).empty());
  pane.Literal(std::string("sleep 2; ") + TARVOLIN_BINARY);
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitForCookedMode());
  pane.Literal("5");
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor("Temperature (deg f)? ")) << pane.Screen();
  EXPECT_NE(pane.Screen().find("Desired gas number? 5\n"), std::string::npos) << pane.Screen();
  // From then on Ctrl-J is a key that does nothing.
  pane.Literal("70");
  pane.Keys("C-j");
  ASSERT_TRUE(pane.WaitFor("Temperature (deg f)? 70")) << pane.Screen();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(pane.Screen().find("Select the desired case?"), std::string::npos) << pane.Screen();
}

// An arrow key whose bytes come apart, as over a slow link: within the
// escape delay (ESCDELAY, else the default) it is still the arrow key.
TEST(TerminalSession, AnArrowKeyArrivingSlowlyIsStillTheArrowKey) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    const char* environment;
    int gapMilliseconds;
    const char* line;
  };
  const Case cases[] = {
      {"env -u ESCDELAY", 50, "Desired gas number? 13"},
      {"ESCDELAY=1000", 300, "Desired gas number? 13"},
      {"ESCDELAY=20", 300, "Desired gas number? [d3"},  // Esc erased the line
  };
  for (const Case& test : cases) {
    TmuxPane pane("escdelay", "", TmuxPane::Start::Program, test.environment);
    ASSERT_TRUE(pane.WaitFor("Desired gas number? ")) << test.environment;
    pane.Literal("12");
    ASSERT_TRUE(pane.WaitFor("Desired gas number? 12")) << test.environment;
    pane.Keys("Escape");
    std::this_thread::sleep_for(std::chrono::milliseconds(test.gapMilliseconds));
    pane.Literal("[D");
    pane.Literal("3");
    EXPECT_TRUE(pane.WaitFor(std::string(test.line) + "\n")) << test.environment << "\n" << pane.Screen();
  }
}

TEST(TerminalSession, AltKeysBeepAndLeaveTheLineAlone) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TmuxPane pane("altkeys");
  ASSERT_TRUE(pane.WaitFor("Desired gas number? "));
  pane.Literal("5");
  // Alt-x, Alt-7, Alt-Backspace and Alt-Enter: nothing entered, nothing erased, not accepted.
  pane.Keys("M-x M-7 M-BSpace M-Enter");
  pane.Literal("!");
  ASSERT_TRUE(pane.WaitFor("Desired gas number? 5!")) << pane.Screen();
  pane.Keys("BSpace Enter");
  ASSERT_TRUE(pane.WaitFor("Temperature (deg f)? ")) << pane.Screen();
  EXPECT_NE(pane.Screen().find("Desired gas number? 5\n"), std::string::npos) << pane.Screen();
}

// Stopped, the program has put the terminal back as it found it: the
// settings are the ones from before the start, with no shell to restore
// them, and the exit status is the stop's.
TEST(TerminalSession, StoppedTheTerminalIsAsBeforeTheStart) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TmuxPane pane("stopped", "", TmuxPane::Start::ProgramWithJobControl);
  ASSERT_TRUE(pane.WaitFor("Desired gas number? ")) << pane.Screen();
  ASSERT_TRUE(pane.WaitForRawMode());
  const std::string pid = pane.ProgramPid();
  ASSERT_FALSE(pid.empty());
  Shell("kill -TSTP " + pid);
  EXPECT_EQ(pane.ExitStatus(), 128 + SIGTSTP);
  EXPECT_EQ(pane.SettingsAfter(), pane.SettingsBefore());
  Shell("kill -KILL " + pid);
}

// The closing prompt waits for a key only where both streams are the
// terminal: with standard output redirected, a break ends the run at once.
TEST(TerminalSession, OutputRedirectedABreakEndsWithoutTheClosingPrompt) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const std::string output = "/tmp/tarvolin-break-output-" + std::to_string(getpid());
  {
    TmuxPane pane("breakout", " > " + output);
    ASSERT_TRUE(pane.WaitForRawMode());
    pane.Keys("C-c");
    EXPECT_EQ(pane.ExitStatus(), 0) << "the program waited for a key";
    EXPECT_EQ(pane.SettingsBefore(), pane.SettingsAfter());
  }
  const std::string transcript = ReadFile(output);
  EXPECT_TRUE(transcript.ends_with("*Break*")) << transcript.substr(transcript.size() > 80 ? transcript.size() - 80 : 0);
  EXPECT_EQ(transcript.find("Hit any key"), std::string::npos);
  Shell("rm -f " + output);
}

}  // namespace
