#pragma once
// The ten gases with their constants as stored, the gas constant and the
// atmosphere: aligned text for a reader, or CSV.
#include "console/output/output_stream.h"

void WriteGasList(OutputStream& output, bool csv);
