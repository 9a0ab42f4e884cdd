#pragma once
// Keys as the line editor sees them: a character code and a scan code, the
// pair the PC keyboard delivered. Terminal bytes never reach the editor.
#include <cstdint>

struct Key {
  std::uint8_t character = 0;
  std::uint8_t scanCode = 0;
  bool operator==(const Key&) const = default;
};

// An extended key: character 0 and its scan code.
constexpr Key ExtendedKey(std::uint8_t scanCode) { return Key{0, scanCode}; }

// Scan codes of the extended keys the editor knows.
namespace scan {
inline constexpr std::uint8_t kF1 = 0x3B;
inline constexpr std::uint8_t kF10 = 0x44;
inline constexpr std::uint8_t kHome = 0x47;
inline constexpr std::uint8_t kUp = 0x48;
inline constexpr std::uint8_t kLeft = 0x4B;
inline constexpr std::uint8_t kRight = 0x4D;
inline constexpr std::uint8_t kEnd = 0x4F;
inline constexpr std::uint8_t kDown = 0x50;
inline constexpr std::uint8_t kIns = 0x52;
inline constexpr std::uint8_t kDel = 0x53;
inline constexpr std::uint8_t kCtrlLeft = 0x73;
inline constexpr std::uint8_t kCtrlRight = 0x74;
inline constexpr std::uint8_t kCtrlEnd = 0x75;
inline constexpr std::uint8_t kCtrlPgDn = 0x76;
inline constexpr std::uint8_t kCtrlHome = 0x77;
inline constexpr std::uint8_t kF11 = 0x85;
inline constexpr std::uint8_t kF12 = 0x86;
// Used for a sequence the terminal sent that no table knows: it beeps.
inline constexpr std::uint8_t kUnknown = 0xFF;
}  // namespace scan

// Whoever holds output not yet sent: the redirected stream's buffer and the
// page not yet presented.
class PendingOutput {
 public:
  virtual void SendBeforeWait() = 0;

 protected:
  ~PendingOutput() = default;
};

class KeySource {
 public:
  virtual ~KeySource() = default;
  // Waits for the next key; false when the input has ended.
  virtual bool ReadKey(Key& key) = 0;
  // Whether another key is waiting right now.
  virtual bool KeyWaiting() = 0;
  // Drops every key typed ahead.
  virtual void DiscardTypeAhead() = 0;

  // What is written before a read that can wait goes out first, so that a
  // reader waiting for a prompt (a person, or a program on a pipe) sees it
  // before it answers. The console of the run registers itself; null: none.
  void SetPendingOutput(PendingOutput* pending) { pending_ = pending; }

 protected:
  void FlushPendingOutput() {
    if (pending_ != nullptr) pending_->SendBeforeWait();
  }

 private:
  PendingOutput* pending_ = nullptr;
};
