#include "console/standard_streams_wiring.h"

#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "console/input/redirected_keys.h"
#include "console/output/output_stream.h"
#include "console/program_ending.h"
#include "console/standard_streams_common.h"
#include "console/terminal/terminal.h"
#include "console/terminal/terminal_charset.h"
#include "console/terminal/terminal_keys.h"
#include "console/terminal/terminal_presenter.h"

// The screen is the terminal on standard output, else the one on standard
// input; the keyboard is standard input when it is a terminal. Whatever is
// redirected flows through its stream instead.
int RunOnStandardStreams(void (*mainProgram)(Console&)) {
  TerminalSetup setup;
  const TerminalStatus terminal = StartTerminal(setup);
  if (terminal == TerminalStatus::TooSmall) return RefuseTooSmallScreen();
  const bool utf8 = LocaleUsesUtf8();

  FileOutput output(STDOUT_FILENO);
  FileInput input(STDIN_FILENO);
  RedirectedKeys redirectedKeys(input);
  std::optional<TerminalKeys> keyboard;
  if (setup.inputIsTerminal) {
    keyboard.emplace(setup.keyboardFd, nullptr, utf8);
    keyboard->SetEscapeDelay(EscapeDelay(std::getenv("ESCDELAY")));
    keyboard->SetTypedBeforeStart(setup.typedBeforeStart);
  }
  KeySource& keys = keyboard ? static_cast<KeySource&>(*keyboard) : redirectedKeys;

  Console console(ConsoleDevices{keys, output, !setup.inputIsTerminal, !setup.outputIsTerminal, nullptr,
                                 setup.rows, setup.columns});
  std::optional<TerminalPresenter> presenter;
  if (terminal == TerminalStatus::Started) {
    TerminalTarget target;
    target.fd = setup.screenFd;
    target.utf8 = utf8;
    target.colours = ColoursWanted();
    presenter.emplace(console.page, target);
    console.presenter = &*presenter;
  }

  ProgramEnding ended;
  const int status = RunProgram(console, std::getenv("NO87"), mainProgram, &ended);
  return FinishRun(status, ended, redirectedKeys, setup.inputIsTerminal);
}
