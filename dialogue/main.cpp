// tarvolin: the console calculator for the state of a real gas.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "console/output/output_stream.h"
#include "console/standard_streams.h"
#include "dialogue/main_program.h"

namespace {

constexpr char kUsage[] =
    "Usage: tarvolin [--help | --version]\n"
    "\n"
    "Computes the state of a real gas with the Beattie-Bridgeman equation of\n"
    "state: for one of ten gases at a temperature (deg F), the mass from volume\n"
    "and gauge pressure, the pressure from volume and mass, or the volume from\n"
    "pressure and mass; also as a table over a range of temperatures.\n"
    "\n"
    "At a terminal the dialogue runs on a text screen of 80 (or 40) columns.\n"
    "With standard input redirected it reads one answer a line; with standard\n"
    "output redirected it writes the whole dialogue as a transcript:\n"
    "  printf '7\\n70\\n2\\n10,100\\nE\\n' | tarvolin\n"
    "\n"
    "Exit status: 0 after the answer E or Ctrl-C; 255 after a fatal error, an\n"
    "input that ends before E, or a standard stream that failed.\n"
    "\n"
    "See tarvolin(1).\n";

constexpr char kVersion[] = "tarvolin " TARVOLIN_VERSION "\n";

// One line on standard error, and the status of a refused run.
int Complain(const char* format, const char* detail) {
  char line[256];
  std::snprintf(line, sizeof line, format, detail);
  WriteAll(STDERR_FILENO, line, std::strlen(line));
  return 255;
}

int Print(const char* text) {
  if (const int error = WriteAll(STDOUT_FILENO, text, std::strlen(text)); error != 0)
    return Complain("tarvolin: cannot write standard output: %s\n", std::strerror(error));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Without arguments the dialogue; the two options touch no terminal.
  if (argc <= 1) return RunOnStandardStreams(MainProgram);
  constexpr char kRefused[] = "tarvolin: unknown argument '%s' (see tarvolin --help)\n";
  if (argc > 2) return Complain(kRefused, argv[2]);
  if (std::strcmp(argv[1], "--help") == 0) return Print(kUsage);
  if (std::strcmp(argv[1], "--version") == 0) return Print(kVersion);
  return Complain(kRefused, argv[1]);
}
