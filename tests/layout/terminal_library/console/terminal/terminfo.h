#pragma once
#include <term.h>
#include "console/output/screen.h"
