// The command line against the dialogue answered the same: over random
// states of every gas and case (converging, faulting, or not converging),
// one state and range tables. The text is the dialogue's lines byte for
// byte with LF line ends, the faults and the solver's giving up are the
// dialogue's report on standard error, and every CSV number reads back to
// the bits of the Real the engine stored for the dialogue to print.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "console/number/errors.h"
#include "console/program_runtime.h"
#include "dialogue/command_line.h"
#include "dialogue/command_line_run.h"
#include "dialogue/main_program.h"
#include "eos/calculation_cases.h"
#include "eos/range_table.h"
#include "gasdata/gas_table.h"
#include "tests/console_fixture.h"

namespace {

struct Answers {
  int gas = 1;
  int caseNumber = 1;
  std::string temperature;  // START for a table
  std::string first, second;  // the two given values, in the prompt's order
  bool table = false;
  std::string range;  // START,STOP,STEP
};

const char* const kValueOptions[3][2] = {
    {"--volume", "--pressure"}, {"--volume", "--mass"}, {"--pressure", "--mass"}};
const char* const kCasePrompts[3] = {"Volume (liters), Pressure (psig)? ", "Volume (liters), Mass (grams)? ",
                                     "Pressure (psi), Mass (grams)? "};
constexpr char kCommandPrompt[] = "new (G)as, (C)ondition, (T)emperature, (R)un, or (E)nd? ";

std::string WithLineFeeds(const std::string& text) {
  std::string lines;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lines += text[i];
  return lines;
}

struct DialogueRun {
  std::string transcript;
  int status = 0;
};

DialogueRun RunDialogue(const Answers& a) {
  std::string input = std::to_string(a.gas) + "\n" + a.temperature + "\n" + std::to_string(a.caseNumber) + "\n" +
                      a.first + "," + a.second + "\n";
  if (a.table) input += "T\n" + a.range + "\n" + std::to_string(a.caseNumber) + "\n";
  input += "E\n";
  static StreamConsole* streams = nullptr;  // a console is large: not on the stack
  delete streams;
  streams = new StreamConsole(input);
  DialogueRun run;
  run.status = RunProgram(streams->console, nullptr, MainProgram);
  run.transcript = streams->output.text;
  return run;
}

struct CommandLineRun {
  std::string output, error;
  int status = 0;
};

CommandLineRun RunCommand(const Answers& a, bool csv) {
  std::vector<std::string> arguments = {"tarvolin", "--gas=" + std::to_string(a.gas)};
  arguments.push_back(a.table ? "--range=" + a.range : "--temperature=" + a.temperature);
  arguments.push_back(std::string(kValueOptions[a.caseNumber - 1][0]) + "=" + a.first);
  arguments.push_back(std::string(kValueOptions[a.caseNumber - 1][1]) + "=" + a.second);
  if (csv) arguments.push_back("--csv");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  CommandLine line;
  std::string refusal;
  CommandLineRun run;
  if (!ParseCommandLine(static_cast<int>(arguments.size()), argv.data(), line, refusal)) {
    run.status = -1;
    run.error = refusal;
    return run;
  }
  StringOutput output, error;
  run.status = RunCommandLine(line, output, error);
  run.output = output.text;
  run.error = error.text;
  return run;
}

// What the dialogue printed after the echo of the values (or, for a table,
// of the T command's case), up to its next prompt or its end.
bool DialoguePart(const Answers& a, const std::string& transcript, std::string& part) {
  std::size_t from = transcript.find(std::string(kCasePrompts[a.caseNumber - 1]) + a.first + "," + a.second + "\r\n");
  if (from == std::string::npos) return false;
  from = transcript.find("\r\n", from) + 2;
  if (a.table) {
    const std::size_t t = transcript.find(std::string(kCommandPrompt) + "T\r\n", from);
    if (t == std::string::npos) return false;  // the first pass ended the run
    const std::string echo = "Select the desired case? " + std::to_string(a.caseNumber) + "\r\n";
    from = transcript.find(echo, t);
    if (from == std::string::npos) return false;
    from += echo.size();
  }
  const std::size_t to = transcript.find(kCommandPrompt, from);
  part = WithLineFeeds(transcript.substr(from, to == std::string::npos ? std::string::npos : to - from));
  return true;
}

// The Reals the engine stores for the dialogue's report or rows, one
// record a row: what the CSV must read back to.
class StoredRows final : public TableRowSink {
 public:
  void Row(const TableRow& row) override {
    records.push_back({row.Temperature, row.PressureGauge, row.Volume, row.Mass});
  }
  std::vector<std::vector<Real>> records;
};

std::vector<std::vector<Real>> EngineRecords(const Answers& a) {
  CommandLine line;
  std::string refusal;
  std::vector<std::string> arguments = {"tarvolin", "--gas=" + std::to_string(a.gas),
                                        a.table ? "--range=" + a.range : "--temperature=" + a.temperature,
                                        std::string(kValueOptions[a.caseNumber - 1][0]) + "=" + a.first,
                                        std::string(kValueOptions[a.caseNumber - 1][1]) + "=" + a.second};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  if (!ParseCommandLine(static_cast<int>(arguments.size()), argv.data(), line, refusal)) return {};
  SessionState s;
  LoadGasTable(s);
  s.GasNumber = static_cast<Real>(a.gas);
  s.CaseNumber = static_cast<Real>(a.caseNumber);
  s.Volume = line.volume;
  s.PressureGauge = line.pressureGauge;
  s.Mass = line.mass;
  SilentSolver silent;
  StoredRows rows;
  try {
    if (a.table) {
      s.RangeStart = line.rangeStart;
      s.RangeStop = line.rangeStop;
      s.Increment = line.increment;
      (void)RangeTableRows(s, rows, silent);
    } else {
      s.Temperature = line.temperature;
      if (ComputeSelectedCase(s, silent)) {
        ReportPressures(s);
        rows.records.push_back({s.Temperature, s.PressureGauge, s.PressurePascal, s.Volume, s.Mass});
      }
    }
  } catch (const RaisedError&) {
    ResetArithmetic();
  }
  return rows.records;
}

std::vector<std::vector<Real>> CsvRecords(const std::string& csv, std::string& header) {
  std::vector<std::vector<Real>> records;
  std::size_t at = csv.find('\n');
  header = csv.substr(0, at);
  while (at != std::string::npos && at + 1 < csv.size()) {
    const std::size_t end = csv.find('\n', at + 1);
    const std::string line = csv.substr(at + 1, end - at - 1);
    std::vector<Real> record;
    for (std::size_t field = 0; field <= line.size();) {
      std::size_t comma = line.find(',', field);
      if (comma == std::string::npos) comma = line.size();
      record.push_back(std::strtof(line.substr(field, comma - field).c_str(), nullptr));
      field = comma + 1;
    }
    records.push_back(record);
    at = end;
  }
  return records;
}

std::string Describe(const Answers& a) {
  return "gas " + std::to_string(a.gas) + " case " + std::to_string(a.caseNumber) +
         (a.table ? " range " + a.range : " temperature " + a.temperature) + " values " + a.first + "," + a.second;
}

// A decimal text for a value: a few digits, as a person types them.
std::string Typed(std::mt19937& random, double low, double high) {
  const double value = std::uniform_real_distribution<double>(low, high)(random);
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", static_cast<int>(random() % 4), value);
  return text;
}

Answers RandomAnswers(std::mt19937& random) {
  Answers a;
  a.gas = 1 + static_cast<int>(random() % 10);
  a.caseNumber = 1 + static_cast<int>(random() % 3);
  a.table = random() % 2 == 0;
  const std::string temperature = Typed(random, -440, 900);
  const std::string volume = random() % 16 == 0 ? "0" : Typed(random, 0.01, 500);
  const std::string pressure = random() % 16 == 0 ? "-14.6959" : Typed(random, -14, 3000);
  const std::string mass = random() % 16 == 0 ? "0" : Typed(random, 0.01, 5000);
  const std::string given[3][2] = {{volume, pressure}, {volume, mass}, {pressure, mass}};
  a.first = given[a.caseNumber - 1][0];
  a.second = given[a.caseNumber - 1][1];
  a.temperature = temperature;
  if (a.table) {
    // Up to about 20 rows, counting up, down or standing still.
    const int kind = static_cast<int>(random() % 8);
    const double step = kind == 0 ? 0 : std::uniform_real_distribution<double>(1, 60)(random) * (kind < 3 ? -1 : 1);
    const double rows = std::uniform_real_distribution<double>(0, 20)(random);
    char range[96];
    std::snprintf(range, sizeof range, "%s,%.2f,%.2f", temperature.c_str(), std::atof(temperature.c_str()) + step * rows,
                  step);
    a.range = range;
  }
  return a;
}

struct Tally {
  int states = 0, tables = 0, faults = 0, notConverged = 0, firstPassEnded = 0;
};

void CheckAgainstTheDialogue(const Answers& a, Tally& tally) {
  SCOPED_TRACE(Describe(a));
  const DialogueRun dialogue = RunDialogue(a);
  const CommandLineRun text = RunCommand(a, false);
  const CommandLineRun csv = RunCommand(a, true);
  ASSERT_GE(text.status, 0) << text.error;
  ASSERT_GE(csv.status, 0) << csv.error;

  std::string part;
  if (!DialoguePart(a, dialogue.transcript, part)) {
    // The first pass at START faulted: the dialogue never reached T.
    ++tally.firstPassEnded;
    EXPECT_EQ(dialogue.status, 255);
    EXPECT_EQ(text.status, 255);
    return;
  }
  (a.table ? tally.tables : tally.states)++;
  constexpr char kGaveUp[] = "Newton method did not converge\n";
  const bool faulted = dialogue.status == 255;
  const bool gaveUp = !faulted && part.ends_with(kGaveUp);
  if (faulted) {
    ++tally.faults;
    // The dialogue's lines, an empty line, the report, its line end.
    const std::size_t report = part.rfind('\n', part.size() - 2);
    ASSERT_NE(report, std::string::npos);
    EXPECT_EQ(text.output, part.substr(0, report));
    EXPECT_EQ(text.error, "tarvolin: " + part.substr(report + 1));
    EXPECT_EQ(csv.error, text.error);
  } else if (gaveUp) {
    ++tally.notConverged;
    EXPECT_EQ(text.output + kGaveUp, part);
    EXPECT_EQ(text.error, std::string("tarvolin: ") + kGaveUp);
    EXPECT_EQ(csv.error, text.error);
  } else {
    EXPECT_EQ(text.output, part);
    EXPECT_EQ(text.error, "");
    EXPECT_EQ(csv.error, "");
  }
  EXPECT_EQ(text.status, faulted || gaveUp ? 255 : 0);
  EXPECT_EQ(csv.status, text.status);

  std::string header;
  const std::vector<std::vector<Real>> records = CsvRecords(csv.output, header);
  // The header comes with the first record, or alone after a table of
  // no rows; a state or a first row that fails leaves nothing.
  if (records.empty() && csv.status != 0) {
    EXPECT_EQ(csv.output, "");
  } else {
    EXPECT_EQ(header, a.table ? "temperature_F,pressure_psig,volume_L,mass_g"
                              : "temperature_F,pressure_psig,pressure_Pa,volume_L,mass_g");
  }
  const std::vector<std::vector<Real>> stored = EngineRecords(a);
  ASSERT_EQ(records.size(), stored.size());
  for (std::size_t row = 0; row < records.size(); ++row) {
    ASSERT_EQ(records[row].size(), stored[row].size()) << "row " << row;
    for (std::size_t field = 0; field < records[row].size(); ++field)
      EXPECT_EQ(std::bit_cast<std::uint32_t>(records[row][field]), std::bit_cast<std::uint32_t>(stored[row][field]))
          << "row " << row << " field " << field;
  }
}

TEST(CommandLineDifferential, ChosenStatesGiveTheDialoguesLines) {
  const Answers chosen[] = {
      {7, 2, "70", "10", "100", false, ""},                       // the documented report
      {5, 1, "70", "10", "100", false, ""},                       // three iteration lines
      {5, 3, "70", "100", "90.7249", false, ""},                  // the round trip
      {10, 1, "-300", "10", "100", false, ""},                    // gives up
      {7, 2, "70", "10", "0", false, ""},                         // division by zero
      {5, 1, "0", "10", "100", true, "0,100,10"},                 // side by side
      {5, 1, "20", "10", "100", true, "20,0,-10"},                // counting down: iterations, no stop row
      {7, 2, "150", "10", "100", true, "150,150,0"},              // one row
      {5, 1, "100", "3e37", "100", true, "100,-200,-50"},         // rows, then overflow
      {10, 3, "-250", "100", "50", true, "-250,-350,-50"},        // gives up mid-table
  };
  Tally tally;
  for (const Answers& a : chosen) CheckAgainstTheDialogue(a, tally);
  EXPECT_EQ(tally.faults, 2);
  EXPECT_GE(tally.notConverged, 1);
}

TEST(CommandLineDifferential, RandomStatesGiveTheDialoguesLines) {
  std::mt19937 random(20261224);
  Tally tally;
  for (int i = 0; i < 300; ++i) {
    CheckAgainstTheDialogue(RandomAnswers(random), tally);
    if (HasFatalFailure()) return;
  }
  // The draw reaches every ending.
  EXPECT_GT(tally.states, 50);
  EXPECT_GT(tally.tables, 50);
  EXPECT_GT(tally.faults, 5);
  EXPECT_GT(tally.notConverged, 0);
}

}  // namespace
