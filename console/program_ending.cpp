#include "console/program_ending.h"

#include "console/input/line_editor.h"
#include "console/input/redirected_keys.h"
#include "console/number/errors.h"
#include "console/output/output_stream.h"
#include "console/terminal/terminal_presenter.h"

void EndProgram() { throw ProgramEnding{}; }

ProgramEnding CaughtEnding() {
  try {
    throw;
  } catch (const ProgramEnding& ending) {
    return ending;
  } catch (const RaisedError& error) {
    return ProgramEnding{error.errorNumber, 255, error.where};
  } catch (const BreakKey&) {
    return ProgramEnding{kBreakEnding, 0, {}};
  } catch (const OutputFailed& failed) {
    return ProgramEnding{0, 255, {}, StreamFailure::Output, "cannot write standard output", failed.errnoValue};
  } catch (const ScreenFailed& failed) {
    return ProgramEnding{0,       255, {}, StreamFailure::Screen,
                         failed.standardOutput ? "cannot write standard output" : "cannot write the terminal",
                         failed.errnoValue};
  } catch (const InputFailed& failed) {
    return ProgramEnding{0, 255, {}, StreamFailure::Input, "cannot read standard input", failed.errnoValue};
  }
}
