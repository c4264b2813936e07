// The window's calculation call: the case's controls are read into the case model, the pass
// runs on the model, and what it changed is written back to the controls.
#pragma once

#include "calc/Case.h"
#include "calc/SettingsFile.h"

namespace tubalon {

using engine::CalcResult;
constexpr int kMaxPasses = engine::kMaxPassCount;

// The controls as the case model: texts, unit factors and selector positions, provenance (from
// the colours), enabled and read-only states, choices, materials, the hot/cold texts, the
// shares, the notes and the Hysys name.
void ReadCase(const Case& c, model::CaseData& d);

// Shows the whole case model in the controls, item by item in the case file's order, as a case
// file's records are applied: a factor before its text, a radio group or tick that changes
// reacts as a click (the flow arrangement marks itself changed, the placement relabels the
// length, the automatic pipes mark the diameters), lists and unit selectors take their
// position without reacting.
void ShowCase(Case& c, const model::CaseData& d);

// The case's control of a model field (null when the case has none bound).
TEditD* FieldOf(const Case& c, model::Field f);

// Runs one calculation call on the window's case (engine::RunPass). Whatever the pass changed
// is shown in the controls, also when it ended with an error, which then propagates.
CalcResult RunCalculation(Case& c, CalcState& s);

} // namespace tubalon
