/*
 * Builds the console's parts around one shared page and screen state, and stays registered with
 * the key source while it lives.
 */
#include "console/console.h"

// Members initialise in declaration order: writer needs page and screenState, editor needs writer
// and screen.
Console::Console(const ConsoleDevices& devices)
    : presenter(devices.presenter),
      page(devices.rows, devices.columns),
      writer(page, screenState, devices.output, devices.outputRedirected, presenter),
      screen(page, screenState, writer),
      printer(writer),
      editor(writer, screen, devices.keys, devices.inputRedirected, presenter),
      keys(devices.keys),
      inputRedirected(devices.inputRedirected),
      outputRedirected(devices.outputRedirected) {
  keys.SetPendingOutput(this);
}

Console::~Console() { keys.SetPendingOutput(nullptr); }

void Console::SendBeforeWait() {
  writer.Output().Flush();
  if (presenter != nullptr) presenter->Present();
}
