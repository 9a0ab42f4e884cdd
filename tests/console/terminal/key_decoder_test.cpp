#include "console/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <chrono>

#include <cerrno>
#include <fcntl.h>
#include <cstdio>
#include <chrono>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "console/input/redirected_keys.h"
#include "console/output/presenter.h"
#include "console/terminal/terminal_keys.h"
#include "console/terminal/terminal_terminfo.h"
#include "tests/console/terminal/keys_text.h"

namespace {

constexpr Key Plain(std::uint8_t character) { return Key{character, 0}; }
constexpr Key kUnknown = ExtendedKey(scan::kUnknown);
constexpr Key kEscKey = Plain(27);

std::string ShowBytes(const std::string& bytes) {
  std::string text;
  for (unsigned char byte : bytes) {
    char one[8];
    std::snprintf(one, sizeof one, byte >= 0x21 && byte < 0x7F ? "%c" : "<%02X>", byte);
    text += one;
  }
  return text;
}

// Feeds every byte, then settles what is left as if the lone-Esc time had
// passed.
std::vector<Key> Decode(KeyDecoder& decoder, const std::string& bytes, bool expire = true) {
  std::vector<Key> keys;
  Key out[KeyDecoder::kMaxKeysPerFeed];
  for (unsigned char byte : bytes) {
    const int produced = decoder.Feed(byte, out);
    keys.insert(keys.end(), out, out + produced);
  }
  if (expire) {
    const int produced = decoder.Expire(out);
    keys.insert(keys.end(), out, out + produced);
  }
  return keys;
}

std::vector<Key> Decode(const std::string& bytes, bool utf8 = true) {
  KeyDecoder decoder(utf8);
  return Decode(decoder, bytes);
}

struct Case {
  const char* bytes;
  std::vector<Key> keys;
};

void ExpectCases(const std::vector<Case>& cases, bool utf8 = true) {
  for (const Case& test : cases) {
    const std::vector<Key> got = Decode(test.bytes, utf8);
    EXPECT_EQ(got, test.keys) << "bytes " << ShowBytes(test.bytes) << ": expected " << Show(test.keys)
                              << ", got " << Show(got);
  }
}

// Every form of every key the terminal may send, one key each.
const std::vector<Case>& KeySequences() {
  static const std::vector<Case> cases = {
      {"\033[A", {ExtendedKey(scan::kUp)}},         {"\033OA", {ExtendedKey(scan::kUp)}},
      {"\033[B", {ExtendedKey(scan::kDown)}},       {"\033OB", {ExtendedKey(scan::kDown)}},
      {"\033[C", {ExtendedKey(scan::kRight)}},      {"\033OC", {ExtendedKey(scan::kRight)}},
      {"\033[D", {ExtendedKey(scan::kLeft)}},       {"\033OD", {ExtendedKey(scan::kLeft)}},
      {"\033[H", {ExtendedKey(scan::kHome)}},       {"\033OH", {ExtendedKey(scan::kHome)}},
      {"\033[1~", {ExtendedKey(scan::kHome)}},      {"\033[7~", {ExtendedKey(scan::kHome)}},
      {"\033[F", {ExtendedKey(scan::kEnd)}},        {"\033OF", {ExtendedKey(scan::kEnd)}},
      {"\033[4~", {ExtendedKey(scan::kEnd)}},       {"\033[8~", {ExtendedKey(scan::kEnd)}},
      {"\033[2~", {ExtendedKey(scan::kIns)}},       {"\033[3~", {ExtendedKey(scan::kDel)}},
      {"\033[1;5D", {ExtendedKey(scan::kCtrlLeft)}}, {"\033Od", {ExtendedKey(scan::kCtrlLeft)}},
      {"\033[1;5C", {ExtendedKey(scan::kCtrlRight)}}, {"\033Oc", {ExtendedKey(scan::kCtrlRight)}},
      {"\033[1;5F", {ExtendedKey(scan::kCtrlEnd)}}, {"\033[8^", {ExtendedKey(scan::kCtrlEnd)}},
      {"\033[1;5H", {ExtendedKey(scan::kCtrlHome)}}, {"\033[7^", {ExtendedKey(scan::kCtrlHome)}},
      {"\033[6;5~", {ExtendedKey(scan::kCtrlPgDn)}}, {"\033[6^", {ExtendedKey(scan::kCtrlPgDn)}},
      {"\033[5~", {ExtendedKey(KeyDecoder::kScanPgUp)}}, {"\033[6~", {ExtendedKey(KeyDecoder::kScanPgDn)}},
      {"\033[Z", {ExtendedKey(KeyDecoder::kScanShiftTab)}},
      {"\033OP", {ExtendedKey(0x3B)}},              {"\033[11~", {ExtendedKey(0x3B)}},
      {"\033[[A", {ExtendedKey(0x3B)}},             {"\033OS", {ExtendedKey(0x3E)}},
      {"\033[14~", {ExtendedKey(0x3E)}},            {"\033[[E", {ExtendedKey(0x3F)}},
      {"\033[15~", {ExtendedKey(0x3F)}},            {"\033[17~", {ExtendedKey(0x40)}},
      {"\033[20~", {ExtendedKey(0x43)}},            {"\033[21~", {ExtendedKey(0x44)}},
      {"\033[23~", {ExtendedKey(scan::kF11)}},      {"\033[24~", {ExtendedKey(scan::kF12)}},
      {"\033OQ", {ExtendedKey(0x3C)}},              {"\033OR", {ExtendedKey(0x3D)}},
      {"\033[12~", {ExtendedKey(0x3C)}},            {"\033[13~", {ExtendedKey(0x3D)}},
      {"\033[18~", {ExtendedKey(0x41)}},            {"\033[19~", {ExtendedKey(0x42)}},
      {"\033[[B", {ExtendedKey(0x3C)}},             {"\033[[C", {ExtendedKey(0x3D)}},
      {"\033[[D", {ExtendedKey(0x3E)}},
  };
  return cases;
}

TEST(KeyDecoderSequences, EachFormGivesItsPcKey) { ExpectCases(KeySequences()); }

TEST(KeyDecoderSequences, PlainBytesAreThemselvesExceptDelAndNul) {
  ExpectCases({
      {"a", {Plain('a')}},
      {"Z", {Plain('Z')}},
      {"\r", {Plain(13)}},  // Enter; raw mode leaves CR alone
      {"\n", {Plain(10)}},
      {"\t", {Plain(9)}},
      {"\003", {Plain(3)}},  // Ctrl-C, the break key
      {"\010", {Plain(8)}},
      {"\177", {KeyDecoder::kBackspace}},
      {"\036", {Plain(30)}},
      {"~", {Plain('~')}},
      {"a[A", {Plain('a'), Plain('['), Plain('A')}},
  });
  // Ctrl-Space sends NUL; it must not read as Ctrl-Break, character 0 with
  // scan code 0.
  const std::vector<Key> nul = Decode(std::string(1, '\0'));
  ASSERT_EQ(nul.size(), 1u);
  EXPECT_EQ(nul[0], KeyDecoder::kCtrlAt) << Show(nul);
  EXPECT_NE(nul[0], (Key{0, 0}));
}

TEST(KeyDecoderSplitSequences, FedByteByByteOnlyTheLastByteGivesTheKey) {
  for (const Case& test : KeySequences()) {
    KeyDecoder decoder;
    const std::string bytes = test.bytes;
    Key out[KeyDecoder::kMaxKeysPerFeed];
    for (std::size_t index = 0; index + 1 < bytes.size(); ++index) {
      ASSERT_EQ(decoder.Feed(static_cast<std::uint8_t>(bytes[index]), out), 0)
          << ShowBytes(bytes) << " gave a key after byte " << index;
      EXPECT_TRUE(decoder.Holding()) << ShowBytes(bytes) << " after byte " << index;
    }
    ASSERT_EQ(decoder.Feed(static_cast<std::uint8_t>(bytes.back()), out), 1) << ShowBytes(bytes);
    EXPECT_EQ(out[0], test.keys[0]) << ShowBytes(bytes) << ": expected " << Show(test.keys) << ", got "
                                    << Show({out[0]});
    EXPECT_FALSE(decoder.Holding()) << ShowBytes(bytes);
  }
}

TEST(KeyDecoderSplitSequences, KeysBackToBackStayApart) {
  ExpectCases({
      {"\033[A\033[B", {ExtendedKey(scan::kUp), ExtendedKey(scan::kDown)}},
      {"x\033OPy", {Plain('x'), ExtendedKey(0x3B), Plain('y')}},
      {"\033[3~\033[3~", {ExtendedKey(scan::kDel), ExtendedKey(scan::kDel)}},
  });
}

TEST(KeyDecoderUnknownSequences, AreOneUnknownKeyAndLeakNoBytes) {
  ExpectCases({
      {"\033[99~", {kUnknown}},
      {"\033[1;2A", {kUnknown}},           // Shift-Up
      {"\033[1;3D", {kUnknown}},           // Alt-Left
      {"\033[?1;2c", {kUnknown}},          // a device attribute report
      {"\033[2 q", {kUnknown}},            // an intermediate byte
      {"\033Ox", {kUnknown}},              // SS3 takes one byte
      {"\033O2P", {kUnknown}},             // SS3 with a modifier
      {"\033[99~a", {kUnknown, Plain('a')}},
      {"\033[]a", {kUnknown, Plain('a')}},  // ']' is a final byte
      {"\033[@a", {kUnknown, Plain('a')}},  // '@', the lowest final byte
      {"\033[~a", {kUnknown, Plain('a')}},  // '~', the highest
      {"\033[1@a", {kUnknown, Plain('a')}},
      {"\033[[Z", {kUnknown}},              // an F key of the Linux console's kind
      // A control byte cannot be inside: the sequence ends before it.
      {"\033[12\033[A", {kUnknown, ExtendedKey(scan::kUp)}},
      {"\033[1\r", {kUnknown, Plain(13)}},
      // Longer than any key: still consumed up to its final byte.
      {"\033[1;2;3;4;5;6;7;8;9;10;11;12~x", {kUnknown, Plain('x')}},
      {"\033O1111111111111111Px", {kUnknown, Plain('x')}},  // an SS3 as long
      // A control byte past the longest key ends it, and counts afresh.
      {"\033[11111111111111\r", {kUnknown, Plain(13)}},
  });
}

TEST(KeyDecoderLoneEsc, SettlesOnlyWhenTheTimeIsUp) {
  KeyDecoder decoder;
  EXPECT_EQ(Decode(decoder, "\033", false), std::vector<Key>{});
  EXPECT_TRUE(decoder.Holding());
  Key out[KeyDecoder::kMaxKeysPerFeed];
  ASSERT_EQ(decoder.Expire(out), 1);
  EXPECT_EQ(out[0], kEscKey);
  EXPECT_FALSE(decoder.Holding());
  EXPECT_EQ(decoder.Expire(out), 0) << "nothing held, nothing to settle";

  ExpectCases({
      {"\033", {kEscKey}},
      {"\033\033", {kEscKey, kEscKey}},
      {"\033\033[A", {kEscKey, ExtendedKey(scan::kUp)}},
      {"\033[", {kUnknown}},              // a sequence cut short
      {"\033O", {kUnknown}},
      {"\033[1;5", {kUnknown}},
  });
}

// ESC and a byte within the lone-Esc time is a key pressed with Alt: one
// unknown key, nothing of it entered.
TEST(KeyDecoderAltKeys, AreOneUnknownKeyThatTakesItsByte) {
  ExpectCases({
      {"\033x", {kUnknown}},                  // Alt-x
      {"\033X", {kUnknown}},                  // Alt-Shift-x
      {"\0335", {kUnknown}},                  // Alt-5
      {"\033\r", {kUnknown}},                 // Alt-Enter
      {"\033\177", {kUnknown}},               // Alt-Backspace
      {"\033\b", {kUnknown}},                 // Alt-Backspace, Ctrl-H kind
      {"\033 ", {kUnknown}},                  // Alt-Space
      {"\033\xC3\xA9", {kUnknown}},           // Alt-é: the whole character
      {"\033xy", {kUnknown, Plain('y')}},     // only the one byte goes with it
      {"a\033b\033[A", {Plain('a'), kUnknown, ExtendedKey(scan::kUp)}},
      {"\033\033x", {kEscKey, kUnknown}},     // Esc, then Alt-x
  });
  ExpectCases({{"\033\xE9", {kUnknown}}, {"\033\xE9\xE9", {kUnknown, Plain(0x82)}}}, false);
}

TEST(KeyDecoderTerminalStrings, ExtendAndOverrideTheBuiltInForms) {
  KeyDecoder decoder;
  EXPECT_EQ(Decode(decoder, "\033D"), std::vector<Key>{kUnknown});
  // A VT52's cursor keys are ESC and a letter.
  ASSERT_TRUE(AddTerminfoKeys(decoder, "vt52", -1)) << "no vt52 entry in the terminfo database";
  EXPECT_EQ(Decode(decoder, "\033D"), std::vector<Key>{ExtendedKey(scan::kLeft)});
  EXPECT_EQ(Decode(decoder, "\033A"), std::vector<Key>{ExtendedKey(scan::kUp)});
  EXPECT_EQ(Decode(decoder, "\033[A"), std::vector<Key>{ExtendedKey(scan::kUp)});

  EXPECT_TRUE(decoder.AddSequence("\033[5~", ExtendedKey(scan::kF12)));
  EXPECT_EQ(Decode(decoder, "\033[5~"), std::vector<Key>{ExtendedKey(scan::kF12)});
  // Strings that do not start with ESC would take ordinary keys away.
  EXPECT_FALSE(decoder.AddSequence("\b", ExtendedKey(scan::kLeft)));
  EXPECT_FALSE(decoder.AddSequence("\033", ExtendedKey(scan::kLeft)));
  EXPECT_EQ(Decode(decoder, "\b"), std::vector<Key>{Plain(8)});
  // As long as the longest key a terminal sends, and no longer.
  EXPECT_TRUE(decoder.AddSequence("\033[1;2;3;4;5;678~", ExtendedKey(scan::kF11)));
  EXPECT_EQ(Decode(decoder, "\033[1;2;3;4;5;678~"), std::vector<Key>{ExtendedKey(scan::kF11)});
  EXPECT_FALSE(decoder.AddSequence("\033[1;2;3;4;5;6789~", ExtendedKey(scan::kF11)));
}

// A terminal's kf1 to kf12 are the PC's F1 to F12, whatever their bytes.
TEST(KeyDecoderTerminalStrings, EachFunctionKeyOfTheEntryIsItsPcKey) {
  const std::pair<const char*, std::uint8_t> functionKeys[] = {
      {"kf1", 0x3B}, {"kf2", 0x3C}, {"kf3", 0x3D}, {"kf4", 0x3E},  {"kf5", 0x3F},  {"kf6", 0x40},
      {"kf7", 0x41}, {"kf8", 0x42}, {"kf9", 0x43}, {"kf10", 0x44}, {"kf11", 0x85}, {"kf12", 0x86},
  };
  for (const char* terminal : {"xterm", "linux"}) {
    ASSERT_TRUE(LoadTerminfo(terminal, -1)) << "no " << terminal << " entry in the terminfo database";
    std::vector<std::pair<std::string, std::uint8_t>> sent;
    for (const auto& [capability, scanCode] : functionKeys) {
      const char* bytes = TerminfoString(capability);
      ASSERT_NE(bytes, nullptr) << terminal << " " << capability;
      sent.emplace_back(bytes, scanCode);
    }
    UnloadTerminfo();
    KeyDecoder decoder;
    ASSERT_TRUE(AddTerminfoKeys(decoder, terminal, -1));
    for (const auto& [bytes, scanCode] : sent)
      EXPECT_EQ(Decode(decoder, bytes), std::vector<Key>{ExtendedKey(scanCode)}) << terminal << " " << ShowBytes(bytes);
  }
}

TEST(KeyDecoderTerminalStrings, OneStringBeginningAnotherWaitsForTheLonger) {
  KeyDecoder decoder;
  ASSERT_TRUE(decoder.AddSequence("\033[2", ExtendedKey(scan::kF11)));
  EXPECT_EQ(Decode(decoder, "\033[2~"), std::vector<Key>{ExtendedKey(scan::kIns)});
  EXPECT_EQ(Decode(decoder, "\033[2x"), (std::vector<Key>{ExtendedKey(scan::kF11), Plain('x')}));
  EXPECT_EQ(Decode(decoder, "\033[2\033[A"), (std::vector<Key>{ExtendedKey(scan::kF11), ExtendedKey(scan::kUp)}));
  EXPECT_EQ(Decode(decoder, "\033[2"), std::vector<Key>{ExtendedKey(scan::kF11)});
  // Cut short after more than the shorter one: its key, then the bytes after it.
  ASSERT_TRUE(decoder.AddSequence("\033[2;5~", ExtendedKey(scan::kF12)));
  EXPECT_EQ(Decode(decoder, "\033[2;"), (std::vector<Key>{ExtendedKey(scan::kF11), Plain(';')}));
}

// A terminal string of ESC and a letter beginning a longer one: where the
// longer one breaks off, ESC and the letter are Alt and the letter, and the
// bytes after them count afresh.
TEST(KeyDecoderTerminalStrings, ABrokenOffStringIsAnAltKeyAndTheRest) {
  KeyDecoder decoder;
  ASSERT_TRUE(decoder.AddSequence("\033abc", ExtendedKey(scan::kF11)));
  EXPECT_EQ(Decode(decoder, "\033abc"), std::vector<Key>{ExtendedKey(scan::kF11)});
  EXPECT_EQ(Decode(decoder, "\033abd"), (std::vector<Key>{kUnknown, Plain('b'), Plain('d')}));
  EXPECT_EQ(Decode(decoder, "\033a\r"), (std::vector<Key>{kUnknown, Plain(13)}));
}

TEST(KeyDecoderUtf8, CharactersOfThePcSetGiveTheirPcByte) {
  ExpectCases({
      {"\xC3\xA9", {Plain(0x82)}},           // é
      {"\xC3\x87", {Plain(0x80)}},           // Ç
      {"\xC2\xB0", {Plain(0xF8)}},           // °
      {"\xC3\x9F", {Plain(0xE1)}},           // ß
      {"\xCE\xB1", {Plain(0xE0)}},           // α
      {"\xE2\x96\x91", {Plain(0xB0)}},       // ░
      {"\xE2\x95\x90", {Plain(0xCD)}},       // ═
      {"\xC2\xA0", {Plain(0xFF)}},           // no-break space
      {"a\xC3\xA9z", {Plain('a'), Plain(0x82), Plain('z')}},
  });
}

TEST(KeyDecoderUtf8, OtherCharactersAndBrokenSequencesAreUnknown) {
  ExpectCases({
      {"\xE2\x82\xAC", {kUnknown}},          // the euro sign: not in the PC set
      {"\xF0\x9F\x98\x80", {kUnknown}},      // an emoji, four bytes
      {"\xE2\x99\xAA", {kUnknown}},          // a note: the PC's glyph for 13, but no Enter
      {"\xE2\x98\xBA", {kUnknown}},          // the PC's glyph for 1
      {"\xC3", {kUnknown}},                  // cut short
      {"\xC3" "a", {kUnknown, Plain('a')}},
      {"\xC3\033[A", {kUnknown, ExtendedKey(scan::kUp)}},
      {"\xA9", {kUnknown}},                  // a continuation byte alone
      {"\xC0\x80", {kUnknown, kUnknown}},    // no such lead byte
      {"\xE0\x83\xA9", {kUnknown}},          // é spelt overlong
      {"\xEF\xBF\xBD", {kUnknown}},          // the replacement character: 0xEF leads three bytes
      {"\xFF", {kUnknown}},
  });
}

TEST(KeyDecoderLatin1, HighBytesAreLatinOneCharacters) {
  ExpectCases(
      {
          {"\xE9", {Plain(0x82)}},  // é
          {"\xB0", {Plain(0xF8)}},  // °
          {"\xC7", {Plain(0x80)}},  // Ç
          {"\xA4", {kUnknown}},     // ¤: not in the PC set
          {"\x85", {kUnknown}},     // a C1 control
          {"\xC3\xA9", {kUnknown, kUnknown}},  // UTF-8 é is two Latin-1 characters the PC lacks
      },
      false);
}

// ---------------------------------------------------------------------------
// The keyboard source over a pipe: the same calls a terminal gets.

class CountingPendingOutput final : public PendingOutput {
 public:
  void SendBeforeWait() override { ++sends; }
  int sends = 0;
};

class TerminalKeysOverAPipe : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(pipe(fds_), 0) << "pipe: errno " << errno; }
  void TearDown() override {
    close(fds_[0]);
    if (fds_[1] >= 0) close(fds_[1]);
  }
  void Type(const std::string& bytes) {
    ASSERT_EQ(write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void EndInput() {
    close(fds_[1]);
    fds_[1] = -1;
  }
  std::vector<Key> ReadKeys(TerminalKeys& keys, std::size_t count) {
    std::vector<Key> got;
    Key key;
    while (got.size() < count && keys.ReadKey(key)) got.push_back(key);
    return got;
  }
  int ReadEnd() const { return fds_[0]; }

 private:
  int fds_[2] = {-1, -1};
};

TEST_F(TerminalKeysOverAPipe, LettersArriveWithTheirCaseInverted) {
  TerminalKeys keys(ReadEnd(), KeyDecoder());
  Type("aZ1\xC3\xA9\033[D");
  EXPECT_EQ(ReadKeys(keys, 5), (std::vector<Key>{Plain('A'), Plain('z'), Plain('1'), Plain(0x82),
                                                 ExtendedKey(scan::kLeft)}));
  keys.SetCapsLockForTests(false);
  Type("aZ");
  EXPECT_EQ(ReadKeys(keys, 2), (std::vector<Key>{Plain('a'), Plain('Z')}));
}

TEST_F(TerminalKeysOverAPipe, PresentsBeforeWaitingAndKeyWaitingDoesNotBlock) {
  CountingPendingOutput pending;
  TerminalKeys keys(ReadEnd(), KeyDecoder());
  keys.SetPendingOutput(&pending);
  EXPECT_FALSE(keys.KeyWaiting());
  EXPECT_EQ(pending.sends, 0);
  Type("xy");
  EXPECT_TRUE(keys.KeyWaiting());
  EXPECT_EQ(pending.sends, 0) << "a mere look at the keyboard presents nothing";
  // The look took in the first key: it is read with no present.
  EXPECT_EQ(ReadKeys(keys, 1), std::vector<Key>{Plain('X')});
  EXPECT_EQ(pending.sends, 0);
  EXPECT_EQ(ReadKeys(keys, 1), std::vector<Key>{Plain('Y')});
  EXPECT_EQ(pending.sends, 1);
  Type("z");
  EXPECT_EQ(ReadKeys(keys, 1), std::vector<Key>{Plain('Z')});
  EXPECT_EQ(pending.sends, 2);
}

// With nothing typed, a key read waits on the keyboard until a key comes:
// one present before the wait, not one a look while the program spins.
TEST_F(TerminalKeysOverAPipe, AKeyReadWaitsForTheKeyAfterOnePresent) {
  CountingPendingOutput pending;
  TerminalKeys keys(ReadEnd(), KeyDecoder());
  keys.SetPendingOutput(&pending);
  std::thread typist([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Type("q");
  });
  EXPECT_EQ(ReadKeys(keys, 1), std::vector<Key>{Plain('Q')});
  typist.join();
  EXPECT_EQ(pending.sends, 1);
}

TEST_F(TerminalKeysOverAPipe, DiscardTypeAheadDropsEverythingWaiting) {
  TerminalKeys keys(ReadEnd(), KeyDecoder());
  Type("abc");
  ASSERT_TRUE(keys.KeyWaiting());
  Type("def\033[");
  keys.DiscardTypeAhead();
  EXPECT_FALSE(keys.KeyWaiting());
  Type("g");
  EXPECT_EQ(ReadKeys(keys, 1), std::vector<Key>{Plain('G')}) << "the held ESC [ went too";
}

TEST_F(TerminalKeysOverAPipe, MoreKeysThanTheRingHoldsComeInOrder) {
  TerminalKeys keys(ReadEnd(), KeyDecoder());
  std::string typed;
  for (int index = 0; index < 300; ++index) typed += static_cast<char>('0' + index % 10);
  Type(typed);
  EndInput();
  const std::vector<Key> got = ReadKeys(keys, 1000);
  ASSERT_EQ(got.size(), typed.size());
  for (std::size_t index = 0; index < got.size(); ++index)
    ASSERT_EQ(got[index], Plain(static_cast<std::uint8_t>(typed[index]))) << "key " << index;
}

TEST_F(TerminalKeysOverAPipe, EndOfInputSettlesAHeldEscThenEnds) {
  TerminalKeys keys(ReadEnd(), KeyDecoder());
  Type("q\033");
  EndInput();
  EXPECT_EQ(ReadKeys(keys, 10), (std::vector<Key>{Plain('Q'), kEscKey}));
  Key key;
  EXPECT_FALSE(keys.ReadKey(key));
  EXPECT_FALSE(keys.KeyWaiting());
}

TEST_F(TerminalKeysOverAPipe, ALoneEscIsTheEscKeyWithTheInputStillOpen) {
  TerminalKeys keys(ReadEnd(), KeyDecoder());
  Type("\033");
  EXPECT_FALSE(keys.KeyWaiting()) << "an ESC alone is not a key before its time is up";
  EXPECT_FALSE(keys.KeyWaiting()) << "nor does a second look settle it";
  // The key comes when the lone-Esc time is up, not before: long enough
  // for the rest of a sequence split on its way (at least 20 ms), short
  // enough that Esc still feels like a key (under curses' default second).
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ReadKeys(keys, 1), std::vector<Key>{kEscKey});
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(kDefaultEscapeDelay));
  EXPECT_GE(waited, std::chrono::milliseconds(20));
  EXPECT_LT(waited, std::chrono::milliseconds(1000));
  Type("\033[B");
  EXPECT_EQ(ReadKeys(keys, 1), std::vector<Key>{ExtendedKey(scan::kDown)});
}

// Only the wait for a key settles a held ESC: looks at the keyboard do
// not, however many come before the rest of the sequence.
TEST_F(TerminalKeysOverAPipe, LooksDoNotSettleAHeldEsc) {
  TerminalKeys keys(ReadEnd(), KeyDecoder());
  Type("\033");
  for (int look = 0; look < 3; ++look) EXPECT_FALSE(keys.KeyWaiting()) << "look " << look;
  Type("[B");
  EXPECT_EQ(ReadKeys(keys, 1), std::vector<Key>{ExtendedKey(scan::kDown)});
}

TEST_F(TerminalKeysOverAPipe, EscAndAKeyInOneBurstIsAnAltKeyAfterTheTimeTwoKeys) {
  TerminalKeys keys(ReadEnd(), KeyDecoder());
  Type("\033x");
  EXPECT_EQ(ReadKeys(keys, 1), std::vector<Key>{kUnknown});
  Type("\033");
  EXPECT_EQ(ReadKeys(keys, 1), std::vector<Key>{kEscKey});
  Type("x");
  EXPECT_EQ(ReadKeys(keys, 1), std::vector<Key>{Plain('X')});
}

// The keyboard takes no byte beyond the key it is asked for: what is typed
// after the last line the program reads is left for the shell.
TEST_F(TerminalKeysOverAPipe, BytesAfterTheLastKeyReadStayInTheQueue) {
  TerminalKeys keys(ReadEnd(), KeyDecoder());
  Type("e\rls\r");
  // As the line editor asks: a key, a look for the next, then that key.
  EXPECT_EQ(ReadKeys(keys, 1), std::vector<Key>{Plain('E')});
  EXPECT_TRUE(keys.KeyWaiting());
  EXPECT_EQ(ReadKeys(keys, 1), std::vector<Key>{Plain('\r')});
  char rest[8] = {};
  EXPECT_EQ(read(ReadEnd(), rest, sizeof rest), 3);
  EXPECT_STREQ(rest, "ls\r");
}

// Bytes typed before raw mode came through the cooked settings, which made
// Enter a line feed; after them a line feed is Ctrl-J again.
TEST_F(TerminalKeysOverAPipe, ALineFeedTypedBeforeStartIsEnter) {
  TerminalKeys keys(ReadEnd(), KeyDecoder());
  keys.SetTypedBeforeStart(4);
  Type("7\n5\n\n");
  EXPECT_EQ(ReadKeys(keys, 5),
            (std::vector<Key>{Plain('7'), Plain('\r'), Plain('5'), Plain('\r'), Plain('\n')}));
  keys.SetTypedBeforeStart(3);
  Type("a");
  keys.DiscardTypeAhead();
  Type("\n");
  EXPECT_EQ(ReadKeys(keys, 1), std::vector<Key>{Plain('\n')}) << "the queue they were in was flushed";
}

// The rest of an escape sequence is awaited for the escape delay between
// bytes; a longer gap leaves the Esc key and the bytes as typed.
TEST_F(TerminalKeysOverAPipe, TheEscapeDelayHoldsASlowSequenceTogether) {
  struct Case {
    int delay;
    int gap;
    std::vector<Key> expected;
  };
  const Case cases[] = {
      {kDefaultEscapeDelay, 50, {ExtendedKey(scan::kLeft)}},
      {300, 150, {ExtendedKey(scan::kLeft)}},
      {20, 150, {kEscKey, Plain('['), Plain('d')}},
  };
  for (const Case& test : cases) {
    TerminalKeys keys(ReadEnd(), KeyDecoder());
    keys.SetEscapeDelay(test.delay);
    std::thread typist([&] {
      Type("\033");
      std::this_thread::sleep_for(std::chrono::milliseconds(test.gap));
      Type("[");
      std::this_thread::sleep_for(std::chrono::milliseconds(test.gap));
      Type("D");
    });
    const std::vector<Key> got = ReadKeys(keys, test.expected.size());
    typist.join();
    EXPECT_EQ(got, test.expected) << "delay " << test.delay << ", gap " << test.gap;
  }
}

TEST(EscapeDelay, MillisecondsFromTheEnvironmentValue) {
  const std::pair<const char*, int> cases[] = {
      {nullptr, kDefaultEscapeDelay}, {"", kDefaultEscapeDelay},  {"250", 250},
      {"0", 0},                       {"25ms", kDefaultEscapeDelay}, {"-5", kDefaultEscapeDelay},
      {" 30", kDefaultEscapeDelay},  {"99999999999", kDefaultEscapeDelay},
  };
  for (const auto& [value, milliseconds] : cases)
    EXPECT_EQ(EscapeDelay(value), milliseconds) << (value == nullptr ? "unset" : value);
}

// A keyboard that cannot be read ends the program with the reason; it is
// never taken for the end of input, nor waited on again and again.
TEST(TerminalKeysUnreadable, AReadErrorEndsTheProgramWithItsReason) {
  struct Case {
    const char* name;
    int fd;
    int errnoValue;
  };
  const int directory = open("/", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(directory, 0);
  const int closed = dup(directory);
  ASSERT_GE(closed, 0);
  close(closed);
  const Case cases[] = {{"a directory", directory, EISDIR}, {"a closed descriptor", closed, EBADF}};
  for (const Case& test : cases) {
    TerminalKeys keys(test.fd, KeyDecoder());
    Key key;
    try {
      keys.ReadKey(key);
      ADD_FAILURE() << test.name << ": the read did not fail";
    } catch (const InputFailed& failed) {
      EXPECT_EQ(failed.errnoValue, test.errnoValue) << test.name;
    }
  }
  close(directory);
}

}  // namespace
