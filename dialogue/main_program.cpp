#include "dialogue/main_program.h"

#include "console/console.h"
#include "console/program_ending.h"
#include "console/input/prompted_input.h"
#include "session/session_state.h"
#include "dialogue/result_report.h"
#include "dialogue/selection_dialogues.h"
#include "gasdata/gas_table.h"

namespace {

void StartUpScreen(Console& console) {
  Screen& screen = console.screen;
  Printer& printer = console.printer;
  screen.SetKeyLine(false);
  screen.SetScreenMode(0);
  screen.SetColours(12, 8, 1);
  screen.ClearScreen();
  // Caps Lock: the terminal keyboard inverts the case of typed letters.
  printer.PrintString("                    >>> TARVOLIN <<<", ItemEnd::EndLine);
  printer.PrintString("                               real gas state by Beattie-Bridgeman", ItemEnd::EndLine);
  printer.PrintString("", ItemEnd::EndLine);
  screen.SetColours(11, 8, 1);
  // "equaiton" is misspelt on purpose: the banner is the program's own fixed
  // text, shown letter for letter, and the tests compare it byte for byte.
  printer.PrintString("          This code uses the Beattie-Bridgeman equaiton of state", ItemEnd::EndLine);
  printer.PrintString("          to calculate the pressure, volume, and mass, given", ItemEnd::EndLine);
  printer.PrintString("          two of these and the temperature.  The units are:", ItemEnd::EndLine);
  printer.PrintString("", ItemEnd::EndLine);
  printer.PrintString("                      Pressure...(psi) & (pascal)", ItemEnd::EndLine);
  printer.PrintString("                     Volume.............(liters)", ItemEnd::EndLine);
  printer.PrintString("                     Mass................(grams)", ItemEnd::EndLine);
  printer.PrintString("", ItemEnd::EndLine);
}

[[noreturn]] void ExitSequence(Console& console) {
  console.screen.SetScreenMode(0);
  console.screen.SetColours(7, 0, 0);
  console.screen.ClearScreen();
  console.screen.SetKeyLine(true);
  EndProgram();
}

}  // namespace

void MainProgram(Console& console) {
  SessionState s;
  StartUpScreen(console);

  LoadGasTable(s);
  SelectGas(s, console);
  EnterTemperature(s, console);
  SelectCase(s, console);
  RunStep(s, console);

  static const Text kRun("R"), kGas("G"), kCondition("C"), kTable("T"), kEnd("E");
  for (;;) {
    PromptedInput(console.writer, console.editor, "new (G)as, (C)ondition, (T)emperature, (R)un, or (E)nd", {s.MenuAnswer});
    s.Increment = 0;
    const Text command = LeftText(s.MenuAnswer, 1);
    if (TextEquals(command, kRun)) {
      RunStep(s, console);
    } else if (TextEquals(command, kGas)) {
      SelectGas(s, console);
    } else if (TextEquals(command, kCondition)) {
      SelectCase(s, console);
    } else if (TextEquals(command, kTable)) {
      RangeTable(s, console);
    } else if (TextEquals(command, kEnd)) {
      ExitSequence(console);
    }
  }
}
