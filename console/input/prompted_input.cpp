#include "console/input/prompted_input.h"

#include <cassert>

#include "console/base/messages.h"
#include "console/base/errors.h"

void PromptedInput(ConsoleWriter& writer, LineEditor& editor, const char* prompt,
                   std::initializer_list<InputTarget> targets) {
  assert(targets.size() >= 1 && targets.size() <= StagedValues::kMaxItems);
  ItemKind kinds[StagedValues::kMaxItems];
  int count = 0;
  for (const InputTarget& target : targets) kinds[count++] = target.kind;

  for (;;) {
    writer.WriteText(prompt);
    writer.WriteText("? ");
    std::size_t length = 0;
    const char* line = editor.ReadInputLine(length);
    writer.LineEnd();

    StagedValues staged;
    const ScanResult result = ScanLine(line, length, kinds, count, staged);
    if (result.outcome == ScanOutcome::Accepted) {
      int index = 0;
      for (const InputTarget& target : targets) {
        if (target.kind == ItemKind::RealItem)
          *target.number = staged.numbers[index];
        else
          *target.text = staged.texts[index];
        ++index;
      }
      return;
    }
    if (result.outcome == ScanOutcome::Error) {
      writer.LineEnd();
      const char* message = MessageText(static_cast<std::uint16_t>(kMessageErrorBase + result.errorNumber));
      if (message != nullptr) writer.WriteText(message);
    }
    writer.LineEnd();
    writer.WriteText(MessageText(kMessageRedoFromStart));
    writer.LineEnd();
  }
}
