#pragma once
// Reads one line for prompted input: echoes it from the cursor the prompt
// left, and edits it with the keys of the key table until Enter.
#include <cstddef>

#include "console/output/console_writer.h"
#include "console/input/key_source.h"
#include "console/output/presenter.h"
#include "console/output/screen.h"

class LineEditor {
 public:
  static constexpr int kMaxLength = 255;
  static constexpr int kBatchSize = 16;

  // presenter: where the console keeps its presenter, looked at on each use.
  LineEditor(ConsoleWriter& writer, Screen& screen, KeySource& keys, bool inputRedirected,
             Presenter* const& presenter)
      : writer_(writer), page_(writer.Page()), screen_(screen), keys_(keys),
        inputRedirected_(inputRedirected), presenter_(presenter) {}

  // Returns the accepted line, held in the editor's fixed area and followed
  // by a zero byte. Ends the program on the break key or at the end of
  // redirected input.
  const char* ReadInputLine(std::size_t& length);

 private:
  enum class Action {
    Accept, Break, DeleteLeft, DeleteUnder, CursorLeft, CursorRight, LineStart, LineEnd,
    WordLeft, WordRight, EraseToEnd, EraseLine, Tab, ToggleInsert, ToggleKeyLine,
    Nothing, Beep, Enter
  };
  enum class ModeRule { Kept, SetFalse, Toggled };

  Action Classify(const Key& key, ModeRule& rule) const;
  void PutPending();
  void PutCharacters(const char* characters, int count);
  void Bell() { ++page_.bellCount; }

  // The screen side, only while echo_ is on: the line's cells start at
  // lineStart_, counted in cells from the top left of the page.
  void PlaceCursor(int index);
  void Redraw(int from, int oldLength);

  ConsoleWriter& writer_;
  TextPage& page_;
  Screen& screen_;
  KeySource& keys_;
  bool inputRedirected_;
  Presenter* const& presenter_;
  bool echo_ = true;

  char line_[kMaxLength + 1] = {};
  int length_ = 0;
  int cursor_ = 0;
  bool insertMode_ = false;
  char pending_[kBatchSize] = {};
  int pendingCount_ = 0;
  int lineStart_ = 0;
};
