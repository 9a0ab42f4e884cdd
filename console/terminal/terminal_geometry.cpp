// The page for a terminal's size, the same for every back end.
#include "console/terminal/terminal.h"

bool PageGeometry(int terminalRows, int terminalColumns, int& rows, int& columns) {
  if (terminalRows < 12 || terminalColumns < 40) return false;
  columns = terminalColumns >= 80 ? 80 : 40;
  rows = terminalRows < 25 ? terminalRows : 25;
  return true;
}
