// tarvolin: the console calculator for the state of a real gas.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "console/output/output_stream.h"
#include "console/standard_streams.h"
#include "dialogue/command_line.h"
#include "dialogue/command_line_run.h"
#include "dialogue/main_program.h"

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

// Standard error: unbuffered, and a failed write there has nowhere to be
// told.
class StandardError final : public OutputStream {
 public:
  void Write(const char* bytes, std::size_t count) override { (void)WriteAll(STDERR_FILENO, bytes, count); }
  void Flush() override {}
};

int Print(const char* text) {
  if (const int error = WriteAll(STDOUT_FILENO, text, std::strlen(text)); error != 0) {
    const std::string line = std::string("tarvolin: cannot write standard output: ") + std::strerror(error) + "\n";
    (void)WriteAll(STDERR_FILENO, line.data(), line.size());
    return 255;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine line;
  std::string refusal;
  if (!ParseCommandLine(argc, argv, line, refusal)) {
    refusal = "tarvolin: " + refusal + "\n";
    (void)WriteAll(STDERR_FILENO, refusal.data(), refusal.size());
    return 255;
  }
  switch (line.request) {
    case Request::Dialogue: return RunOnStandardStreams(MainProgram);
    case Request::Help: return Print(kUsage);
    case Request::Version: return Print(kVersion);
    default: break;
  }
  FileOutput output(STDOUT_FILENO);
  StandardError error;
  return RunCommandLine(line, output, error);
}
