#pragma once
// The console layer of one run: the text page and the screen settings, the
// writer, the printer, the line editor and the devices behind them.
#include "console/output/console_writer.h"
#include "console/input/key_source.h"
#include "console/input/line_editor.h"
#include "console/output/output_stream.h"
#include "console/output/presenter.h"
#include "console/output/printer.h"
#include "console/output/screen.h"
#include "console/output/screen_state.h"
#include "console/output/text_page.h"

struct ConsoleDevices {
  KeySource& keys;
  OutputStream& output;
  bool inputRedirected = true;
  bool outputRedirected = true;
  Presenter* presenter = nullptr;  // none when there is no screen
  int rows = TextPage::kMaxRows;
  int columns = TextPage::kMaxColumns;
};

// The console registers itself with its key source: before a read that can
// wait, the output stream is flushed and the page presented.
class Console final : private PendingOutput {
 public:
  explicit Console(const ConsoleDevices& devices);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // The one presenter of the run; none when there is no screen. A presenter
  // shows the page, so it may come to exist after the console and be set
  // here then: the writer and the editor look here on each use.
  Presenter* presenter;
  TextPage page;
  ScreenState screenState;
  ConsoleWriter writer;
  Screen screen;
  Printer printer;
  LineEditor editor;
  KeySource& keys;
  bool inputRedirected;
  bool outputRedirected;

 private:
  void SendBeforeWait() override;
};
