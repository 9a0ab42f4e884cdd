#include "dialogue/selection_dialogues.h"

#include "console/console.h"
#include "console/input/prompted_input.h"

void SelectGas(SessionState& s, Console& console) {
  Printer& printer = console.printer;
  printer.PrintString("The gases available are:", ItemEnd::EndLine);
  for (s.LoopIndex = 1; s.LoopIndex <= GasTable::kRows; s.LoopIndex = StoreReal(Load(s.LoopIndex) + 1)) {
    printer.BeginTemplateLine(" ### ........ \\                  \\");
    printer.PrintNumber(s.LoopIndex, ItemEnd::Continue);
    printer.PrintString(s.Gases.Row(ChoiceNumber(s.LoopIndex)).Name, ItemEnd::EndLine);
  }
  printer.PrintString("", ItemEnd::EndLine);
  for (;;) {
    PromptedInput(console.writer, console.editor, "Desired gas number", {s.GasNumber});
    // The 0.1 is added in extended precision, unrounded, before the floor:
    // so 0.9 falls just short of 1 and 1.9 is still gas 1.
    s.GasNumber = IntegerPart(Load(s.GasNumber) + Load(0.1f));
    if (!(s.GasNumber < 1 || s.GasNumber > GasTable::kRows)) return;
  }
}

void SelectCase(SessionState& s, Console& console) {
  Printer& printer = console.printer;
  for (;;) {
    printer.PrintString("The three cases are:", ItemEnd::EndLine);
    printer.PrintString("(1)... Given: Volume & Pressure ----- Find the Mass", ItemEnd::EndLine);
    printer.PrintString("(2)... Given: Volume & Mass --------- Find the Pressure", ItemEnd::EndLine);
    printer.PrintString("(3)... Given: Pressure & Mass ------- Find the Volume", ItemEnd::EndLine);
    PromptedInput(console.writer, console.editor, "Select the desired case", {s.CaseNumber});
    s.CaseNumber = IntegerPart(Load(s.CaseNumber));
    if (!(s.CaseNumber < 1 || s.CaseNumber > 3)) return;
  }
}

void EnterTemperature(SessionState& s, Console& console) {
  PromptedInput(console.writer, console.editor, "Temperature (deg f)", {s.Temperature});
}

void EnterGivenValues(SessionState& s, Console& console) {
  switch (ChoiceNumber(s.CaseNumber)) {
    case 1: PromptedInput(console.writer, console.editor, "Volume (liters), Pressure (psig)", {s.Volume, s.PressureGauge}); break;
    case 2: PromptedInput(console.writer, console.editor, "Volume (liters), Mass (grams)", {s.Volume, s.Mass}); break;
    // The prompt says psi; the value is a gauge pressure as in case 1.
    default: PromptedInput(console.writer, console.editor, "Pressure (psi), Mass (grams)", {s.PressureGauge, s.Mass}); break;
  }
}
