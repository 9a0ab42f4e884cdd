#pragma once
// Runs the real program on a whole session: bytes on standard input,
// standard output captured, exit status returned.
#include <string>
#include <utility>
#include <vector>

struct SessionRun {
  std::string output;
  int status = -1;
};

SessionRun RunSession(const std::string& input, const std::vector<std::pair<std::string, std::string>>& environment = {});

std::string ReadFile(const std::string& path);

// Masks the two fields that are the implementation's own: the credit line
// after the title, and the code location after " at address ".
std::string MaskOwnFields(const std::string& transcript);
