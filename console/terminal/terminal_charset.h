#pragma once
// The PC screen's character set, code page 437, as a terminal shows and
// sends it. The page holds PC bytes; the presenter turns them into the
// terminal's characters and the key decoder turns typed characters back.
#include <cstdint>

// The code point a PC byte shows as: ASCII as itself, 0 as a blank, and the
// PC's own glyphs for the control codes (1 a smiling face, 13 a note, ...).
char32_t PcGlyph(std::uint8_t character);

// The PC byte 0x80..0xFF that shows a code point, or -1 when none does.
// Control glyphs are not looked up: typing a note must never give Enter.
int PcCharacterFor(char32_t codePoint);

// Encodes a code point below 0x10000 as UTF-8; returns the byte count.
int EncodeUtf8(char32_t codePoint, char* out);

// Whether the terminal speaks UTF-8: yes unless LC_ALL, LC_CTYPE or LANG
// (the first one set) names another character set. An unset or "C" locale
// counts as UTF-8, which is what terminals send today; a named other set
// is taken to be Latin-1.
bool LocaleUsesUtf8();
