#pragma once
// The command line's CSV (RFC 4180, LF line ends): a header that names
// each quantity with its unit, gauge or absolute, then one record a state,
// each figure the stored Real in the fewest digits that read back to it.
// One state, a table and a batch have the same columns; a batch adds an
// error column, empty for a state that was computed.
#include <string_view>

#include "cli/state_run.h"
#include "console/output/output_stream.h"

void WriteCsvHeader(OutputStream& output, bool errorColumn);
void WriteCsvRecord(OutputStream& output, const ComputedState& state, bool errorColumn);
// A batch's record of a state that was not computed: the gas's name when
// it is known (else nothing), no figures, and why.
void WriteCsvFailure(OutputStream& output, const GasRecord* gas, std::string_view why);

// A text as a CSV field: quoted, its quotes doubled, when it holds a
// comma, a quote or a line end.
void WriteCsvField(OutputStream& output, std::string_view text);
