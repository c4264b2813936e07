#include "calc/FlowInfoText.h"

#include <cmath>

namespace tubalon {

QString ReynoldsText(const kernel::FlowInfo& f) {
    return std::isfinite(f.re) ? QString::asprintf("%.1f", f.re) : QStringLiteral("-");
}

QString PrandtlText(const kernel::FlowInfo& f) {
    return std::isfinite(f.pr) ? QString::asprintf("%.3f", f.pr) : QStringLiteral("-");
}

QString RegimeText(const kernel::FlowInfo& f) {
    return QString::fromUtf8(kernel::RegimeName(f.regime));
}

QString CorrelationText(const kernel::FlowInfo& f) {
    return QString::fromStdString(f.correlation);
}

} // namespace tubalon
