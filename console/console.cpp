#include "console/console.h"

namespace {

TextPage& Shaped(TextPage& page, int rows, int columns) {
  page.SetGeometry(rows, columns);
  return page;
}

}  // namespace

Console::Console(const ConsoleDevices& devices)
    : writer(Shaped(page, devices.rows, devices.columns), screenState, devices.output, devices.outputRedirected),
      screen(page, screenState, writer),
      printer(writer),
      editor(writer, screen, devices.keys, devices.inputRedirected, devices.presenter),
      keys(devices.keys),
      presenter(devices.presenter),
      inputRedirected(devices.inputRedirected),
      outputRedirected(devices.outputRedirected) {
  writer.SetPresenter(devices.presenter);
}

void Console::AttachPresenter(Presenter* shown) {
  presenter = shown;
  writer.SetPresenter(shown);
  editor.SetPresenter(shown);
}
