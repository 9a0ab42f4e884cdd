// Arbitrary bytes as a whole redirected session, run in-process: standard
// input is the bytes, standard output a bounded buffer. Every run must end
// through one of the program's own endings (the answer E, the break byte,
// a fatal error) with status 0 or 255, and what the transcript ends with
// must be what that ending writes.
//
// A range table can print millions of rows (0 to 1e7 by 1), so the output
// is bounded: past kOutputLimit bytes the sink throws OutputLimitReached,
// which the target catches and counts as a run cut short, not a finding.
// Each row costs at most one solve, so the work of a run stays bounded by
// the input length and the output bound.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "console/output_stream.h"
#include "console/program_runtime.h"
#include "console/redirected_keys.h"
#include "dialogue/main_program.h"

namespace {

constexpr std::size_t kOutputLimit = std::size_t{1} << 18;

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  output.Clear();
  MemoryInput memory(reinterpret_cast<const char*>(data), size);
  RedirectedKeys keys(memory);
  Console console(ConsoleDevices{keys, output, true, true, nullptr, 25, 80});
  int status = -1;
  try {
    status = RunProgram(console, nullptr, MainProgram);
  } catch (const OutputLimitReached&) {
    return 0;
  }
  const View transcript{output.data(), output.size()};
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
  return 0;
}
