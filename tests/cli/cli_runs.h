#pragma once
// The command line run in process, as main runs it: its arguments parsed,
// a refusal told, the dialogue noted (not run), anything else computed;
// what it printed on each stream and its status.
#include <string>
#include <vector>

#include "cli/command_line_run.h"
#include "cli/options.h"
#include "console/output/output_stream.h"

struct CommandLineOutcome {
  std::string output, error;
  int status = 0;
  bool dialogue = false;
  bool refused = false;  // the arguments themselves were refused
};

// The arguments after the program's own path.
inline CommandLineOutcome RunArguments(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "/usr/local/bin/tarvolin");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  CommandLine line;
  std::string refusal;
  StringOutput output, error;
  CommandLineOutcome outcome;
  if (!ParseCommandLine(static_cast<int>(arguments.size()), argv.data(), line, refusal)) {
    outcome.refused = true;
    outcome.status = RefuseCommandLine(error, refusal);
  } else if (line.request == Request::Dialogue) {
    outcome.dialogue = true;
  } else {
    outcome.status = RunCommandLine(line, output, error);
  }
  outcome.output = output.text;
  outcome.error = error.text;
  return outcome;
}
