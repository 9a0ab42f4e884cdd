#pragma once
// Every value the user gives passes through here: the prompt and its "? ",
// one edited line, the items scanned from it, and all of them stored at
// once, or "Redo from start" and the prompt again.
#include <initializer_list>

#include "console/input/item_scanner.h"
#include "console/input/line_editor.h"
#include "console/output/console_writer.h"
#include "console/number/real_arithmetic.h"
#include "console/base/text.h"

struct InputTarget {
  InputTarget(Real& number) : kind(ItemKind::RealItem), number(&number) {}
  InputTarget(Text& text) : kind(ItemKind::TextItem), text(&text) {}
  ItemKind kind;
  Real* number = nullptr;
  Text* text = nullptr;
};

// The prompt and the report of a refused line go through the writer; the
// line comes from the editor.
void PromptedInput(ConsoleWriter& writer, LineEditor& editor, const char* prompt,
                   std::initializer_list<InputTarget> targets);
