#pragma once
#include "console/output/page.h"
