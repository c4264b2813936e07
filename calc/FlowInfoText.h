// The film information of a side as texts, for the report, the tooltips and the tool's --json.
#pragma once

#include "calc/FlowInfo.h"

#include <QString>

namespace tubalon {

// "38434.2" for a Reynolds number, "5.420" for a Prandtl number; "-" when not known.
QString ReynoldsText(const kernel::FlowInfo& f);
QString PrandtlText(const kernel::FlowInfo& f);
QString RegimeText(const kernel::FlowInfo& f);
QString CorrelationText(const kernel::FlowInfo& f);

} // namespace tubalon
