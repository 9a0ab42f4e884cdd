#pragma once
#include "console/number/digits.h"
