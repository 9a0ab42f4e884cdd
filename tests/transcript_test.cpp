// Whole sessions on standard input, compared byte for byte with the
// expected standard output and exit status.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "tests/transcript_support.h"

namespace {

// Sorted because readdir promises no order. A directory that can't be opened gives an empty list.
std::vector<std::string> TranscriptNames() {
  std::vector<std::string> names;
  if (DIR* dir = opendir(TRANSCRIPT_DIR)) {
    while (dirent* entry = readdir(dir)) {
      const std::string file = entry->d_name;
      // The length check drops a file named just ".in", which would leave an empty name.
      if (file.size() > 3 && file.ends_with(".in")) names.push_back(file.substr(0, file.size() - 3));
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Reads NAME=value lines, split at the first '=', so "A=b=c" sets A to "b=c". Lines without '='
// are skipped, and a missing file reads as empty text and so gives no settings.
std::vector<std::pair<std::string, std::string>> ReadEnvironment(const std::string& path) {
  std::vector<std::pair<std::string, std::string>> environment;
  const std::string text = ReadFile(path);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) environment.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    start = end + 1;
  }
  return environment;
}

// Shows where two transcripts part, line by line.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  std::size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  // Starting one before the mismatch passes over a newline that is itself the difference. For
  // "ab\ncd" against "ab\ncx", at is 4, the newline is found at 2, from becomes 3 and the line
  // number 2.
  const std::size_t lineStart = expected.rfind('\n', at == 0 ? 0 : at - 1);
  const std::size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
  const int line = static_cast<int>(std::count(expected.begin(), expected.begin() + static_cast<long>(from), '\n')) + 1;
  return "first difference in line " + std::to_string(line) + "\n expected: " + expected.substr(from, 120) +
         "\n actual:   " + actual.substr(from, 120);
}

class Transcript : public testing::TestWithParam<std::string> {};

// Both sides are masked, so an expected file may hold either real field values or the
// placeholders. The .env file is optional, but .status must start with a number or stoi throws.
TEST_P(Transcript, MatchesByteForByte) {
  const std::string base = std::string(TRANSCRIPT_DIR) + "/" + GetParam();
  const SessionRun run = RunSession(ReadFile(base + ".in"), ReadEnvironment(base + ".env"));
  const std::string expected = MaskOwnFields(ReadFile(base + ".out"));
  const std::string actual = MaskOwnFields(run.output);
  EXPECT_EQ(expected, actual) << FirstDifference(expected, actual);
  EXPECT_EQ(std::stoi(ReadFile(base + ".status")), run.status);
}

// GoogleTest allows no '-' in test names, hence the underscores. Names must stay unique after the
// change: "a-b" and "a_b" would collide.
INSTANTIATE_TEST_SUITE_P(Sessions, Transcript, testing::ValuesIn(TranscriptNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// Checks the raw output, since masking hides these very fields. The credit line needs exactly 31
// blanks, then 1 to 40 characters, the first not a blank.
TEST(OwnFields, CreditLineAndAddressHaveTheirFixedForm) {
  const SessionRun run = RunSession("7\n70\n2\n10,0\n");
  const std::regex credit("                    >>> TARVOLIN <<<\r\n {31}[^ \r\n][^\r\n]{0,39}\r\n");
  EXPECT_TRUE(std::regex_search(run.output, credit)) << run.output.substr(0, 200);
  const std::regex address("Division by zero in module MERU     at address [0-9A-F]{4}:[0-9A-F]{4}\r\n$");
  EXPECT_TRUE(std::regex_search(run.output, address)) << run.output.substr(run.output.size() - 100);
}

}  // namespace
