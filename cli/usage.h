#pragma once
// The texts --help and --version print.
extern const char kUsageText[];
extern const char kVersionText[];
