#include "calc/FlowText.h"

#include "units/EditD.h"
#include "units/NumberFormat.h"

#include <cmath>

namespace tubalon {

const kernel::FlowInfo* ShownFlow(const kernel::FlowInfo& info, const TEditD* film) {
    if (!film) return nullptr;
    long double shown = 0;
    if (!TryParseNumber(TrimText(film->text()), shown)) return nullptr;
    return ShownFlow(info, static_cast<double>(shown * static_cast<long double>(film->Exchange())));
}

const kernel::FlowInfo* ShownAnnulusFlow(const Case& c, const CalcState& s) {
    return ShownFlow(s.annulusFlow, c.krD);
}

const kernel::FlowInfo* ShownInnerFlow(const Case& c, const CalcState& s) {
    return ShownFlow(s.innerFlow, c.ktD);
}

QString FlowToolTip(const kernel::FlowInfo* f) {
    if (!f) return {};
    QStringList lines = {QStringLiteral("雷诺数 Re = %1").arg(ReynoldsText(*f)),
                         QStringLiteral("普朗特数 Pr = %1").arg(PrandtlText(*f)),
                         QStringLiteral("流态：%1").arg(RegimeText(*f)),
                         QStringLiteral("关联式：%1").arg(CorrelationText(*f))};
    for (const std::string& w : f->warnings)
        lines << QStringLiteral("警告：%1").arg(QString::fromStdString(w));
    return lines.join(QChar('\n'));
}

QStringList FlowWarnings(const Case& c, const CalcState& s) {
    return FlowWarnings(ShownAnnulusFlow(c, s), ShownInnerFlow(c, s));
}

} // namespace tubalon
