// The dialogue allocates nothing in its steady state: a session of 10
// commands and one of 10,000 commands make the same number of heap
// allocations. Both run in-process with redirected streams, into a sink that
// only counts, so what is measured is the program and not the harness.
//
// operator new and delete are replaced to count. Where the C library allows
// it (glibc, no sanitizer runtime owning malloc), malloc, calloc, realloc
// and aligned_alloc are counted too, which also catches the C library's own
// allocations and the exception object of the ending.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "console/console.h"
#include "console/output/output_stream.h"
#include "console/program_ending.h"
#include "console/input/redirected_keys.h"
#include "dialogue/main_program.h"

#if defined(__SANITIZE_ADDRESS__)
#define TARVOLIN_SANITIZER_OWNS_MALLOC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVOLIN_SANITIZER_OWNS_MALLOC 1
#endif
#endif
#if defined(__GLIBC__) && !defined(TARVOLIN_SANITIZER_OWNS_MALLOC)
#define TARVOLIN_COUNT_MALLOC 1
#endif

namespace {

bool counting = false;
std::size_t newCount = 0;
std::size_t mallocCount = 0;

void* CountedNew(std::size_t size) {
  if (counting) ++newCount;
  if (void* block = std::malloc(size != 0 ? size : 1)) return block;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return CountedNew(size); }
void* operator new[](std::size_t size) { return CountedNew(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (counting) ++newCount;
  return std::malloc(size != 0 ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

#ifdef TARVOLIN_COUNT_MALLOC
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t size) {
  if (counting) ++mallocCount;
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  if (counting) ++mallocCount;
  return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) {
  if (counting) ++mallocCount;
  return __libc_realloc(block, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
  if (counting) ++mallocCount;
  return __libc_memalign(alignment, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
  if (counting) ++mallocCount;
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** result, std::size_t alignment, std::size_t size) {
  if (counting) ++mallocCount;
  *result = __libc_memalign(alignment, size);
  return *result != nullptr ? 0 : 12;  // ENOMEM
}
void free(void* block) { __libc_free(block); }
}
#endif

namespace {

// Counts the bytes and two landmarks of the transcript, holding nothing.
class CountingOutput final : public OutputStream {
 public:
  void Write(const char* bytes, std::size_t count) override {
    this->bytes += count;
    for (std::size_t i = 0; i < count; ++i) {
      commandPrompts.Feed(bytes[i]);
      redoFromStart.Feed(bytes[i]);
    }
  }
  void Flush() override {}

  // Occurrences of a text whose first character does not recur in it, so a
  // failed partial match can restart at the current character.
  struct Landmark {
    const char* text;
    std::size_t matched = 0;
    std::size_t seen = 0;
    void Feed(char c) {
      if (c != text[matched]) matched = 0;
      if (c == text[matched] && text[++matched] == '\0') {
        ++seen;
        matched = 0;
      }
    }
  };

  std::size_t bytes = 0;
  Landmark commandPrompts{"new (G)as, (C)ondition, (T)emperature, (R)un, or (E)nd? "};
  Landmark redoFromStart{"Redo from start"};
};

// One answer at the command prompt with the dialogue it starts, and the
// "Redo from start" lines that dialogue prints.
struct Command {
  const char* bytes;
  int redos;
};

// Every kind of steady-state work: runs of each case, range tables
// (ascending, descending, zero increment), gas and case changes, malformed
// and overflowing lines, editing bytes, and answers that are no command.
constexpr Command kCommands[] = {
    {"R\n10,100\n", 0},
    {"T\n0,100,10\n2\n", 0},
    {"G\n0\n12abc\n7\n", 1},                        // out of range, then malformed
    {"R\nx\x1b" "10,1\x0b\x0e" "009\b\n", 0},       // Esc, Ctrl-K, Ctrl-N, Backspace: 10,100
    {"R\n1e39,5\n10\n0,100\x0b\x12" "1\n", 2},      // Overflow, too few items, then Ctrl-R insert
    {"C\n3\n", 0},
    {"R\n50,100\n", 0},
    {"T\n100,50,-10\n3\n", 0},
    {"C\n1\n", 0},
    {"R,G\n", 1},                                   // a comma in a text answer
    {"r un\n", 0},                                  // lower case: no command
    {"\t\x01\x1c\x1d\n", 0},                        // Tab, Ctrl-A, Ctrl-\ and Ctrl-]
    {"T\n0,10,0\n1\n", 0},                          // zero increment: one row
    {"G\n5\n", 0},
};
constexpr int kCommandKinds = sizeof kCommands / sizeof kCommands[0];

constexpr char kFirstPass[] = "5\n70\n1\n10,100\n";
constexpr char kEnd[] = "E\n";

struct Measurement {
  int commands = 0;
  int status = -1;
  std::size_t newCount = 0;
  std::size_t mallocCount = 0;
  std::size_t bytes = 0;
  std::size_t prompts = 0;
  std::size_t redos = 0;
  std::size_t expectedRedos = 0;
};

Measurement RunSession(int commands) {
  Measurement m;
  m.commands = commands;
  std::string input = kFirstPass;
  for (int i = 0; i < commands; ++i) {
    input += kCommands[i % kCommandKinds].bytes;
    m.expectedRedos += static_cast<std::size_t>(kCommands[i % kCommandKinds].redos);
  }
  input += kEnd;

  newCount = mallocCount = 0;
  counting = true;
  {
    MemoryInput memory(input.data(), input.size());
    RedirectedKeys keys(memory);
    CountingOutput output;
    Console console(ConsoleDevices{keys, output, true, true, nullptr, 25, 80});
    m.status = RunProgram(console, nullptr, MainProgram);
    m.bytes = output.bytes;
    m.prompts = output.commandPrompts.seen;
    m.redos = output.redoFromStart.seen;
  }
  counting = false;
  m.newCount = newCount;
  m.mallocCount = mallocCount;
  return m;
}

bool CountersWork() {
  newCount = mallocCount = 0;
  counting = true;
  void* probe = ::operator new(16);
  void* volatile block = std::malloc(16);
  counting = false;
  ::operator delete(probe);
  std::free(block);
#ifdef TARVOLIN_COUNT_MALLOC
  return newCount == 1 && mallocCount == 2;  // operator new takes its block from malloc
#else
  return newCount == 1;
#endif
}

}  // namespace

int main() {
  if (!CountersWork()) {
    std::printf("the allocation counters do not count\n");
    return 1;
  }
  const Measurement small = RunSession(10);
  const Measurement large = RunSession(10000);

  int failures = 0;
  for (const Measurement* m : {&small, &large}) {
#ifdef TARVOLIN_COUNT_MALLOC
    std::printf("%5d commands: %zu operator new, %zu malloc family; %zu bytes of transcript\n", m->commands,
                m->newCount, m->mallocCount, m->bytes);
#else
    std::printf("%5d commands: %zu operator new (malloc not counted here); %zu bytes of transcript\n",
                m->commands, m->newCount, m->bytes);
#endif
    // The session must really have run every command to its end.
    const std::size_t expectedPrompts = static_cast<std::size_t>(m->commands) + 1;
    if (m->status != 0 || m->prompts != expectedPrompts || m->redos != m->expectedRedos) {
      std::printf("  the session did not run as scripted: status %d (expected 0), %zu command prompts "
                  "(expected %zu), %zu \"Redo from start\" (expected %zu)\n",
                  m->status, m->prompts, expectedPrompts, m->redos, m->expectedRedos);
      ++failures;
    }
  }
  if (small.newCount != large.newCount || small.mallocCount != large.mallocCount) {
    std::printf("the allocation counts grow with the session: the steady state allocates\n");
    ++failures;
  }
  return failures == 0 ? 0 : 1;
}
