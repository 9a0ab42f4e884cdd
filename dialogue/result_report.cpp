#include "dialogue/result_report.h"

#include "console/prompted_input.h"
#include "dialogue/selection_dialogues.h"
#include "eos/calculation_cases.h"

void PrintReport(SessionState& s, Console& console) {
  Printer& printer = console.printer;
  printer.PrintString("", ItemEnd::EndLine);
  printer.BeginTemplateLine("\\                   \\ at ###.## (deg. f)");
  printer.PrintString(s.Gas().Name, ItemEnd::Continue);
  printer.PrintNumber(s.Temperature, ItemEnd::EndLine);
  // Recomputed for every case, also when it was typed.
  AbsoluteToGauge(s);
  s.PressurePascal = StoreReal(Load(s.PressureGauge) * Load(6894.757f));
  printer.BeginTemplateLine("Pressure (psig)....... ######.#######");
  printer.PrintNumber(s.PressureGauge, ItemEnd::EndLine);
  printer.BeginTemplateLine("Pressure (pascal).....     ##.###^^^^");
  printer.PrintNumber(s.PressurePascal, ItemEnd::EndLine);
  printer.BeginTemplateLine("Volume (liters)....... ######.#######");
  printer.PrintNumber(s.Volume, ItemEnd::EndLine);
  printer.BeginTemplateLine("Mass (grams).......... ######.#######");
  printer.PrintNumber(s.Mass, ItemEnd::EndLine);
  printer.PrintString("", ItemEnd::EndLine);
}

bool ComputeSelectedCase(SessionState& s, Console& console) {
  switch (RowNumber(s.CaseNumber)) {
    case 1: return ComputeCase1(s, console);
    case 2: return ComputeCase2(s, console);
    default: return ComputeCase3(s, console);
  }
}

void RangeTable(SessionState& s, Console& console) {
  Printer& printer = console.printer;
  printer.PrintString("Calculations for a range of temperatures..........", ItemEnd::EndLine);
  printer.PrintString("Start, Stop, and Incremental temperature (deg f)", ItemEnd::EndLine);
  PromptedInput(console, "", {s.RangeStart, s.RangeStop, s.Increment});
  SelectCase(s, console);
  printer.PrintString("", ItemEnd::EndLine);
  printer.PrintString("   Temp           Pressure           Volume           Mass", ItemEnd::EndLine);
  printer.PrintString("  (deg. f)         (psig)           (liters)         (grams)", ItemEnd::EndLine);

  // The margin is added whatever the sign of the step.
  s.RangeLimit = StoreReal(Load(s.RangeStop) + Load(1e-5f));
  s.RangeStep = s.Increment;
  s.Temperature = s.RangeStart;
  const PreparedTemplate row("######.##      #######.###       #####.######    ######.######");
  for (;;) {
    const bool due = s.RangeStep >= 0 ? Load(s.Temperature) <= Load(s.RangeLimit)
                                      : Load(s.Temperature) >= Load(s.RangeLimit);
    if (!due) return;
    if (!ComputeSelectedCase(s, console)) return;  // left at the row that failed
    printer.BeginTemplateLine(row);
    printer.PrintNumber(s.Temperature, ItemEnd::Continue);
    printer.PrintNumber(s.PressureGauge, ItemEnd::Continue);
    printer.PrintNumber(s.Volume, ItemEnd::Continue);
    printer.PrintNumber(s.Mass, ItemEnd::EndLine);
    const Real previous = s.Temperature;
    s.Temperature = StoreReal(Load(s.Temperature) + Load(s.RangeStep));
    // A step lost in rounding (or a zero step) could never end the table:
    // it ends after the row that did not advance.
    if (s.Temperature == previous) return;
  }
}
