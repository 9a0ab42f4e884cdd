#include "console/terminal/terminal_terminfo.h"

#include <cstring>
#include <curses.h>
#include <term.h>

#include "console/terminal/capability_expansion.h"

bool LoadTerminfo(const char* name, int fd) {
  UnloadTerminfo();
  int status = 0;
  if (setupterm(name, fd, &status) != OK) {
    UnloadTerminfo();
    return false;
  }
  return true;
}

void UnloadTerminfo() {
  if (cur_term != nullptr) del_curterm(cur_term);
  cur_term = nullptr;
}

const char* TerminfoString(const char* capability) {
  if (cur_term == nullptr) return nullptr;
  const char* value = tigetstr(capability);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1) || value[0] == '\0') return nullptr;
  return value;
}

int TerminfoNumber(const char* capability) {
  if (cur_term == nullptr) return -1;
  const int value = tigetnum(capability);
  return value < 0 ? -1 : value;
}

bool TerminfoFlag(const char* capability) { return cur_term != nullptr && tigetflag(capability) > 0; }

std::size_t ExpandCapability(const char* capability, int first, int second, char* out, std::size_t capacity) {
  const char* expanded = tiparm(capability, first, second);
  if (expanded == nullptr) return 0;
  std::size_t length = 0;
  for (const char* next = expanded; *next != '\0'; ++next) {
    if (const char* close = PaddingEnd(next); close != nullptr) {
      next = close;
      continue;
    }
    if (length + 1 >= capacity) return 0;
    out[length++] = *next;
  }
  out[length] = '\0';
  return length;
}
