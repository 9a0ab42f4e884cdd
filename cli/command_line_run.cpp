#include "dialogue/command_line_run.h"

#include <charconv>
#include <cstring>
#include <string>

#include "console/console.h"
#include "console/input/redirected_keys.h"
#include "console/program_runtime.h"
#include "dialogue/gas_list.h"
#include "dialogue/result_report.h"
#include "eos/calculation_cases.h"
#include "eos/range_table.h"
#include "gasdata/gas_table.h"

namespace {

constexpr char kUsage[] =
    "Usage: tarvolin                          the dialogue\n"
    "       tarvolin --gas=GAS --temperature=F VALUES [--csv]\n"
    "       tarvolin --gas=GAS --range=START,STOP,STEP VALUES [--csv]\n"
    "       tarvolin --gases [--csv]\n"
    "       tarvolin --help | --version\n"
    "\n"
    "Computes the state of a real gas with the Beattie-Bridgeman equation of\n"
    "state: for one of ten gases at a temperature (deg F), the mass from volume\n"
    "and gauge pressure, the pressure from volume and mass, or the volume from\n"
    "pressure and mass; also as a table over a range of temperatures.\n"
    "\n"
    "VALUES are two of:\n"
    "  --volume=L      litres\n"
    "  --pressure=PSIG gauge pressure, psi\n"
    "  --mass=G        grams\n"
    "and the third is computed. GAS is its number (1 to 10) or its name, in\n"
    "any case, with a blank or a hyphen between words (carbon-dioxide).\n"
    "  --range=START,STOP,STEP  in place of --temperature: the range table\n"
    "  --csv           comma-separated values, each figure as stored\n"
    "  --gases         the ten gases and their constants\n"
    "\n"
    "Without options the dialogue runs. At a terminal it shows a text screen\n"
    "of 80 (or 40) columns. With standard input redirected it reads one answer\n"
    "a line; with standard output redirected it writes the whole dialogue as a\n"
    "transcript:\n"
    "  printf '7\\n70\\n2\\n10,100\\nE\\n' | tarvolin\n"
    "\n"
    "Exit status: 0 after the answer E or Ctrl-C, or a computed state; 255\n"
    "after a refused argument, a fatal error, a solve that did not converge,\n"
    "an input that ends before E, or a standard stream that failed.\n"
    "\n"
    "See tarvolin(1).\n";

constexpr char kVersion[] = "tarvolin " TARVOLIN_VERSION "\n";

// The dialogue's lines with Unix line ends: each CR LF the console writes
// becomes LF. A CR is held until the next byte shows whether LF follows.
class LineFeedOutput final : public OutputStream {
 public:
  explicit LineFeedOutput(OutputStream& to) : to_(to) {}
  void Write(const char* bytes, std::size_t count) override {
    std::size_t from = 0;
    for (std::size_t i = 0; i < count; ++i) {
      if (heldReturn_) {
        heldReturn_ = false;
        if (bytes[i] != '\n') to_.Put('\r');
      }
      if (bytes[i] == '\r') {
        to_.Write(bytes + from, i - from);
        heldReturn_ = true;
        from = i + 1;
      }
    }
    to_.Write(bytes + from, count - from);
  }
  void Flush() override { to_.Flush(); }
  // A CR still held at the end was a lone one.
  void Finish() {
    if (heldReturn_) to_.Put('\r');
    heldReturn_ = false;
  }

 private:
  OutputStream& to_;
  bool heldReturn_ = false;
};

void WriteText(OutputStream& to, const char* text) { to.Write(text, std::strlen(text)); }

// The values as one CSV record, written at once: numbers need no quotes.
void WriteRecord(OutputStream& to, const Real* values, std::size_t count) {
  constexpr std::size_t kFieldCapacity = 16;  // "-1.17549435e-38" is the longest
  char record[5 * (kFieldCapacity + 1)];
  std::size_t used = 0;
  for (std::size_t i = 0; i < count && i < 5; ++i) {
    if (i > 0) record[used++] = ',';
    used += ShortestText(values[i], record + used, kFieldCapacity);
  }
  record[used++] = '\n';
  to.Write(record, used);
}

// The header comes with the first row, so that a table whose first row
// fails leaves nothing written; a table of no rows is the header alone.
class CsvRows final : public TableRowSink {
 public:
  explicit CsvRows(OutputStream& to) : to_(to) {}
  void Row(const TableRow& row) override {
    Header();
    const Real values[] = {row.Temperature, row.PressureGauge, row.Volume, row.Mass};
    WriteRecord(to_, values, 4);
  }
  void Header() {
    if (!headed_) WriteText(to_, "temperature_F,pressure_psig,volume_L,mass_g\n");
    headed_ = true;
  }

 private:
  OutputStream& to_;
  bool headed_ = false;
};

void StartSession(const CommandLine& line, SessionState& s) {
  LoadGasTable(s);
  s.GasNumber = static_cast<Real>(line.gasNumber);
  s.CaseNumber = static_cast<Real>(line.caseNumber);
  s.Volume = line.volume;
  s.PressureGauge = line.pressureGauge;
  s.Mass = line.mass;
  if (line.request == Request::Table) {
    // The rows start at RangeStart, which they set Temperature to.
    s.RangeStart = line.rangeStart;
    s.RangeStop = line.rangeStop;
    s.Increment = line.increment;
  } else {
    s.Temperature = line.temperature;
  }
}

// What the dialogue prints for the same answers, with LF line ends; false
// when the solver gave up.
bool WriteDialogueText(const CommandLine& line, SessionState& s, OutputStream& output) {
  LineFeedOutput lines(output);
  MemoryInput noInput(nullptr, 0);
  RedirectedKeys noKeys(noInput);
  Console console(ConsoleDevices{noKeys, lines, true, true, nullptr, TextPage::kMaxRows, TextPage::kMaxColumns});
  const bool converged =
      line.request == Request::Table ? PrintRangeTable(s, console) == TableEnd::Finished : ReportState(s, console);
  lines.Finish();
  return converged;
}

bool WriteCsv(const CommandLine& line, SessionState& s, OutputStream& output) {
  // The figures only: the solver's iterations are not shown.
  SilentSolver silent;
  if (line.request == Request::Table) {
    CsvRows rows(output);
    if (RangeTableRows(s, rows, silent) != TableEnd::Finished) return false;
    rows.Header();
    return true;
  }
  if (!ComputeSelectedCase(s, silent)) return false;
  ReportPressures(s);
  WriteText(output, "temperature_F,pressure_psig,pressure_Pa,volume_L,mass_g\n");
  const Real values[] = {s.Temperature, s.PressureGauge, s.PressurePascal, s.Volume, s.Mass};
  WriteRecord(output, values, 5);
  return true;
}

// The ending's line as the dialogue writes it, or the failed stream's.
int ReportEnding(OutputStream& error, const ProgramEnding& ending) {
  char line[kFailureLineSize];
  if (const std::size_t length = FailureLine(ending, line, sizeof line); length > 0) {
    error.Write(line, length);
    error.Flush();
    return 255;
  }
  ErrorReportLine(ending, line, sizeof line);
  return RefuseCommandLine(error, line);
}

}  // namespace

int RefuseCommandLine(OutputStream& error, const std::string& why) {
  const std::string text = "tarvolin: " + why + "\n";
  error.Write(text.data(), text.size());
  error.Flush();
  return 255;
}

std::size_t ShortestText(Real value, char* out, std::size_t capacity) {
  const std::to_chars_result result = std::to_chars(out, out + capacity, value);
  return result.ec == std::errc{} ? static_cast<std::size_t>(result.ptr - out) : 0;
}

int RunCommandLine(const CommandLine& line, OutputStream& output, OutputStream& error) {
  try {
    ResetArithmetic();
    bool done = true;
    if (line.request == Request::Help) {
      WriteText(output, kUsage);
    } else if (line.request == Request::Version) {
      WriteText(output, kVersion);
    } else if (line.request == Request::Gases) {
      WriteGasList(output, line.csv);
    } else {
      SessionState s;
      StartSession(line, s);
      done = line.csv ? WriteCsv(line, s, output) : WriteDialogueText(line, s, output);
    }
    output.Flush();
    if (!done) return RefuseCommandLine(error, "Newton method did not converge");
    return 0;
  } catch (...) {
    const ProgramEnding ending = CaughtEnding();
    ResetArithmetic();
    if (ending.failure != StreamFailure::None) return ReportEnding(error, ending);
    // The rows finished before the fault stay written.
    try {
      output.Flush();
    } catch (...) {
      return ReportEnding(error, CaughtEnding());
    }
    return ReportEnding(error, ending);
  }
}
