// tarvolin: the console calculator for the state of a real gas.
#include <cstdlib>
#include <unistd.h>

#include "console/console.h"
#include "console/output_stream.h"
#include "console/program_runtime.h"
#include "console/redirected_keys.h"
#include "dialogue/main_program.h"

int main() {
  FileOutput output(STDOUT_FILENO);
  FileInput input(STDIN_FILENO);
  RedirectedKeys keys(input);
  Console console(ConsoleDevices{keys, output, true, true, nullptr, 25, 80});
  return RunProgram(console, std::getenv("NO87"), MainProgram);
}
