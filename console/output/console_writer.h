#pragma once
// Puts every character of the dialogue on the text page, or, when standard
// output is redirected, into standard output with CR LF line ends.
#include <cstddef>

#include "console/output/output_stream.h"
#include "console/output/presenter.h"
#include "console/output/screen_state.h"
#include "console/output/text_page.h"

class ConsoleWriter {
 public:
  static constexpr Presenter* kNoPresenter = nullptr;

  // presenter: where the owner keeps the presenter, looked at on each use,
  // since a presenter shows the page and so comes to exist after it.
  ConsoleWriter(TextPage& page, const ScreenState& screen, OutputStream& output, bool outputRedirected,
                Presenter* const& presenter = kNoPresenter)
      : page_(page), screen_(screen), output_(output), outputRedirected_(outputRedirected), presenter_(presenter) {}

  void WriteChar(char character);
  // Always the page, also when standard output is redirected.
  void WriteCharToScreen(char character);
  void WriteText(const char* text, std::size_t length);
  void WriteText(const char* text);
  void LineEnd() { WriteChar('\r'); }
  // A line with no line end in it, then the line end, written in place in
  // the redirected stream: where to write up to `count` chars of it, or
  // nullptr when output goes to the page or the stream has no such room
  // (then WriteText and LineEnd do it). FinishLineInPlace takes the
  // `length` chars written there and ends the line.
  char* LineRoom(std::size_t count);
  void FinishLineInPlace(std::size_t length);
  // The cursor column counted from 0: W when the row is full.
  int CurrentColumn() const;
  // The line width W used by the fit check (80 when there is no screen).
  int LineWidth() const { return page_.Columns(); }

  // Writes the bytes of an ending's own text (an error report, the closing
  // prompt): CR LF there is one line end, on the page and in a stream.
  void WriteMessage(const char* text);

  // The page's line end: column 1, next row or scroll of the window.
  void ScreenLineEnd();

  bool OutputRedirected() const { return outputRedirected_; }
  TextPage& Page() { return page_; }
  OutputStream& Output() { return output_; }

 private:
  TextPage& page_;
  const ScreenState& screen_;
  OutputStream& output_;
  bool outputRedirected_;
  int redirectedColumn_ = 1;
  char* lineRoom_ = nullptr;
  // The presenter, if any, is given the chance to show long output.
  Presenter* const& presenter_;
  unsigned sinceTick_ = 0;
};
