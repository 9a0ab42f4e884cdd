#pragma once
// The environment of a Windows process as the program reads it on Linux:
// a variable by its exact name (Windows itself matches names in any case),
// its value as bytes. The environment holds UTF-16; its UTF-8 form is the
// bytes a Linux environment would hold for the same text.
#include <string>

// Whether a variable of exactly that name is set; its value, UTF-8, in value.
bool ExactEnvironmentValue(const char* name, std::string& value);

// The same over an environment block given whole: NUL-ended "NAME=value"
// strings, an empty one last (as GetEnvironmentStringsW gives it); entries
// whose name begins with '=' (a drive's current directory) are no
// variables.
bool ExactEnvironmentValue(const wchar_t* block, const char* name, std::string& value);
