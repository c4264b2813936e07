#include "calc/CaseProfile.h"

#include "calc/FlowInfoText.h"
#include "calc/PassSteps.h"
#include "calc/Wall.h"

#include <exception>

namespace tubalon::engine {

using model::Control;
using F = Field;

namespace {

constexpr double kPi = 3.14159265358979323846;

bool Laminar(const kernel::FlowInfo* f) {
    return f && f->regime == kernel::Regime::Laminar;
}

} // namespace

std::optional<kernel::Profile> CaseProfile(const CaseData& d, const PassState& s, QString* why,
                                           int intervals) {
    const auto none = [why](const QString& reason) {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (!s.incomplete.isEmpty()) return none(QStringLiteral("计算未完成：") + s.incomplete);
    for (const Field f : {F::Tr1D, F::Tr2D, F::Tt1D, F::Tt2D, F::AcD, F::dioD, F::diiD, F::krD,
                          F::ktD, F::RsD, F::RtD})
        if (!d.HasValue(f)) return none(QStringLiteral("缺少数据：") + FieldCaption(d, f));
    try {
        kernel::ProfileIn in;
        const double dO = d.SI(F::dioD), dI = d.SI(F::diiD);
        in.length = d.SI(F::AcD) / (kPi * dO);
        in.counterCurrent = d.Choice(Control::FlowType) != 1;
        in.annulusIn = d.SI(F::Tr1D);
        in.annulusOut = d.SI(F::Tr2D);
        in.innerIn = d.SI(F::Tt1D);
        in.innerOut = d.SI(F::Tt2D);
        const double wall = kernel::WallResistance(dO, dI, ConductivityOf(d, Control::TmD));
        in.annulusResistance = 1 / d.SI(F::krD) + d.SI(F::RsD) + wall / 2;
        in.innerResistance = wall / 2 + dO / (dI * d.SI(F::ktD)) + dO * d.SI(F::RtD) / dI;
        in.intervals = intervals;
        const kernel::Shape shape = ShapeOf(d);
        if (shape == kernel::Shape::Straight && d.HasValue(F::SlD)) {
            in.passLength = d.SI(F::SlD);
        } else if (shape == kernel::Shape::Helical && d.HasValue(F::SlD) && d.HasValue(F::DspD)) {
            const kernel::Coil coil{true, d.SI(F::SlD), d.SI(F::DspD)};
            in.passLength = kernel::TurnLength(coil, dO, "温度分布");
        }
        kernel::Profile p = kernel::TemperatureProfile(in);
        const kernel::FlowInfo* annulus = ShownFlow(s.annulusFlow, d, F::krD);
        const kernel::FlowInfo* inner = ShownFlow(s.innerFlow, d, F::ktD);
        if (Laminar(annulus) || Laminar(inner))
            p.note = QStringLiteral("层流侧的膜系数是全长的平均值（平均努塞尔数关联式），"
                                    "温度分布按平均膜系数计算，未分段")
                         .toStdString();
        return p;
    } catch (const std::exception& e) {
        return none(QString::fromUtf8(e.what()));
    }
}

QString ProfileCsv(const kernel::Profile& profile) {
    QString out = QStringLiteral("长度/m,热流体/°C,冷流体/°C,内管壁温/°C,管程,程末\r\n");
    const auto n = [](double v) { return QString::number(v, 'f', 6); };
    for (const kernel::ProfilePoint& p : profile.points)
        out += QStringLiteral("%1,%2,%3,%4,%5,%6\r\n")
                   .arg(n(p.x), n(p.hot), n(p.cold), n(p.wall))
                   .arg(p.pass)
                   .arg(p.passEnd ? 1 : 0);
    return out;
}

} // namespace tubalon::engine
