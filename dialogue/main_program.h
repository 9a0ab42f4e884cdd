#pragma once
// The program: start-up screen and banner, the first pass, and the
// command loop until "E".
class Console;

void MainProgram(Console& console);
