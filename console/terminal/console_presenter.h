#pragma once
// Shows the text page in a Windows console through the console's own cells
// (WriteConsoleOutputW) instead of virtual-terminal sequences: for a
// console that takes no sequences, or one that places them wrongly (wine's
// console on a terminal). The page sits at the window's top left; a window
// with fewer rows shows the rows that hold the cursor's row. The cursor is
// the console's own, an underline in overwrite mode and a block in insert
// mode; each bell is the console's BEL.
#include <cstdint>

#include "console/output/presenter.h"
#include "console/output/text_page.h"
#include "console/terminal/console_cells.h"

class ConsolePresenter final : public Presenter {
 public:
  // screen: the console screen buffer (a HANDLE); screenFd its descriptor,
  // for the failure's report.
  ConsolePresenter(const TextPage& page, void* screen, int screenFd, bool colours);
  ConsolePresenter(const ConsolePresenter&) = delete;
  ConsolePresenter& operator=(const ConsolePresenter&) = delete;

  void Present() override;
  void Tick() override;
  // The last present; the screen content stays. RestoreTerminal puts the
  // console's cursor back as it was before the program.
  void Close() override;

 private:
  void PresentNow();
  void DrawRows();
  void ShowCursor();
  void RingBells();
  [[noreturn]] void Fail();

  const TextPage& page_;
  void* screen_;
  int screenFd_;
  bool colours_;
  bool closed_ = false;

  // The window's place in the screen buffer and its size.
  int windowLeft_ = 0;
  int windowTop_ = 0;
  int windowRows_ = 25;
  int windowColumns_ = 80;
  int top_ = 1;

  ConsoleCell shown_[TextPage::kMaxRows][TextPage::kMaxColumns];
  bool rowKnown_[TextPage::kMaxRows] = {};
  int shape_ = -1;
  std::uint32_t bellsRung_ = 0;
  std::uint64_t lastPresent_ = 0;
};
