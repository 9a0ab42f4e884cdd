// The PC's character set as the terminal shows and sends it: every byte's
// glyph, the bytes typed characters come back as, UTF-8 and the locale.
#include "console/terminal/terminal_charset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Code page 437 as its charts draw it, sixteen bytes a row, 0x00 to 0xFF.
// Byte 0 is a blank here (the PC shows nothing there) and 0xFF the no-break
// space; the rest is every glyph the PC screen has.
constexpr std::u32string_view kCodePage437[16] = {
    U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼",
    U"►◄↕‼¶§▬↨↑↓→←∟↔▲▼",
    U" !\"#$%&'()*+,-./",
    U"0123456789:;<=>?",
    U"@ABCDEFGHIJKLMNO",
    U"PQRSTUVWXYZ[\\]^_",
    U"`abcdefghijklmno",
    U"pqrstuvwxyz{|}~⌂",
    U"ÇüéâäàåçêëèïîìÄÅ",
    U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ",
    U"áíóúñÑªº¿⌐¬½¼¡«»",
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧",
    U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",
    U"αßΓπΣσ\u00B5τΦΘΩδ∞φε∩",       // 0xE6 the micro sign
    U"≡±≥≤⌠⌡÷≈°\u2219\u00B7√ⁿ²■\u00A0",  // bullet operator, middle dot, no-break space
};

TEST(PcCharacterSet, EveryByteShowsAsItsCodePageGlyph) {
  for (int row = 0; row < 16; ++row) {
    ASSERT_EQ(kCodePage437[row].size(), 16u) << "chart row " << row;
    for (int column = 0; column < 16; ++column) {
      const int byte = row * 16 + column;
      EXPECT_EQ(PcGlyph(static_cast<std::uint8_t>(byte)), kCodePage437[row][column])
          << "byte " << std::hex << byte;
    }
  }
}

// Typed characters come back as the byte that shows them, for every upper
// byte; the control glyphs never do (a typed note is no Enter), and nor do
// characters the set lacks.
TEST(PcCharacterSet, EachUpperGlyphTypedGivesItsByte) {
  for (int byte = 0x80; byte <= 0xFF; ++byte)
    EXPECT_EQ(PcCharacterFor(kCodePage437[byte / 16][byte % 16]), byte) << "byte " << std::hex << byte;
  for (int byte = 0x01; byte < 0x20; ++byte)
    EXPECT_EQ(PcCharacterFor(kCodePage437[byte / 16][byte % 16]), -1) << "control glyph " << std::hex << byte;
  for (char32_t other : {U'A', U'\x7F', U'€', U'☃', U'\x80', U'\xFE'})
    EXPECT_EQ(PcCharacterFor(other), -1) << "code point " << std::hex << unsigned(other);
}

TEST(PcCharacterSet, Utf8OfOneTwoAndThreeBytes) {
  struct Case {
    char32_t codePoint;
    const char* expected;
  };
  const Case cases[] = {
      {0x41, "A"},           {0x7F, "\x7F"},        {0x80, "\xC2\x80"},   {0xE9, "\xC3\xA9"},
      {0x7FF, "\xDF\xBF"},   {0x800, "\xE0\xA0\x80"}, {0x263A, "\xE2\x98\xBA"}, {0xFFFF, "\xEF\xBF\xBF"},
  };
  for (const Case& test : cases) {
    char out[4] = {};
    const int length = EncodeUtf8(test.codePoint, out);
    EXPECT_EQ(std::string(out, static_cast<std::size_t>(length)), test.expected)
        << "code point " << std::hex << unsigned(test.codePoint);
  }
}

// The first of LC_ALL, LC_CTYPE and LANG that is set and not empty names
// the terminal's character set.
TEST(PcCharacterSet, LocaleSaysWhetherTheTerminalSpeaksUtf8) {
  struct Case {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    bool utf8;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, true},
      {nullptr, nullptr, "C", true},
      {nullptr, nullptr, "POSIX", true},
      {nullptr, nullptr, "en_US", true},  // no character set named
      {nullptr, nullptr, "en_US.UTF-8", true},
      {nullptr, nullptr, "de_DE.utf8", true},
      {nullptr, "C.UTF-8", nullptr, true},
      {nullptr, nullptr, "en_US.ISO-8859-1", false},
      {nullptr, "fr_FR.ISO8859-15", "en_US.UTF-8", false},
      {"", nullptr, "en_US.ISO-8859-1", false},  // an empty one is passed over
      {"en_US.ISO-8859-1", "en_US.UTF-8", "en_US.UTF-8", false},
      {"de_DE.UTF-8", nullptr, "en_US.ISO-8859-1", true},
  };
  const char* const names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::string saved[3];
  bool wasSet[3] = {};
  for (int index = 0; index < 3; ++index) {
    const char* value = std::getenv(names[index]);
    wasSet[index] = value != nullptr;
    if (value != nullptr) saved[index] = value;
  }
  for (const Case& test : cases) {
    const char* const values[] = {test.lcAll, test.lcCtype, test.lang};
    for (int index = 0; index < 3; ++index) {
      if (values[index] == nullptr)
        unsetenv(names[index]);
      else
        setenv(names[index], values[index], 1);
    }
    EXPECT_EQ(LocaleUsesUtf8(), test.utf8) << "LC_ALL " << (test.lcAll ? test.lcAll : "unset") << ", LC_CTYPE "
                                           << (test.lcCtype ? test.lcCtype : "unset") << ", LANG "
                                           << (test.lang ? test.lang : "unset");
  }
  for (int index = 0; index < 3; ++index) {
    if (wasSet[index])
      setenv(names[index], saved[index].c_str(), 1);
    else
      unsetenv(names[index]);
  }
}

}  // namespace
