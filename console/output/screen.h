#pragma once
// The screen operations the main program calls at start and at the end:
// screen mode, colours, clearing, and the function-key line on the last row.
#include "console/output/console_writer.h"
#include "console/output/screen_state.h"
#include "console/output/text_page.h"

class Screen {
 public:
  Screen(TextPage& page, ScreenState& state, ConsoleWriter& writer) : page_(page), state_(state), writer_(writer) {}

  void SetScreenMode(int mode);
  void SetColours(int foreground, int background, int border);
  void ClearScreen();
  void SetKeyLine(bool on);
  // The line editor's Ctrl-T.
  void ToggleKeyLine();
  // Puts the display back at the end: the function-key line goes away; the
  // cells keep their colours.
  void RestoreAtEnd();

 private:
  void Activate() { state_.activated = true; }
  void DrawLastLine();

  TextPage& page_;
  ScreenState& state_;
  ConsoleWriter& writer_;
};
