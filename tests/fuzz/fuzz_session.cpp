// Arbitrary bytes as a whole session, run in-process, twice:
//
// - redirected: standard input is the bytes, standard output a bounded
//   buffer. Every run must end through one of the program's own endings
//   (the answer E, the break byte, a fatal error) with status 0 or 255, and
//   the transcript must end with what that ending writes;
// - at the keyboard: the same bytes as keys (0x00, 0xE0 or 0xF0 and the next
//   byte form an extended key, 0x00 0x00 is Ctrl-Break; a line feed is
//   typed as Enter, so that the session files drive both runs), echoed on
//   the text page of 80x25, 80x24 or 40x12. Before every key is read and
//   at every tick the page must hold: the cursor on the page, only the
//   attributes the program sets; before every key also the last row as the
//   key-line operations leave it (the labels while the line is on, blanks
//   while it is off). The ending must match the keys: *Break* exactly when
//   the last key read was the first break key, the cleared grey page of the
//   answer E with no break key read, or the error report and the closing
//   prompt.
//
// A range table can print millions of rows (0 to 1e7 by 1), so the work is
// bounded: past kOutputLimit bytes of transcript, or kPageLimit characters
// on the page (the writer ticks the presenter every 256; every line there
// scrolls the whole page, so that bound is lower), the run is stopped by
// OutputLimitReached, which the target catches and counts as a run cut
// short, not a finding; a cut run still has its transcript's start and its
// page checked. Each row costs at most one solve, so the work of a run
// stays bounded by the input length and those limits.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "console/input/key_source.h"
#include "console/base/messages.h"
#include "console/output/output_stream.h"
#include "console/output/presenter.h"
#include "console/program_ending.h"
#include "console/input/redirected_keys.h"
#include "dialogue/main_program.h"

namespace {

constexpr std::size_t kOutputLimit = std::size_t{1} << 18;
constexpr std::size_t kPageLimit = std::size_t{1} << 15;

struct OutputLimitReached {};

// Keeps the whole transcript up to the bound; no allocation per run.
class BoundedOutput final : public OutputStream {
 public:
  void Write(const char* bytes, std::size_t count) override {
    if (count > kOutputLimit - used_) throw OutputLimitReached{};
    std::memcpy(buffer_ + used_, bytes, count);
    used_ += count;
  }
  void Flush() override {}
  void Clear() { used_ = 0; }
  const char* data() const { return buffer_; }
  std::size_t size() const { return used_; }

 private:
  std::size_t used_ = 0;
  char buffer_[kOutputLimit];
};

struct View {
  const char* chars;
  std::size_t length;

  bool EndsWith(const char* suffix) const {
    const std::size_t n = std::strlen(suffix);
    return n <= length && std::memcmp(chars + length - n, suffix, n) == 0;
  }
  bool StartsWith(const char* prefix) const {
    const std::size_t n = std::strlen(prefix);
    return n <= length && std::memcmp(chars, prefix, n) == 0;
  }
  // The text before the last CR LF, from the CR LF before it (or the start).
  View LastLine() const {
    std::size_t end = length >= 2 ? length - 2 : 0;
    std::size_t start = end;
    while (start >= 2 && !(chars[start - 2] == '\r' && chars[start - 1] == '\n')) --start;
    if (start < 2) start = 0;
    return {chars + start, end - start};
  }
};

[[noreturn]] void Fail(const char* what, const View& transcript, int status) {
  const std::size_t shown = transcript.length < 400 ? transcript.length : 400;
  std::fprintf(stderr, "fuzz_session: %s (status %d); transcript ends with:\n", what, status);
  std::fwrite(transcript.chars + transcript.length - shown, 1, shown, stderr);
  std::fprintf(stderr, "\n");
  std::abort();
}

bool IsUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// "<message> in module MERU     at address SSSS:OOOO" on its own line, the
// last thing written.
bool EndsWithErrorReport(const View& transcript) {
  if (!transcript.EndsWith("\r\n")) return false;
  const View line = transcript.LastLine();
  static const char kMiddle[] = " in module MERU     at address ";
  constexpr std::size_t kMiddleLength = sizeof kMiddle - 1;
  constexpr std::size_t kAddressLength = 9;
  if (line.length < kMiddleLength + kAddressLength) return false;
  const char* address = line.chars + line.length - kAddressLength;
  for (int i = 0; i < 9; ++i)
    if (i == 4 ? address[i] != ':' : !IsUpperHex(address[i])) return false;
  if (std::memcmp(address - kMiddleLength, kMiddle, kMiddleLength) != 0) return false;
  const View message{line.chars, line.length - kAddressLength - kMiddleLength};
  static const char* const kMessages[] = {"Unprintable error", "Overflow", "Division by zero",
                                          "Illegal function call", "Type mismatch"};
  for (const char* text : kMessages)
    if (message.length == std::strlen(text) && message.StartsWith(text)) return true;
  return false;
}

// The answer E at the command prompt: its echoed line is the last line. The
// text item skips leading blanks and may stand in quotes.
bool EndsWithEndAnswer(const View& transcript) {
  static const char kPrompt[] = "new (G)as, (C)ondition, (T)emperature, (R)un, or (E)nd? ";
  if (!transcript.EndsWith("\r\n")) return false;
  const View line = transcript.LastLine();
  if (!line.StartsWith(kPrompt)) return false;
  std::size_t at = sizeof kPrompt - 1;
  while (at < line.length && (line.chars[at] == ' ' || line.chars[at] == '\t')) ++at;
  if (at < line.length && line.chars[at] == '"') ++at;
  return at < line.length && line.chars[at] == 'E';
}

BoundedOutput output;

// Every transcript, cut or not, starts with the banner's title line.
constexpr char kTitleLine[] = "                    >>> TARVOLIN <<<\r\n";

void RunRedirected(const std::uint8_t* data, std::size_t size) {
  output.Clear();
  MemoryInput memory(reinterpret_cast<const char*>(data), size);
  RedirectedKeys keys(memory);
  Console console(ConsoleDevices{keys, output, true, true, nullptr, 25, 80});
  int status = -1;
  try {
    status = RunProgram(console, nullptr, MainProgram);
  } catch (const OutputLimitReached&) {
    const View cut{output.data(), output.size()};
    if (cut.length >= sizeof kTitleLine - 1 && !cut.StartsWith(kTitleLine))
      Fail("a transcript cut short that does not start with the banner", cut, status);
    return;
  }
  const View transcript{output.data(), output.size()};
  if (!transcript.StartsWith(kTitleLine)) Fail("a transcript that does not start with the banner", transcript, status);
  const bool hasBreakByte = std::memchr(data, 3, size) != nullptr;
  if (status == 255) {
    if (!EndsWithErrorReport(transcript)) Fail("status 255 without an error report at the end", transcript, status);
  } else if (status == 0) {
    if (transcript.EndsWith("*Break*")) {
      if (!hasBreakByte) Fail("*Break* without a Ctrl-C byte in the input", transcript, status);
    } else if (!EndsWithEndAnswer(transcript)) {
      Fail("status 0 without the answer E or *Break* at the end", transcript, status);
    }
  } else {
    Fail("exit status other than 0 and 255", transcript, status);
  }
}

[[noreturn]] void FailOnPage(const char* what, const TextPage& page) {
  std::fprintf(stderr, "fuzz_session: at the keyboard, %s; the %dx%d page, cursor at row %d, column %d:\n", what,
               page.Columns(), page.Rows(), page.cursorRow, page.cursorColumn);
  for (int row = 1; row <= page.Rows(); ++row) {
    for (int column = 1; column <= page.Columns(); ++column) std::fputc(page.At(row, column).character, stderr);
    std::fputc('\n', stderr);
  }
  std::abort();
}

// The attributes the program sets: grey on black (the page at start, and
// colours 7 on 0 at the end), light red on black for the title (12 on 8)
// and light cyan on black for the rest (11 on 8); the background is taken
// mod 8.
bool IsProgramAttribute(std::uint8_t attribute) { return attribute == 0x07 || attribute == 0x0C || attribute == 0x0B; }

// What holds whenever output pauses.
void CheckCursorAndAttributes(const TextPage& page) {
  if (page.cursorRow < 1 || page.cursorRow > page.Rows() || page.cursorColumn < 1 ||
      page.cursorColumn > page.Columns() + 1)
    FailOnPage("the cursor is off the page", page);
  for (int row = 1; row <= page.Rows(); ++row)
    for (int column = 1; column <= page.Columns(); ++column)
      if (!IsProgramAttribute(page.At(row, column).attribute)) FailOnPage("an attribute the program never sets", page);
}

// The last row is written only by the key-line operations: one attribute
// across it, and either blanks or a label "N" in each 8 columns.
void CheckKeyLine(const Console& console) {
  const TextPage& page = console.page;
  const int row = page.Rows();
  const std::uint8_t attribute = page.At(row, 1).attribute;
  for (int column = 1; column <= page.Columns(); ++column) {
    const Cell cell = page.At(row, column);
    if (cell.attribute != attribute) FailOnPage("the key line in more than one attribute", page);
    char expected = ' ';
    if (console.screenState.keyLineOn && column <= page.Columns() / 8 * 8) {
      const int key = (column - 1) / 8 + 1;
      const int place = (column - 1) % 8;
      if (key >= 10 && place < 2) expected = static_cast<char>('0' + (place == 0 ? key / 10 : key % 10));
      if (key < 10 && place == 0) expected = static_cast<char>('0' + key);
    }
    if (cell.character != expected) FailOnPage("the last row changed other than by the key line", page);
  }
}

// The page as one text, row after row: a line the writer wrapped reads on.
struct PageText {
  explicit PageText(const TextPage& page) {
    for (int row = 1; row <= page.Rows(); ++row)
      for (int column = 1; column <= page.Columns(); ++column) text[length++] = static_cast<char>(page.At(row, column).character);
  }
  bool Contains(const char* part) const { return FindLast(part) != kNone; }
  // The last place: what the ending writes comes after anything typed.
  std::size_t FindLast(const char* part) const {
    const std::size_t n = std::strlen(part);
    for (std::size_t at = length + 1; at-- > 0;)
      if (at + n <= length && std::memcmp(text + at, part, n) == 0) return at;
    return kNone;
  }
  static constexpr std::size_t kNone = ~std::size_t{0};
  char text[TextPage::kMaxRows * TextPage::kMaxColumns];
  std::size_t length = 0;
};

// The bytes as keys typed at the keyboard. Which keys count as typed ahead
// varies along the input, so that both batching paths of the editor run.
// The page is checked before every key is read, as a terminal would be
// brought up to date then.
class FuzzKeys final : public KeySource {
 public:
  FuzzKeys(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  void Watch(const Console& console) { console_ = &console; }
  bool ReadKey(Key& key) override {
    if (console_ != nullptr) {
      CheckCursorAndAttributes(console_->page);
      CheckKeyLine(*console_);
    }
    if (next_ >= size_) return false;
    const std::uint8_t byte = data_[next_++];
    key = Key{byte == '\n' ? std::uint8_t{'\r'} : byte, 0};
    if ((byte == 0x00 || byte == 0xE0 || byte == 0xF0) && next_ < size_) key.scanCode = data_[next_++];
    ++keysRead;
    // Ctrl-C, and Ctrl-Break (character 0, scan code 0).
    if ((key.character == 3 || key.character == 0) && key.scanCode == 0) {
      ++breakKeys;
      lastBreakKey = keysRead;
    }
    return true;
  }
  bool KeyWaiting() override { return next_ < size_ && (next_ & 3) != 0; }
  void DiscardTypeAhead() override { next_ = size_; }

  std::size_t keysRead = 0;
  std::size_t breakKeys = 0;
  std::size_t lastBreakKey = 0;

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t next_ = 0;
  const Console* console_ = nullptr;
};

// No terminal: it only bounds the characters written to the page, and
// checks the page at every tick.
class BoundingPresenter final : public Presenter {
 public:
  explicit BoundingPresenter(std::size_t limit) : limit_(limit) {}
  void Watch(const TextPage& page) { page_ = &page; }
  void Present() override {}
  void Tick() override {
    if (page_ != nullptr) CheckCursorAndAttributes(*page_);
    if (++ticks_ > limit_) throw OutputLimitReached{};
  }

 private:
  std::size_t limit_;
  std::size_t ticks_ = 0;
  const TextPage* page_ = nullptr;
};

struct Geometry {
  int rows, columns;
};
constexpr Geometry kGeometries[] = {{25, 80}, {24, 80}, {12, 40}};

void CheckKeyboardEnding(const Console& console, const FuzzKeys& keys, int status) {
  const TextPage& page = console.page;
  const PageText shown(page);
  const std::size_t prompt = shown.FindLast("Hit any key to return to system");
  if (status == 255) {
    if (keys.breakKeys != 0) FailOnPage("an error ending after a break key", page);
    if (prompt == PageText::kNone || !shown.Contains(" in module MERU     at address "))
      FailOnPage("status 255 without the error report and the closing prompt", page);
    return;
  }
  if (status != 0) FailOnPage("an exit status other than 0 and 255", page);
  if (keys.breakKeys != 0) {
    // The first break key ends the run at once: no key after it is read.
    if (keys.breakKeys != 1 || keys.lastBreakKey != keys.keysRead)
      FailOnPage("keys read after a break key", page);
    const std::size_t message = shown.FindLast("*Break*");
    if (message == PageText::kNone || prompt == PageText::kNone || message > prompt)
      FailOnPage("a break key without *Break* and the closing prompt", page);
    return;
  }
  // The answer E: the page cleared in grey, the key line taken away.
  if (prompt != PageText::kNone) FailOnPage("the closing prompt after the answer E", page);
  for (int row = 1; row <= page.Rows(); ++row)
    for (int column = 1; column <= page.Columns(); ++column)
      if (!(page.At(row, column) == Cell{' ', 0x07})) FailOnPage("the answer E without a cleared grey page", page);
  if (page.cursorRow != 1 || page.cursorColumn != 1) FailOnPage("the answer E with the cursor away from home", page);
}

void RunAtKeyboard(const std::uint8_t* data, std::size_t size) {
  output.Clear();
  FuzzKeys keys(data, size);
  // The editor ticks once per typed-ahead key, the writer once per 256
  // characters.
  BoundingPresenter presenter(size + kPageLimit / 256);
  const Geometry geometry = kGeometries[size % 3];
  Console console(ConsoleDevices{keys, output, false, false, &presenter, geometry.rows, geometry.columns});
  keys.Watch(console);
  presenter.Watch(console.page);
  int status = -1;
  try {
    status = RunProgram(console, nullptr, MainProgram);
  } catch (const OutputLimitReached&) {
    // Cut while writing, perhaps in the middle of the key line.
    CheckCursorAndAttributes(console.page);
    return;
  }
  CheckCursorAndAttributes(console.page);
  CheckKeyLine(console);
  CheckKeyboardEnding(console, keys, status);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RunRedirected(data, size);
  RunAtKeyboard(data, size);
  return 0;
}
