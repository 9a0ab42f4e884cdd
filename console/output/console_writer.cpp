#include "console/output/console_writer.h"

#include <cstdint>
#include <cstring>

void ConsoleWriter::WriteChar(char character) {
  if (!outputRedirected_) {
    WriteCharToScreen(character);
    return;
  }
  if (character == '\r' || character == '\n') {
    output_.Write("\r\n", 2);
    redirectedColumn_ = 1;
  } else {
    output_.Put(character);
    ++redirectedColumn_;
  }
}

void ConsoleWriter::WriteCharToScreen(char character) {
  if (character == '\r' || character == '\n') {
    ScreenLineEnd();
    return;
  }
  if (page_.cursorColumn > page_.Columns()) ScreenLineEnd();
  page_.At(page_.cursorRow, page_.cursorColumn) = Cell{static_cast<std::uint8_t>(character), screen_.textAttribute};
  ++page_.cursorColumn;
  if (presenter_ != nullptr && ++sinceTick_ >= 256) {
    sinceTick_ = 0;
    presenter_->Tick();
  }
}

void ConsoleWriter::ScreenLineEnd() {
  page_.cursorColumn = 1;
  const int lastWindowRow = page_.Rows() - 1;
  if (page_.cursorRow >= lastWindowRow) {
    page_.ScrollUp(1, lastWindowRow, screen_.textAttribute);
    page_.cursorRow = lastWindowRow;
  } else {
    ++page_.cursorRow;
  }
}

namespace {

// The first CR or LF at or after `from`, or `length`. Eight bytes at a
// time: a word's byte is 0x0D or 0x0A exactly when that byte of the word
// xor'ed with the character is zero.
std::size_t FindLineEnd(const char* text, std::size_t from, std::size_t length) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
  std::size_t at = from;
  for (; at + 8 <= length; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, text + at, 8);
    const std::uint64_t cr = word ^ (kOnes * '\r'), lf = word ^ (kOnes * '\n');
    if ((((cr - kOnes) & ~cr) | ((lf - kOnes) & ~lf)) & kHighs) break;
  }
  for (; at < length; ++at)
    if (text[at] == '\r' || text[at] == '\n') return at;
  return length;
}

}  // namespace

void ConsoleWriter::WriteText(const char* text, std::size_t length) {
  if (!outputRedirected_) {
    for (std::size_t i = 0; i < length; ++i) WriteCharToScreen(text[i]);
    return;
  }
  // The runs between line ends go to the stream whole.
  std::size_t run = 0;
  for (std::size_t end = FindLineEnd(text, 0, length); end < length; end = FindLineEnd(text, run, length)) {
    if (end > run) output_.Write(text + run, end - run);
    output_.Write("\r\n", 2);
    redirectedColumn_ = 1;
    run = end + 1;
  }
  if (length > run) output_.Write(text + run, length - run);
  redirectedColumn_ += static_cast<int>(length - run);
}

void ConsoleWriter::WriteText(const char* text) { WriteText(text, std::strlen(text)); }

char* ConsoleWriter::LineRoom(std::size_t count) {
  lineRoom_ = outputRedirected_ ? output_.Room(count + 2) : nullptr;
  return lineRoom_;
}

void ConsoleWriter::FinishLineInPlace(std::size_t length) {
  lineRoom_[length] = '\r';
  lineRoom_[length + 1] = '\n';
  output_.Commit(length + 2);
  lineRoom_ = nullptr;
  redirectedColumn_ = 1;
}

int ConsoleWriter::CurrentColumn() const {
  return outputRedirected_ ? redirectedColumn_ - 1 : page_.cursorColumn - 1;
}

void ConsoleWriter::WriteMessage(const char* text) {
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '\r' && p[1] == '\n') ++p;
    WriteChar(*p);
  }
}
