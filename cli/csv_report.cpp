#include "cli/csv_report.h"

#include "console/number/number_format.h"

namespace {

constexpr char kColumns[] =
    "gas,temperature_F,temperature_K,pressure_gauge_psi,pressure_gauge_Pa,pressure_abs_psi,pressure_abs_kPa,"
    "volume_L,mass_g,density_kg_m3,molar_volume_L_mol,compressibility_Z";
constexpr int kFigures = 11;

void WriteName(OutputStream& output, const GasRecord* gas) {
  if (gas != nullptr) WriteCsvField(output, std::string_view(gas->Name.data(), gas->Name.size()));
}

}  // namespace

void WriteCsvField(OutputStream& output, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    output.Write(text.data(), text.size());
    return;
  }
  output.Put('"');
  for (char c : text) {
    if (c == '"') output.Put('"');
    output.Put(c);
  }
  output.Put('"');
}

void WriteCsvHeader(OutputStream& output, bool errorColumn) {
  output.Write(kColumns, sizeof kColumns - 1);
  if (errorColumn) output.Write(",error", 6);
  output.Put('\n');
}

void WriteCsvRecord(OutputStream& output, const ComputedState& s, bool errorColumn) {
  WriteName(output, s.gas);
  const Real figures[kFigures] = {s.temperature,         s.figures.kelvin,      s.pressureGauge,
                                  s.pressurePascal,      s.figures.absolutePsi, s.figures.absoluteKPa,
                                  s.volume,              s.mass,                s.figures.density,
                                  s.figures.molarVolume, s.figures.compressibility};
  constexpr std::size_t kFieldRoom = 16;  // "-1.17549435e-38" is the longest
  char record[kFigures * (kFieldRoom + 1) + 2];
  std::size_t used = 0;
  for (Real figure : figures) {
    record[used++] = ',';
    used += ShortestText(figure, record + used, kFieldRoom);
  }
  if (errorColumn) record[used++] = ',';
  record[used++] = '\n';
  output.Write(record, used);
}

void WriteCsvFailure(OutputStream& output, const GasRecord* gas, std::string_view why) {
  WriteName(output, gas);
  for (int i = 0; i < kFigures; ++i) output.Put(',');
  output.Put(',');
  WriteCsvField(output, why);
  output.Put('\n');
}
