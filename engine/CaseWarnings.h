// What a calculated case should make its user look again at: the films' notes (a correlation
// outside its range, an unusual velocity), a pressure drop above what the side allows, a
// property or temperature no real fluid has, a vessel of implausible proportions. Warnings
// never stop a calculation; each names the field to look at.
#pragma once

#include "kernels/FlowInfo.h"
#include "model/CaseData.h"

#include <QList>
#include <QString>

namespace tubalon::engine {

struct CaseWarning {
    // "velocity", "correlation-range", "flow-note", "pressure-drop", "property",
    // "temperature", "geometry"
    QString code;
    model::Field field = model::Field::Count;
    QString text; // "外管：…", "内管：…" or the case's own
    bool operator==(const CaseWarning&) const = default;
};

// Bounds no liquid or gas of process practice leaves (SI units).
inline constexpr double kDensityMin = 0.01, kDensityMax = 3000;           // kg/m³
inline constexpr double kViscosityMax = 100;                              // Pa·s
inline constexpr double kHeatCapacityMin = 500, kHeatCapacityMax = 20000; // J/(kg·K)
inline constexpr double kConductivityMin = 0.005, kConductivityMax = 100; // W/(m·K)
inline constexpr double kTemperatureMin = -200, kTemperatureMax = 1500;   // °C
// The pressure drop a side is checked against when no allowed one is given: the usual upper
// end for a liquid side of a small exchanger, Pa.
inline constexpr double kUsualPressureDrop = 100e3;
// A standing or lying kettle's height (length) over its diameter above this is implausible.
inline constexpr double kVesselSlenderness = 10;

// The warnings of a case as calculated; annulus and inner are the films' information shown
// (null when a side shows none).
QList<CaseWarning> CaseWarnings(const model::CaseData& d, const kernel::FlowInfo* annulus,
                                const kernel::FlowInfo* inner);

} // namespace tubalon::engine
