// Step 0: the properties of a side linked to a property-library record (LibrD, LibtD), taken
// at the side's arithmetic mean bulk temperature and its operating pressure (PoprD, PoptD;
// 100 kPa when empty) on every pass, so that they follow the temperatures the balance and the
// simulation find. A condensing side stands at the saturation temperature of its pressure.
// Step 5 (after both films): the single-phase film of a linked side corrected for the fluid's
// state at the wall, the wall temperatures solved from the resistances. Step 10: the zones of
// equal duty of a zoned case, each with its local temperatures, properties, films and
// coefficient.
#include "engine/PassSteps.h"
#include "kernels/KernelCheck.h"
#include "kernels/Wall.h"
#include "kernels/WallCorrection.h"

#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "model/NumberText.h"

#include <cmath>

namespace tubalon::engine {

using model::Provenance;
using model::Side;
using F = Field;

std::string LinkedNo(const CaseData& d, Side side) {
    const std::string_view text = model::TrimBlanks(d.Text(model::FieldsOf(side).library));
    return std::string(text.substr(0, text.find(' ')));
}

namespace {

// The operating pressure when none is given, kPa.
constexpr double kDefaultPressureKPa = 100;
// The most zones a case is calculated in.
constexpr int kMaxZones = 200;
// A condensing side whose temperature lies further than this from the saturation temperature
// of its pressure is told so, K.
constexpr double kSaturationMismatchK = 0.5;

QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QString SideName(Side side) {
    return side == Side::Annulus ? QStringLiteral("外管") : QStringLiteral("内管");
}

// The fields a link fills.
std::array<Field, 7> LinkedFields(Side side) {
    const model::SideFields& f = model::FieldsOf(side);
    return {f.heatCapacity, f.density,       f.viscosity,      f.conductivity,
            f.latentHeat,   f.vapourDensity, f.vapourViscosity};
}

// The values a link wrote stay as typed inputs: the side is no longer linked, or its record is
// not in the library.
void KeepAsTyped(CaseData& d, Side side) {
    for (const Field f : LinkedFields(side)) {
        if (d.ProvenanceOf(f) != Provenance::Computed) continue;
        d.SetProvenance(f, Provenance::Input);
        d.SetReadOnly(f, false);
        d.SetBlueFont(f, false);
    }
}

double OperatingPressure(const Pass& p, Side side) {
    const Field f = model::FieldsOf(side).operatingPressure;
    return p.d.HasValue(f) ? V(p, f) / 1000 : kDefaultPressureKPa;
}

// The arithmetic mean bulk temperature of a side: of both ends, or of the one known.
std::optional<double> MeanTemperature(const CaseData& d, Side side) {
    const model::SideFields& f = model::FieldsOf(side);
    if (d.HasValue(f.inlet) && d.HasValue(f.outlet)) return (d.SI(f.inlet) + d.SI(f.outlet)) / 2;
    if (d.HasValue(f.inlet)) return d.SI(f.inlet);
    if (d.HasValue(f.outlet)) return d.SI(f.outlet);
    return std::nullopt;
}

// The library's value as it is: a property that moved by less than a result's tolerance is
// written too, so that the field shows the value at the temperatures shown.
void WriteIf(Pass& p, Field f, const std::optional<double>& v) {
    if (v && p.d.Enabled(f)) Write(p, f, *v, Provenance::Computed, 0);
}

void LinkSide(Pass& p, Side side) {
    const model::SideFields& f = model::FieldsOf(side);
    const std::string no = LinkedNo(p.d, side);
    if (no.empty()) {
        KeepAsTyped(p.d, side);
        return;
    }
    const QString sideName = SideName(side);
    std::optional<std::string> name;
    if (p.fluids) name = p.fluids->RecordName(no);
    if (!name) {
        KeepAsTyped(p.d, side);
        p.s.linkNotes(side).push_back(
            (p.fluids
                 ? QStringLiteral("物性库中没有流水号为“%1”的记录，物性按输入值计算").arg(Q(no))
                 : QStringLiteral("未找到物性库，物性按输入值计算"))
                .toStdString());
        return;
    }
    // The link is kept by the record's NO and name.
    const QString linkText = Q(no) + QChar(' ') + Q(*name);
    if (Q(p.d.Text(f.library)) != linkText) p.d.SetText(f.library, linkText.toStdString());

    const bool condensing = p.d.phase(side) == model::Phase::Condensing;
    const double pressure = OperatingPressure(p, side);
    const std::optional<double> t = MeanTemperature(p.d, side);
    if (!t && !condensing) {
        Need(p, {f.inlet});
        return;
    }
    const model::FluidState s = p.fluids->Evaluate(no, t.value_or(0), pressure, condensing);
    const QString record = QStringLiteral("“%1 %2”").arg(Q(no), Q(*name));
    if (!s.error.empty())
        throw ECalcError(QStringLiteral("%1物性（%2）：%3").arg(sideName, record, Q(s.error)));
    if (!s.warning.empty()) p.s.linkNotes(side).push_back(s.warning);
    WriteIf(p, f.heatCapacity, s.cp);
    WriteIf(p, f.density, s.density);
    WriteIf(p, f.viscosity, s.viscosity);
    WriteIf(p, f.conductivity, s.conductivity);
    if (!condensing) return;
    if (!s.saturationTemperature)
        throw ECalcError(
            QStringLiteral("%1物性（%2）：记录没有饱和压力数据，或操作压力 %3 kPa 超出其饱和线，"
                           "无法求饱和温度与相变热。")
                .arg(sideName, record, FormatDisplay(pressure, 5)));
    WriteIf(p, f.latentHeat, s.latentHeat);
    WriteIf(p, f.vapourDensity, s.vapourDensity);
    WriteIf(p, f.vapourViscosity, s.vapourViscosity);
    // Superheated in or subcooled out (design and rating): the parts besides condensation. A
    // simulation marches the zones of a superheated inlet (StepSimulation), its outlet the one
    // solved so far.
    const double ts = *s.saturationTemperature;
    const bool simulation = p.d.mode() == model::Mode::Simulation;
    const bool given = !simulation && p.d.HasValue(f.inlet) && p.d.HasValue(f.outlet) &&
                       p.d.SI(f.inlet) >= ts - kSaturationMismatchK &&
                       p.d.SI(f.outlet) <= ts + kSaturationMismatchK &&
                       (p.d.SI(f.inlet) > ts + kSaturationMismatchK ||
                        p.d.SI(f.outlet) < ts - kSaturationMismatchK);
    const bool simulated = simulation && ShapeOf(p.d) != kernel::Shape::Kettle &&
                           p.d.phase(model::OtherSide(side)) == model::Phase::SinglePhase &&
                           p.d.HasValue(f.inlet) && p.d.SI(f.inlet) > ts + kSaturationMismatchK;
    if (given || simulated) {
        Condensation c;
        c.saturation = ts;
        const double t1 = std::max(p.d.SI(f.inlet), ts);
        const double t2 = p.d.HasValue(f.outlet) ? std::min(p.d.SI(f.outlet), ts) : ts;
        if (t1 > ts) {
            if (!s.vapourCp)
                throw ECalcError(
                    QStringLiteral("%1物性（%2）：物性库中没有同一饱和线上的蒸气记录，无法计算过热"
                                   "蒸气的显热。")
                        .arg(sideName, record));
            c.vapourCp = *s.vapourCp;
            c.superheat = c.vapourCp * (t1 - ts);
            c.vapourDensity = s.vapourDensity.value_or(0);
            c.vapourViscosity = s.vapourViscosity.value_or(0);
            c.vapourConductivity = s.vapourConductivity.value_or(0);
        }
        if (t2 < ts || simulated) {
            const model::FluidState l = p.fluids->Evaluate(no, (ts + t2) / 2, pressure, false);
            if (!l.error.empty() || !l.cp)
                throw ECalcError(
                    QStringLiteral("%1过冷液物性（%2）：%3").arg(sideName, record, Q(l.error)));
            c.liquidCp = *l.cp;
            c.subcool = c.liquidCp * (ts - t2);
        }
        p.s.condensation(side) = c;
        p.s.linkNotes(side).push_back(
            QStringLiteral("饱和温度 %1 ℃（操作压力 %2 kPa）：过热 %3 K，过冷 %4 K，分过热、冷凝、"
                           "过冷三段计算")
                .arg(FormatDisplay(ts, 5), FormatDisplay(pressure, 5), FormatDisplay(t1 - ts, 4),
                     FormatDisplay(ts - t2, 4))
                .toStdString());
        return;
    }
    if (t && std::fabs(*t - *s.saturationTemperature) > kSaturationMismatchK)
        p.s.linkNotes(side).push_back(
            QStringLiteral("操作压力 %1 kPa 下的饱和温度为 %2 ℃，与冷凝温度 %3 ℃ 不符")
                .arg(FormatDisplay(pressure, 5), FormatDisplay(*s.saturationTemperature, 5),
                     FormatDisplay(*t, 5))
                .toStdString());
}

// A side whose film the wall correction takes: single-phase, linked to a record the library
// holds, its film computed in this pass.
bool Corrected(Pass& p, Side side) {
    if (!p.fluids || p.d.phase(side) != model::Phase::SinglePhase) return false;
    const std::string no = LinkedNo(p.d, side);
    if (no.empty() || !p.fluids->RecordName(no)) return false;
    const model::SideFields& f = model::FieldsOf(side);
    return p.s.flow(side).valid && Have(p, {f.film, f.viscosity, f.density});
}

bool IsGasSide(const Pass& p, Side side) {
    double boundary = 100;
    try {
        boundary = SettingNumber(p, &PassSettings::boundaryDensity);
    } catch (const EConvertError&) {
        // the pipe choice reports a bad value
    }
    return p.d.SI(model::FieldsOf(side).density) < boundary;
}

// What a corrected side's factor needs and what it found.
struct SideCorrection {
    bool on = false;
    bool gas = false;
    double t = 0, viscosity = 0, pressure = 0;
    std::string no;
    // The wall viscosity at the last wall temperature asked, and why there was none.
    double wallViscosity = 0;
    std::string failure;
    double operator()(const Pass& p, double wall) {
        if (gas) return kernel::GasTemperatureFactor(t, wall);
        const std::optional<double> mu = p.fluids->Viscosity(no, wall, pressure);
        if (!mu || !(*mu > 0)) {
            const model::FluidState s = p.fluids->Evaluate(no, wall, pressure, false);
            failure = s.error.empty() ? std::string("记录没有粘度数据") : s.error;
            return 1.0;
        }
        failure.clear();
        wallViscosity = *mu;
        return kernel::SiederTateFactor(viscosity, wallViscosity);
    }
};

QString Num(double v) {
    return FormatDisplay(v, 4);
}

void NoteCorrection(Pass& p, Side side, const SideCorrection& c, double wall, double factor) {
    kernel::FlowInfo& flow = p.s.flow(side);
    flow.wallTemperature = wall;
    if (!c.failure.empty()) {
        flow.warnings.push_back(QStringLiteral("壁温 %1 ℃ 处物性库无法给出粘度，未作壁温修正：%2")
                                    .arg(Num(wall), Q(c.failure))
                                    .toStdString());
        return;
    }
    flow.wallFactor = factor;
    if (c.gas) {
        flow.wallCorrection =
            QStringLiteral("气体壁温修正 (T/Tw)^0.45 = %1（壁温 %2 ℃，Gnielinski）")
                .arg(Num(factor), Num(wall))
                .toStdString();
        const double ratio = (c.t + 273.15) / (wall + 273.15);
        if (wall > c.t && ratio < kernel::kGasRatioMin)
            flow.warnings.push_back(
                QStringLiteral("温度比 T/Tw = %1 低于 Gnielinski 气体壁温修正的适用下限 0.5")
                    .arg(Num(ratio))
                    .toStdString());
        return;
    }
    const double ratio = c.viscosity / c.wallViscosity;
    flow.wallCorrection =
        QStringLiteral("壁温粘度修正 (μ/μw)^0.14 = %1（壁温 %2 ℃，μw = %3 Pa·s，Sieder–Tate）")
            .arg(Num(factor), Num(wall), FormatDisplay(c.wallViscosity, 4))
            .toStdString();
    if (ratio < kernel::kSiederTateRatioMin || ratio > kernel::kSiederTateRatioMax)
        flow.warnings.push_back(
            QStringLiteral("粘度比 μ/μw = %1 超出 Sieder–Tate 壁温修正的适用范围 0.0044–9.75")
                .arg(Num(ratio))
                .toStdString());
}

} // namespace

StepOutcome StepWallCorrection(Pass& p) {
    if (ShapeOf(p.d) == kernel::Shape::Kettle) return StepOutcome::Continue;
    std::array<SideCorrection, 2> c;
    bool any = false;
    for (const Side side : {Side::Annulus, Side::Inner}) {
        SideCorrection& sc = c[side == Side::Annulus ? 0 : 1];
        sc.on = Corrected(p, side);
        any = any || sc.on;
    }
    if (!any) return StepOutcome::Continue;
    if (!Have(p, {F::krD, F::ktD, F::RsD, F::RtD, F::dioD, F::diiD})) return StepOutcome::Continue;
    const std::optional<double> tr = MeanTemperature(p.d, Side::Annulus);
    const std::optional<double> tt = MeanTemperature(p.d, Side::Inner);
    if (!tr || !tt) return StepOutcome::Continue;
    kernel::FilmWallIn in;
    in.rs = V(p, F::RsD);
    in.rt = V(p, F::RtD);
    in.innerOuter = V(p, F::dioD);
    in.innerInner = V(p, F::diiD);
    in.wallConductivity = ConductivityOf(p.d, model::Control::TmD);
    for (const Side side : {Side::Annulus, Side::Inner}) {
        SideCorrection& sc = c[side == Side::Annulus ? 0 : 1];
        kernel::WallFilm& film = side == Side::Annulus ? in.annulus : in.inner;
        film.t = side == Side::Annulus ? *tr : *tt;
        // A corrected side starts from its film as the film step found it in this pass.
        film.h = sc.on ? p.s.flow(side).h : V(p, model::FieldsOf(side).film);
        if (!sc.on) continue;
        sc.gas = IsGasSide(p, side);
        sc.t = film.t;
        sc.viscosity = V(p, model::FieldsOf(side).viscosity);
        sc.pressure = OperatingPressure(p, side);
        sc.no = LinkedNo(p.d, side);
        film.factor = [&p, &sc](double wall) { return sc(p, wall); };
    }
    kernel::FilmWallOut out;
    try {
        out = kernel::FilmWallTemperatures(in);
    } catch (const kernel::KernelError& e) {
        throw ECalcError(QString::fromUtf8(e.what()));
    }
    for (const Side side : {Side::Annulus, Side::Inner}) {
        SideCorrection& sc = c[side == Side::Annulus ? 0 : 1];
        if (!sc.on) continue;
        const double wall = side == Side::Annulus ? out.annulusWall : out.innerWall;
        // The factor at the wall found, which also leaves the failure there, if any.
        const double factor = sc(p, wall);
        kernel::FlowInfo& flow = p.s.flow(side);
        flow.h *= factor;
        Write(p, model::FieldsOf(side).film, flow.h);
        NoteCorrection(p, side, sc, wall, factor);
    }
    return StepOutcome::Continue;
}

int ZoneCount(const Pass& p) {
    if (!p.d.Enabled(F::NzD) || !p.d.Filled(F::NzD)) return 1;
    // The session refuses any other number before it calculates; here it counts as none.
    const double n = p.d.SI(F::NzD);
    if (!p.d.HasValue(F::NzD) || !(n >= 1 && n <= kMaxZones && n == std::floor(n))) return 1;
    return ShapeOf(p.d) == kernel::Shape::Kettle ? 1 : static_cast<int>(n);
}

namespace {

// What the zones' films of one side read, taken once for all zones: a condensing side keeps
// the case's film; a linked single-phase side takes the record's properties at each zone's
// temperature, a typed one the side's.
struct ZoneSide {
    Side side = Side::Annulus;
    bool condensing = false;
    double film = 0;
    bool corrected = false;
    SideCorrection correction; // its record, pressure and whether a gas
    LocalFluid typed;
    LocalFilmIn in;
};

ZoneSide ZoneSideOf(Pass& p, Side side) {
    const model::SideFields& f = model::FieldsOf(side);
    ZoneSide z;
    z.side = side;
    z.condensing = p.d.phase(side) != model::Phase::SinglePhase;
    if (z.condensing) {
        z.film = V(p, f.film);
        return z;
    }
    z.typed = {V(p, f.heatCapacity), V(p, f.density), V(p, f.viscosity), V(p, f.conductivity)};
    z.corrected = Corrected(p, side);
    if (z.corrected) {
        z.correction.no = LinkedNo(p.d, side);
        z.correction.pressure = OperatingPressure(p, side);
        z.correction.gas = IsGasSide(p, side);
    }
    z.in = LocalFilmInOf(p, side);
    return z;
}

// A zone's film of one side at its mean bulk temperature t, with the wall correction it takes.
double ZoneFilm(Pass& p, ZoneSide& z, double t, std::optional<SideCorrection>& correction) {
    if (z.condensing) return z.film;
    LocalFluid fluid = z.typed;
    if (z.corrected) {
        SideCorrection c = z.correction;
        const model::FluidState s = p.fluids->Evaluate(c.no, t, c.pressure, false);
        if (!s.error.empty())
            throw ECalcError(QStringLiteral("%1分段物性（%2 ℃）：%3")
                                 .arg(SideName(z.side), FormatDisplay(t, 5), Q(s.error)));
        fluid.cp = s.cp.value_or(fluid.cp);
        fluid.density = s.density.value_or(fluid.density);
        fluid.viscosity = s.viscosity.value_or(fluid.viscosity);
        fluid.conductivity = s.conductivity.value_or(fluid.conductivity);
        c.on = true;
        c.t = t;
        c.viscosity = fluid.viscosity;
        correction = std::move(c);
    }
    return LocalFilm(z.in, fluid);
}

double LogMean(double a, double b) {
    if (std::fabs(a - b) <= 1e-9 * std::max(std::fabs(a), std::fabs(b))) return (a + b) / 2;
    return (a - b) / std::log(a / b);
}

} // namespace

namespace {

// A linked condensing side that enters superheated or leaves subcooled: its desuperheating,
// condensing and subcooling zones, each with its own length. The desuperheating zone condenses
// against the saturation temperature with the condensing film where the wall lies below it
// (as cooling water keeps it), and cools the vapour with its own single-phase film against its
// own temperatures where the wall lies above (a dry wall); the subcooling zone takes the
// condensate's single-phase film at its own mean temperature. The other side's temperatures
// follow the duty.
// The zones cross: the other side is hotter than the condensing stream somewhere inside.
void NoteCross(Pass& p, Side side) {
    const QString why =
        QStringLiteral("%1过热/冷凝/过冷分段中出现温度交叉，按集总结果计算").arg(SideName(side));
    if (!p.s.warnings.contains(why)) p.s.warnings << why;
}

} // namespace

std::optional<Zoning> MarchCondensing(Pass& p, Side side, const Condensation& c,
                                      const CondensingEnds& e, bool& crossed) {
    crossed = false;
    const Side otherSide = model::OtherSide(side);
    const model::SideFields& f = model::FieldsOf(side);
    const double q = e.q;
    const double total = e.parts[0] + e.parts[1] + e.parts[2];
    if (!(total > 0) || !(q > 0)) return std::nullopt;
    const double t1 = e.t1, t2 = e.t2;
    const bool counter = p.d.Choice(model::Control::FlowType) != 1;
    // The other side's temperature where the condensing stream has given up the share x of its
    // heat: the other stream meets it from its outlet when counter-current.
    const double oIn = e.oIn, oOut = e.oOut;
    const auto otherT = [&](double x) {
        return counter ? oOut + (oIn - oOut) * x : oIn + (oOut - oIn) * x;
    };
    const kernel::OverallIn overall = OverallInOf(p);
    ZoneSide other = ZoneSideOf(p, otherSide);
    Zoning z;
    double from = 0;
    try {
        for (int part = 1; part <= 3; ++part) {
            const double heat = e.parts[static_cast<std::size_t>(part - 1)];
            if (!(heat > 0)) continue;
            Zone zone;
            zone.part = part;
            zone.from = from;
            zone.to = from + heat / total;
            from = zone.to;
            zone.duty = q * heat / total;
            // The condensing stream at both ends of its zone: against the saturation
            // temperature, the condensate from there to its outlet.
            double c0 = c.saturation;
            const double c1 = part == 3 ? t2 : c.saturation;
            const double o0 = otherT(zone.from), o1 = otherT(zone.to);
            const double streamT = part == 1 ? (t1 + c.saturation) / 2 : (c0 + c1) / 2;
            const double otherMean = (o0 + o1) / 2;
            const bool annulus = side == Side::Annulus;
            std::optional<SideCorrection> correction;
            const double otherFilm = ZoneFilm(p, other, otherMean, correction);
            double film = V(p, f.film);
            // Desuperheating: where the wall the vapour's own film leaves stays above the
            // saturation temperature nothing condenses, and the vapour cools as a gas against
            // its own temperatures.
            if (part == 1 && c.vapourDensity > 0 && c.vapourViscosity > 0 &&
                c.vapourConductivity > 0) {
                const double hv = LocalFilm(
                    p, side,
                    {c.vapourCp, c.vapourDensity, c.vapourViscosity, c.vapourConductivity});
                kernel::OverallIn dryIn = overall;
                (annulus ? dryIn.annulusFilm : dryIn.innerFilm) = hv;
                (annulus ? dryIn.innerFilm : dryIn.annulusFilm) = otherFilm;
                const double resistance =
                    annulus ? 1 / hv : overall.innerOuter / (overall.innerInner * hv);
                const double wallT = streamT - kernel::OverallCoefficient(dryIn) *
                                                   (streamT - otherMean) * resistance;
                if (wallT > c.saturation) {
                    zone.dry = true;
                    film = hv;
                    c0 = t1;
                }
            }
            const double d0 = c0 - o0, d1 = c1 - o1;
            if (!(d0 * d1 > 0)) {
                crossed = true;
                return std::nullopt;
            }
            zone.dtm = LogMean(std::fabs(d0), std::fabs(d1));
            if (part == 3) {
                const model::FluidState l = p.fluids->Evaluate(LinkedNo(p.d, side), (c0 + c1) / 2,
                                                               OperatingPressure(p, side), false);
                if (!l.error.empty() || !l.cp || !l.density || !l.viscosity || !l.conductivity)
                    throw ECalcError(
                        QStringLiteral("%1过冷段物性：%2").arg(SideName(side), Q(l.error)));
                film = LocalFilm(p, side, {*l.cp, *l.density, *l.viscosity, *l.conductivity});
            }
            kernel::FilmWallIn wall;
            wall.annulus = {annulus ? streamT : otherMean, annulus ? film : otherFilm, {}};
            wall.inner = {annulus ? otherMean : streamT, annulus ? otherFilm : film, {}};
            zone.annulusT = wall.annulus.t;
            zone.innerT = wall.inner.t;
            zone.annulusFilm = wall.annulus.h;
            zone.innerFilm = wall.inner.h;
            if (correction) {
                wall.rs = overall.rs;
                wall.rt = overall.rt;
                wall.innerOuter = overall.innerOuter;
                wall.innerInner = overall.innerInner;
                wall.wallConductivity = overall.wallConductivity;
                kernel::WallFilm& corrected = annulus ? wall.inner : wall.annulus;
                corrected.factor = [&p, &correction](double x) { return (*correction)(p, x); };
                const kernel::FilmWallOut out = kernel::FilmWallTemperatures(wall);
                (annulus ? zone.innerFilm : zone.annulusFilm) *=
                    annulus ? out.innerFactor : out.annulusFactor;
            }
            kernel::OverallIn local = overall;
            local.annulusFilm = zone.annulusFilm;
            local.innerFilm = zone.innerFilm;
            zone.k = kernel::OverallCoefficient(local);
            zone.area = zone.duty / (zone.k * zone.dtm);
            z.area += zone.area;
            z.zones.push_back(zone);
        }
    } catch (const kernel::KernelError& e) {
        throw ECalcError(QStringLiteral("分段计算：%1").arg(QString::fromUtf8(e.what())));
    }
    z.n = static_cast<int>(z.zones.size());
    return z;
}

namespace {

// The share of the condensable vapour that condenses: all of it, unless a simulation found
// less.
double CondensedShare(const Pass& p) {
    if (p.d.mode() == model::Mode::Simulation && p.s.simulation && p.s.zonedSimulation)
        return p.s.simulation->condensedShare;
    return 1.0;
}

std::optional<Zoning> CondensingZones(Pass& p, double k, Side side, const Condensation& c) {
    const model::SideFields& f = model::FieldsOf(side);
    const model::SideFields& o = model::FieldsOf(model::OtherSide(side));
    if (!Have(p, {F::QaD, F::AdtD, f.flow, f.latentHeat, f.inlet, f.outlet, o.inlet, o.outlet,
                  f.film, F::RsD, F::RtD, F::dioD, F::diiD}))
        return std::nullopt;
    const double q = V(p, F::QaD), dtm = V(p, F::AdtD);
    if (!(q > 0) || !(dtm > 0)) return std::nullopt;
    const double share = side == Side::Annulus ? p.d.memory.annulusShare : p.d.memory.innerShare;
    const double w = V(p, f.flow);
    CondensingEnds e;
    e.q = q;
    e.parts = {w * c.superheat, w * V(p, f.latentHeat) * (1 - share) * CondensedShare(p),
               w * c.subcool};
    e.t1 = std::max(V(p, f.inlet), c.saturation);
    e.t2 = std::min(V(p, f.outlet), c.saturation);
    e.oIn = V(p, o.inlet);
    e.oOut = V(p, o.outlet);
    bool crossed = false;
    std::optional<Zoning> z = MarchCondensing(p, side, c, e, crossed);
    if (crossed) NoteCross(p, side);
    if (!z) return std::nullopt;
    z->lumpedK = k;
    z->lumpedArea = q / (k * dtm);
    z->k = q / (z->area * dtm);
    return z;
}

} // namespace

std::optional<Zoning> Zones(Pass& p, double k) {
    for (const Side side : {Side::Annulus, Side::Inner})
        if (const std::optional<Condensation>& c = p.s.condensation(side))
            if (ShapeOf(p.d) != kernel::Shape::Kettle) return CondensingZones(p, k, side, *c);
    const int n = ZoneCount(p);
    if (n <= 1) return std::nullopt;
    if (!Have(p, {F::QaD, F::AdtD, F::Tr1D, F::Tr2D, F::Tt1D, F::Tt2D, F::RsD, F::RtD, F::dioD,
                  F::diiD}))
        return std::nullopt;
    const double q = V(p, F::QaD), dtm = V(p, F::AdtD);
    if (!(q > 0) || !(dtm > 0)) return std::nullopt;
    const double tr1 = V(p, F::Tr1D), tr2 = V(p, F::Tr2D), tt1 = V(p, F::Tt1D), tt2 = V(p, F::Tt2D);
    const bool counter = p.d.Choice(model::Control::FlowType) != 1;
    // The temperatures at the fraction s of the duty from the annulus inlet: each side's follows
    // its duty (the inner side's from its outlet when counter-current).
    const auto annulusT = [&](double s) { return tr1 + (tr2 - tr1) * s; };
    const auto innerT = [&](double s) {
        return counter ? tt2 + (tt1 - tt2) * s : tt1 + (tt2 - tt1) * s;
    };
    // A side split into parallel streams: the zones' local differences are those of one
    // counter- or co-current run scaled to the arrangement's mean difference, so that zones of
    // constant properties give the lumped area.
    double arrangement = 1;
    if (StreamsOf(p, Side::Annulus) > 1 || StreamsOf(p, Side::Inner) > 1) {
        const double a = std::fabs(tr1 - (counter ? tt2 : tt1)),
                     b = std::fabs(tr2 - (counter ? tt1 : tt2));
        if (const double pure = LogMean(a, b); pure > 0 && std::isfinite(pure))
            arrangement = dtm / pure;
    }
    const kernel::OverallIn overall = OverallInOf(p);
    ZoneSide annulus = ZoneSideOf(p, Side::Annulus), inner = ZoneSideOf(p, Side::Inner);
    Zoning z;
    z.n = n;
    z.lumpedK = k;
    z.lumpedArea = q / (k * dtm);
    z.zones.reserve(static_cast<std::size_t>(n));
    // Each zone's wall temperatures are solved from the share of the difference across the
    // annulus film the zone before found.
    double share = 0;
    try {
        for (int i = 0; i < n; ++i) {
            Zone zone;
            zone.from = double(i) / n;
            zone.to = double(i + 1) / n;
            const double d0 = annulusT(zone.from) - innerT(zone.from);
            const double d1 = annulusT(zone.to) - innerT(zone.to);
            if (!(d0 * d1 > 0)) return std::nullopt; // a temperature cross: the lumped step says so
            zone.dtm = LogMean(std::fabs(d0), std::fabs(d1)) * arrangement;
            zone.annulusT = (annulusT(zone.from) + annulusT(zone.to)) / 2;
            zone.innerT = (innerT(zone.from) + innerT(zone.to)) / 2;
            std::optional<SideCorrection> rc, tc;
            kernel::FilmWallIn wall;
            wall.annulus.t = zone.annulusT;
            wall.inner.t = zone.innerT;
            wall.annulus.h = ZoneFilm(p, annulus, zone.annulusT, rc);
            wall.inner.h = ZoneFilm(p, inner, zone.innerT, tc);
            zone.annulusFilm = wall.annulus.h;
            zone.innerFilm = wall.inner.h;
            if (rc || tc) {
                wall.rs = overall.rs;
                wall.rt = overall.rt;
                wall.innerOuter = overall.innerOuter;
                wall.innerInner = overall.innerInner;
                wall.wallConductivity = overall.wallConductivity;
                if (rc) wall.annulus.factor = [&p, &rc](double w) { return (*rc)(p, w); };
                if (tc) wall.inner.factor = [&p, &tc](double w) { return (*tc)(p, w); };
                wall.startShare = share;
                const kernel::FilmWallOut out = kernel::FilmWallTemperatures(wall);
                share = (zone.annulusT - out.annulusWall) / (zone.annulusT - zone.innerT);
                zone.annulusFilm *= out.annulusFactor;
                zone.innerFilm *= out.innerFactor;
            }
            kernel::OverallIn local = overall;
            local.annulusFilm = zone.annulusFilm;
            local.innerFilm = zone.innerFilm;
            zone.k = kernel::OverallCoefficient(local);
            zone.duty = q / n;
            zone.area = zone.duty / (zone.k * zone.dtm);
            z.area += zone.area;
            z.zones.push_back(zone);
        }
    } catch (const kernel::KernelError& e) {
        throw ECalcError(QStringLiteral("分段计算：%1").arg(QString::fromUtf8(e.what())));
    }
    z.k = q / (z.area * dtm);
    return z;
}

StepOutcome StepLinkedFluids(Pass& p) {
    for (const Side side : {Side::Annulus, Side::Inner}) {
        p.s.linkNotes(side).clear();
        p.s.condensation(side).reset();
        LinkSide(p, side);
    }
    return StepOutcome::Continue;
}

} // namespace tubalon::engine
