#include "gasdata/gas_table.h"

#include <iterator>

#include "console/input/data_records.h"

namespace {

// Name, A0, a, B0, b, c (in units of 10^4), molar mass.
constexpr const char* kGasRecords[] = {
    R"( "Helium",.0216,.05984,.014,0,.004,4.0026)",
    R"( "Neon",.2125,.2196,.02060,0,.101,20.183)",
    R"( "Argon",1.2907,.2328,.03931,0,5.99,39.948)",
    R"( "Hydrogen",.1975,-.00506,.02096,-.04359,.0504,2.01594)",
    R"( "Nitrogen",1.3445,.02617,.05046,-.00691,4.2,28.0134)",
    R"( "Oxygen",1.4911,.02562,.04624,.004208,4.8,31.9988)",
    R"( "Air",1.3012,.01931,.04611,-.001101,4.34,29)",
    R"( "Carbon Dioxide",5.0065,.07132,.10476,.07235,66,44.00995)",
    R"( "Ammonia",2.393,.17031,.03415,.19112,476.87,17.03061)",
    R"( "Methane",2.2769,.01855,.05587,-.01587,12.83,16.04303)",
};
// Every count of gases is GasTable::kRows: a gas more is one record here
// and that constant.
static_assert(std::size(kGasRecords) == GasTable::kRows);

}  // namespace

void LoadGasTable(SessionState& state) {
  // Stored directly as the nearest Reals, not read from text.
  state.AtmospherePsi = kAtmospherePsi;
  state.GasConstant = 0.08206f;
  state.GasNumber = GasTable::kRows;

  DataRecords records(kGasRecords, GasTable::kRows);
  const Real bound = state.GasNumber;  // taken once, now
  for (state.LoopIndex = 1; state.LoopIndex <= bound; state.LoopIndex = StoreReal(Load(state.LoopIndex) + 1)) {
    GasRecord& row = state.Gases.Row(ChoiceNumber(state.LoopIndex));
    records.ReadDataText(row.Name);
    records.ReadDataReal(row.A0);
    records.ReadDataReal(row.a);
    records.ReadDataReal(row.B0);
    records.ReadDataReal(row.b);
    records.ReadDataReal(row.c);
    records.ReadDataReal(row.MolarMass);
    row.c = StoreReal(Load(row.c) * 10000);
  }
}
