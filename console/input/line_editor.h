#pragma once
// Reads one line for prompted input: echoes it from the cursor the prompt
// left, and edits it with the keys of the key table until Enter.
#include <cstddef>
#include <cstdint>

#include "console/output/console_writer.h"
#include "console/input/key_source.h"
#include "console/output/presenter.h"
#include "console/output/screen.h"

// Ctrl-C read by the editor: the program ends with "*Break*".
struct BreakKey {};

class LineEditor {
 public:
  static constexpr int kMaxLength = 255;
  static constexpr int kBatchSize = 16;

  // What a key does. PutCharacter puts the key's character in the line;
  // Accept (Enter) ends the line.
  enum class Action : std::uint8_t {
    Accept, Break, DeleteLeft, DeleteUnder, CursorLeft, CursorRight, LineStart, LineEnd,
    WordLeft, WordRight, EraseToEnd, EraseLine, Tab, ToggleInsert, ToggleKeyLine,
    Nothing, Beep, PutCharacter
  };
  // What a key does to insert mode before its action runs.
  enum class ModeRule : std::uint8_t { Kept, InsertOff, Toggled };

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
  void StartLine();
  Key WaitForKey();
  void ApplyModeRule(ModeRule rule);
  void Perform(Action action);

  // One function per action.
  const char* AcceptLine(std::size_t& length);
  [[noreturn]] void BreakLine();
  void DeleteLeft();
  void DeleteUnder();
  void CursorLeft();
  void CursorRight();
  void ToLineStart();
  void ToLineEnd();
  void WordLeft();
  void WordRight();
  void EraseToEnd();
  void EraseLine();
  void Tab();
  void Bell() { ++page_.bellCount; }

  // Characters to enter wait in PendingKeys and go in as one batch.
  void QueueCharacter(char character);
  void PutPending();
  void PutCharacters(const char* characters, int count);
  void RemoveAt(int index);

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

  char inputLine_[kMaxLength + 1] = {};
  int lineLength_ = 0;
  int lineCursor_ = 0;
  bool insertMode_ = false;
  char pendingKeys_[kBatchSize] = {};
  int pendingCount_ = 0;
  int lineStart_ = 0;
};
