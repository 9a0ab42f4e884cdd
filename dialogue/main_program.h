#pragma once
// The program: start-up screen and banner, the first pass, and the
// command loop until "E".
#include "console/console.h"

void MainProgram(Console& console);
