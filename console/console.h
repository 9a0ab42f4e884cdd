#pragma once
// The console layer of one run: the text page and the screen settings, the
// writer, the printer, the line editor and the devices behind them.
#include "console/console_writer.h"
#include "console/key_source.h"
#include "console/line_editor.h"
#include "console/output_stream.h"
#include "console/presenter.h"
#include "console/printer.h"
#include "console/screen.h"
#include "console/screen_state.h"
#include "console/text_page.h"

struct ConsoleDevices {
  KeySource& keys;
  OutputStream& output;
  bool inputRedirected = true;
  bool outputRedirected = true;
  Presenter* presenter = nullptr;  // none when there is no screen
  int rows = TextPage::kMaxRows;
  int columns = TextPage::kMaxColumns;
};

class Console {
 public:
  explicit Console(const ConsoleDevices& devices);
  Console(const Console&) = delete;
  // The presenter shows the page, so it comes to exist after the console.
  void AttachPresenter(Presenter* shown);
  Console& operator=(const Console&) = delete;

  TextPage page;
  ScreenState screenState;
  ConsoleWriter writer;
  Screen screen;
  Printer printer;
  LineEditor editor;
  KeySource& keys;
  Presenter* presenter;
  bool inputRedirected;
  bool outputRedirected;
};
