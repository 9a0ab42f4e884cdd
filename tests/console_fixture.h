#pragma once
// In-memory consoles for tests: a scripted keyboard and the text page, or
// redirected streams held in strings.
#include <string>
#include <vector>

#include "console/console.h"
#include "console/output/output_stream.h"
#include "console/input/redirected_keys.h"
#include "tests/page_text.h"

// Keys as a person types them. By default each key arrives on its own;
// with typeAhead every remaining key is already waiting.
class ScriptedKeys final : public KeySource {
 public:
  std::vector<Key> keys;
  std::size_t next = 0;
  bool typeAhead = false;
  int discards = 0;

  bool ReadKey(Key& key) override {
    if (next >= keys.size()) return false;
    key = keys[next++];
    return true;
  }
  bool KeyWaiting() override { return typeAhead && next < keys.size(); }
  void DiscardTypeAhead() override { ++discards; }

  void Type(const std::string& characters) {
    for (unsigned char c : characters) keys.push_back(Key{c, 0});
  }
  void Press(std::uint8_t scanCode) { keys.push_back(Key{0, scanCode}); }
};

// A console at a terminal: keyboard in, page out.
struct PageConsole {
  explicit PageConsole(int rows = 25, int columns = 80)
      : console(ConsoleDevices{keys, output, false, false, nullptr, rows, columns}) {}
  ScriptedKeys keys;
  StringOutput output;
  Console console;

  std::string Row(int row) const { return PageRowText(console.page, row); }
};

// Both standard streams redirected.
struct StreamConsole {
  explicit StreamConsole(const std::string& bytes)
      : input(bytes), memory(input.data(), input.size()), keys(memory),
        console(ConsoleDevices{keys, output, true, true, nullptr, 25, 80}) {}
  std::string input;
  MemoryInput memory;
  RedirectedKeys keys;
  StringOutput output;
  Console console;
};
