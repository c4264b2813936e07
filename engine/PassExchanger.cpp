// Steps 1 to 6 and 10 to 13: pipes, film coefficients, wall, sizing, heat loss, pressure drop.
// Each step tests its inputs, reads the fields in SI, calls its kernel and writes the results.
#include "engine/AutoPipe.h"
#include "engine/PassSteps.h"
#include "kernels/Film.h"
#include "kernels/KernelCheck.h"
#include "kernels/Kettle.h"
#include "kernels/PressureDrop.h"
#include "kernels/Sizing.h"
#include "kernels/Wall.h"

#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "core/PipeSeries.h"
#include "model/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <utility>

namespace tubalon::engine {

using model::Control;
using model::Side;
using F = Field;

using kernel::Shape;

Shape ShapeOf(const CaseData& d) {
    switch (d.Choice(Control::ShapeD)) {
    case 1:
        return Shape::Helical;
    case 2:
        return Shape::Kettle;
    default:
        return Shape::Straight;
    }
}

double ConductivityOf(const CaseData& d, Control list) {
    const model::Material& m = d.material(list);
    if (std::isfinite(m.conductivity)) return m.conductivity;
    const QString item = QString::fromStdString(m.name);
    const qsizetype bar = item.indexOf(QChar('|'));
    return StrToFloat(bar < 0 ? item : item.mid(bar + 1));
}

int StreamsOf(const Pass& p, Side side) {
    const Field f = model::FieldsOf(side).parallelStreams;
    if (ShapeOf(p.d) != Shape::Straight || !p.d.Filled(f)) return 1;
    const double n = V(p, f);
    if (!(n >= 1 && n <= 100) || n != std::floor(n))
        throw ECalcError(
            QStringLiteral("“%1”（%2）必须是 1～100 的整数，而不是“%3”")
                .arg(FieldCaption(p.d, f),
                     side == Side::Annulus ? QStringLiteral("外管") : QStringLiteral("内管"),
                     QString::fromStdString(std::string(p.d.Text(f)))));
    return static_cast<int>(n);
}

namespace {

// A count field of the straight double pipe: `empty` when empty or another shape; a value that
// is not a whole number from `low` to `high` raises ECalcError naming the field.
int CountOf(const CaseData& d, Field f, int empty, int low, int high) {
    if (ShapeOf(d) != Shape::Straight || !d.Filled(f)) return empty;
    const double n = d.HasValue(f) ? d.SI(f) : std::nan("");
    if (!(n >= low && n <= high) || n != std::floor(n))
        throw ECalcError(QStringLiteral("“%1”必须是 %2～%3 的整数，而不是“%4”")
                             .arg(FieldCaption(d, f))
                             .arg(low)
                             .arg(high)
                             .arg(QString::fromStdString(std::string(d.Text(f)))));
    return static_cast<int>(n);
}

} // namespace

int TubesOf(const CaseData& d) {
    return CountOf(d, F::NtubD, 1, 1, 100);
}

int FinsOf(const CaseData& d) {
    return CountOf(d, F::NfinD, 0, 0, 200);
}

std::optional<kernel::FinnedAnnulus> FinnedAnnulusOf(const Pass& p) {
    const int tubes = TubesOf(p.d), fins = FinsOf(p.d);
    if (tubes == 1 && fins == 0) return std::nullopt;
    kernel::FinnedAnnulusIn in;
    in.outerInner = V(p, F::doiD);
    in.innerOuter = V(p, F::dioD);
    in.innerInner = V(p, F::diiD);
    in.tubes = tubes;
    in.fins = fins;
    if (fins > 0) {
        if (!AllFilled(p, {F::HfinD, F::TfinD}))
            throw ECalcError(
                QStringLiteral("有翅片（翅片数 %1）时须填写“翅片高度”和“翅片厚度”").arg(fins));
        in.height = V(p, F::HfinD);
        in.thickness = V(p, F::TfinD);
    }
    return kernel::FinnedAnnulusGeometry(in);
}

std::optional<kernel::FinnedSurface> FinnedSurfaceOf(const Pass& p) {
    if (FinsOf(p.d) == 0) return std::nullopt;
    const std::optional<kernel::FinnedAnnulus> g = FinnedAnnulusOf(p);
    if (!g) return std::nullopt;
    return kernel::FinnedSurface{*g, V(p, F::HfinD), V(p, F::TfinD),
                                 ConductivityOf(p.d, Control::FinmD)};
}

namespace {

bool Filled(const Pass& p, Field f) {
    return p.d.Filled(f);
}

// The margin picked in CsminD as a fraction.
double RequiredMargin(const CaseData& d) {
    if (const std::optional<double> m = d.requiredMargin()) return *m;
    throw EConvertError(QString());
}

// A value written into a field as an input would hold it: text only.
void SetInput(Pass& p, Field f, double v) {
    if (p.d.SetValue(f, v) == model::WriteOutcome::NotFinite)
        throw ECalcError(QStringLiteral("“%1”无法计算：结果不是有限数值，请检查输入数据！")
                             .arg(FieldCaption(p.d, f)));
}

} // namespace

kernel::Coil CoilOf(const Pass& p) {
    kernel::Coil coil;
    if (ShapeOf(p.d) == Shape::Helical && AllFilled(p, {F::SlD, F::DspD})) {
        coil.on = true;
        coil.diameter = V(p, F::SlD);
        coil.pitch = V(p, F::DspD);
        if (Filled(p, F::dioD)) coil.pipeOuter = V(p, F::dioD);
    }
    return coil;
}

namespace {

// "传热计算方法": empty or 0 picks the correlations by regime, 1 keeps the original formulas.
// Empty or blanks only (a setting left at its default).
bool BlankSetting(const QString& s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() <= ' '; });
}

kernel::FilmMethod MethodOf(const Pass& p) {
    if (BlankSetting(p.settings.filmMethod)) return kernel::FilmMethod::Regimes;
    const double v = SettingNumber(p, &PassSettings::filmMethod);
    if (v == 0) return kernel::FilmMethod::Regimes;
    if (v == 1) return kernel::FilmMethod::Original;
    throw ECalcError(QStringLiteral("系统设置中的“传热计算方法”必须为 0 或 1，而不是“%1”")
                         .arg(TrimText(p.settings.filmMethod)));
}

// "按整发夹设计": empty or 1 designs whole hairpins, 0 rounds the passes to a tenth.
bool WholeHairpins(const Pass& p) {
    if (BlankSetting(p.settings.wholeHairpins)) return true;
    const double v = SettingNumber(p, &PassSettings::wholeHairpins);
    if (v == 0 || v == 1) return v == 1;
    throw ECalcError(QStringLiteral("系统设置中的“按整发夹设计”必须为 0 或 1，而不是“%1”")
                         .arg(TrimText(p.settings.wholeHairpins)));
}

// LaD of the previous pass for the developing laminar flow; 0 when it is empty.
double LengthOf(const Pass& p) {
    return Filled(p, F::LaD) ? V(p, F::LaD) : 0.0;
}

// Adds the usual-velocity warning of a side (not for the kettle, whose inside and jacket are
// no pipe flows). A single-phase side is a gas below the gas/liquid boundary density.
void CheckVelocity(const Pass& p, kernel::FlowInfo& flow, double u, bool gas) {
    if (ShapeOf(p.d) == Shape::Kettle) return;
    if (const std::string w = kernel::VelocityWarning(u, gas); !w.empty())
        flow.warnings.push_back(w);
}

bool IsGas(const Pass& p, double density) {
    double boundary = 100;
    try {
        boundary = SettingNumber(p, &PassSettings::boundaryDensity);
    } catch (const EConvertError&) {
        // the pipe choice reports a bad value
    }
    return density < boundary;
}

// The density of a side's flow for the pipe choice: the liquid's, or the vapour's where the
// side condenses; empty, the lack noted, while that is missing.
std::optional<double> PipeDensity(Pass& p, Side side) {
    const model::SideFields& f = model::FieldsOf(side);
    if (p.d.Choice(f.phase) == 0) return V(p, f.density);
    if (!Need(p, {f.vapourDensity})) return std::nullopt;
    return V(p, f.vapourDensity);
}

// The fluid fields a single-phase film needs, with the side's geometry after its conductivity.
bool NeedFluid(Pass& p, Side side, std::initializer_list<Field> geometry) {
    const model::SideFields& f = model::FieldsOf(side);
    return Need(p, {f.conductivity}) && Need(p, geometry) &&
           Need(p, {f.flow, f.viscosity, f.heatCapacity, f.density});
}

// What a single-phase film reads of its side's fluid, and the conditions of the case.
void ReadFluid(const Pass& p, Side side, kernel::SinglePhaseFluid& in) {
    const model::SideFields& f = model::FieldsOf(side);
    // One of the side's parallel streams, along its own share of the length.
    const int streams = StreamsOf(p, side);
    in.w = V(p, f.flow) / streams;
    // The inner side's stream shared by the pipes in the shell.
    if (side == Side::Inner) in.w /= TubesOf(p.d);
    in.cp = V(p, f.heatCapacity);
    in.density = V(p, f.density);
    in.viscosity = V(p, f.viscosity);
    in.conductivity = V(p, f.conductivity);
    in.hotFluid = p.d.role(side) == model::FluidRole::Hot;
    in.coil = CoilOf(p);
    in.method = MethodOf(p);
    in.length = LengthOf(p) / streams;
    // The turbulent entrance term takes the pass length until the first pass has found LaD.
    if (Filled(p, F::SlD)) in.passLength = V(p, F::SlD);
    in.shape = ShapeOf(p.d);
}

// The equivalent diameters of a double pipe's side (not the kettle's): the hydraulic diameter of
// the annulus or the inner pipe's bore for the friction factor, and for the film too unless a
// condensate film on the inner pipe's outside, whose length is its outer diameter.
void NoteDiameters(const Pass& p, Side side, kernel::FlowInfo& flow) {
    if (ShapeOf(p.d) == Shape::Kettle) return;
    if (side == Side::Annulus) {
        if (!AllFilled(p, {F::doiD, F::dioD})) return;
        if (AllFilled(p, {F::diiD})) {
            if (const std::optional<kernel::FinnedAnnulus> g = FinnedAnnulusOf(p)) {
                flow.deHeat = g->deHeat;
                flow.deFriction = g->deFriction;
                return;
            }
        }
        flow.deFriction = V(p, F::doiD) - V(p, F::dioD);
        flow.deHeat = p.d.Choice(Control::PhrD) == 1 ? V(p, F::dioD) : flow.deFriction;
    } else {
        if (!AllFilled(p, {F::diiD})) return;
        flow.deFriction = flow.deHeat = V(p, F::diiD);
    }
}

// What the property library said of a linked side goes with its film information.
void AddLinkNotes(Pass& p, Side side) {
    for (const std::string& note : p.s.linkNotes(side))
        p.s.flow(side).warnings.push_back(note);
}

// A side's film coefficient and velocity, and what the film rests on.
void WriteFilm(Pass& p, Side side, kernel::FilmResult&& r) {
    p.s.flow(side) = std::move(r.flow);
    NoteDiameters(p, side, p.s.flow(side));
    AddLinkNotes(p, side);
    Write(p, model::FieldsOf(side).film, r.h);
    Write(p, model::FieldsOf(side).velocity, r.u);
}

// The vapour velocity of a condensing side from its liquid velocity, when both densities are
// known.
void WriteVapourVelocity(Pass& p, Side side) {
    const model::SideFields& f = model::FieldsOf(side);
    if (!Have(p, {f.velocity, f.density, f.vapourDensity})) return;
    const double uv =
        kernel::VapourVelocity(V(p, f.velocity), V(p, f.density), V(p, f.vapourDensity));
    CheckVelocity(p, p.s.flow(side), uv, true);
    Write(p, f.vapourVelocity, uv);
}

// The flow, fluid and pipe run of a side's pressure drop: the liquid, or the vapour where the
// side condenses. False while the vapour's density or viscosity is empty (noted as lacking
// when needed).
bool ReadDropFlow(Pass& p, Side side, bool needed, kernel::PipeFlowIn& in) {
    const model::SideFields& f = model::FieldsOf(side);
    Field density = f.density, viscosity = f.viscosity;
    if (p.d.Choice(f.phase) == 1) {
        density = f.vapourDensity;
        viscosity = f.vapourViscosity;
        if (!(needed ? Need(p, {density, viscosity}) : Have(p, {density, viscosity}))) return false;
    }
    in.density = V(p, density);
    in.viscosity = V(p, viscosity);
    // One of the side's parallel streams, through its share of the passes.
    const int streams = StreamsOf(p, side);
    in.w = V(p, f.flow) / streams;
    if (side == Side::Inner) in.w /= TubesOf(p.d);
    in.roughness = V(p, f.roughness);
    in.passes = V(p, F::mD) / streams;
    in.length = V(p, F::SlD);
    in.shape = ShapeOf(p.d);
    in.pitchFilled = Filled(p, F::DspD);
    if (in.pitchFilled) in.pitch = V(p, F::DspD);
    in.method = MethodOf(p);
    return true;
}

} // namespace

StepOutcome StepAutoPipes(Pass& p) {
    // The kettle's height is its input and the result of step 11 alike: it stands each pass.
    if (ShapeOf(p.d) == Shape::Kettle && Filled(p, F::SlD)) Confirm(p, F::SlD);
    if (!p.d.autoPipes() || !Need(p, {F::WtD, F::DentD, F::WrD, F::DenrD}))
        return StepOutcome::Continue;
    kernel::AutoPipeIn in;
    in.innerFlow = V(p, F::WtD);
    const std::optional<double> innerDensity = PipeDensity(p, Side::Inner);
    if (!innerDensity) return StepOutcome::EndCall;
    in.innerDensity = *innerDensity;
    in.annulusFlow = V(p, F::WrD);
    const std::optional<double> annulusDensity = PipeDensity(p, Side::Annulus);
    if (!annulusDensity) return StepOutcome::EndCall;
    in.annulusDensity = *annulusDensity;
    in.boundaryDensity = SettingNumber(p, &PassSettings::boundaryDensity);
    in.annulusGas = SettingNumber(p, &PassSettings::annulusGasVelocity);
    in.annulusLiquid = SettingNumber(p, &PassSettings::annulusLiquidVelocity);
    in.innerGas = SettingNumber(p, &PassSettings::innerGasVelocity);
    in.innerLiquid = SettingNumber(p, &PassSettings::innerLiquidVelocity);
    if (ShapeOf(p.d) == Shape::Kettle) {
        in.kettle = true;
        if (!p.d.Filled(F::TimeD))
            p.d.SetText(F::TimeD, p.settings.kettleSpaceTime.toUtf8().toStdString());
        const bool height = Filled(p, F::SlD);
        in.kettleVelocity =
            kernel::KettleVelocity(height, height ? V(p, F::SlD) : 0, V(p, F::TimeD));
    }
    const kernel::PipeChoice pipes = kernel::ChoosePipes(in, p.pipes);
    p.s.pipesChosen = true;
    if (Filled(p, F::diiD) && V(p, F::diiD) > pipes.innerInner) ++p.s.k;
    if (p.s.k >= 4) {
        // The pipes an earlier pass of this call chose stay.
        for (Field d : {F::diiD, F::dioD, F::doiD, F::dooD})
            Confirm(p, d);
        return StepOutcome::Continue;
    }
    Write(p, F::diiD, pipes.innerInner);
    Write(p, F::dioD, pipes.innerOuter);
    Write(p, F::doiD, pipes.outerInner);
    return Write(p, F::dooD, pipes.outerOuter) ? StepOutcome::Restart : StepOutcome::Continue;
}

StepOutcome StepAnnulusSinglePhase(Pass& p) {
    if (p.d.Choice(Control::PhrD) != 0 || !NeedFluid(p, Side::Annulus, {F::doiD, F::dioD}))
        return StepOutcome::Continue;
    kernel::AnnulusSinglePhaseIn in;
    ReadFluid(p, Side::Annulus, in);
    in.outerInner = V(p, F::doiD);
    in.innerOuter = V(p, F::dioD);
    std::optional<kernel::FinnedAnnulus> finned;
    if (TubesOf(p.d) > 1 || FinsOf(p.d) > 0) {
        if (!Need(p, {F::diiD})) return StepOutcome::Continue;
        finned = FinnedAnnulusOf(p);
    }
    kernel::FilmResult r =
        finned ? kernel::FinnedAnnulusSinglePhase(in, *finned) : kernel::AnnulusSinglePhase(in);
    CheckVelocity(p, r.flow, r.u, IsGas(p, in.density));
    WriteFilm(p, Side::Annulus, std::move(r));
    return StepOutcome::Continue;
}

LocalFilmIn LocalFilmInOf(const Pass& p, Side side) {
    LocalFilmIn in;
    in.side = side;
    if (side == Side::Annulus) {
        ReadFluid(p, side, in.annulus);
        in.annulus.outerInner = V(p, F::doiD);
        in.annulus.innerOuter = V(p, F::dioD);
        in.finned = FinnedAnnulusOf(p);
    } else {
        ReadFluid(p, side, in.inner);
        in.inner.innerInner = V(p, F::diiD);
    }
    return in;
}

double LocalFilm(LocalFilmIn& in, const LocalFluid& fluid) {
    kernel::SinglePhaseFluid& f =
        in.side == Side::Annulus ? static_cast<kernel::SinglePhaseFluid&>(in.annulus) : in.inner;
    f.cp = fluid.cp;
    f.density = fluid.density;
    f.viscosity = fluid.viscosity;
    f.conductivity = fluid.conductivity;
    if (in.side == Side::Inner) return kernel::InnerSinglePhase(in.inner).h;
    return in.finned ? kernel::FinnedAnnulusSinglePhase(in.annulus, *in.finned).h
                     : kernel::AnnulusSinglePhase(in.annulus).h;
}

double LocalFilm(const Pass& p, Side side, const LocalFluid& fluid) {
    LocalFilmIn in = LocalFilmInOf(p, side);
    return LocalFilm(in, fluid);
}

StepOutcome StepAnnulusCondensing(Pass& p) {
    // The inner film comes from steps 4 and 5 of the previous pass. A simulation starts from
    // the inlets: the steam keeps its temperature, the inner outlet is the last one solved.
    const bool simulation = p.d.mode() == model::Mode::Simulation;
    if (p.d.Choice(Control::PhrD) == 1 && (FinsOf(p.d) > 0 || TubesOf(p.d) > 1))
        throw ECalcError(
            QStringLiteral("环道蒸气冷凝只按一根光管计算：有翅片或多根内管时，外管须为单相流体"));
    if (p.d.Choice(Control::PhrD) != 1 ||
        !Need(p, {F::DenrD, F::LdrD, F::doiD, F::dioD, F::diiD, F::MrD, F::DHrD, F::Tr1D, F::Tt1D,
                  F::RsD, F::WrD, F::SlD}) ||
        (!simulation && !Need(p, {F::Tr2D, F::Tt2D})) || !Filled(p, F::ktD))
        return StepOutcome::Continue;
    // An empty inner fouling resistance takes a usual clean-service figure.
    if (!p.d.Filled(F::RtD))
        Write(p, F::RtD, 0.0002);
    else if (p.d.ProvenanceOf(F::RtD) == model::Provenance::Computed)
        Confirm(p, F::RtD);
    kernel::AnnulusCondensingIn in;
    in.w = V(p, F::WrD) / StreamsOf(p, Side::Annulus);
    in.density = V(p, F::DenrD);
    in.viscosity = V(p, F::MrD);
    in.conductivity = V(p, F::LdrD);
    in.latentHeat = V(p, F::DHrD);
    in.outerInner = V(p, F::doiD);
    in.innerOuter = V(p, F::dioD);
    in.innerInner = V(p, F::diiD);
    in.tr1 = V(p, F::Tr1D);
    in.tt1 = V(p, F::Tt1D);
    in.tr2 = simulation ? in.tr1 : V(p, F::Tr2D);
    // Superheated in or subcooled out: the film condenses at the saturation temperature.
    if (const std::optional<Condensation>& c = p.s.annulusCondensation)
        in.tr1 = in.tr2 = c->saturation;
    in.tt2 = simulation && !p.d.HasValue(F::Tt2D) ? in.tt1 : V(p, F::Tt2D);
    in.rs = V(p, F::RsD);
    in.rt = V(p, F::RtD);
    in.innerFilm = V(p, F::ktD);
    in.wallConductivity = ConductivityOf(p.d, Control::TmD);
    in.length = V(p, F::SlD);
    in.nonCondensable = p.d.memory.annulusShare;
    in.shape = ShapeOf(p.d);
    in.kettleLying = p.d.Choice(Control::LayType) == 1;
    in.coil = CoilOf(p);
    if (Filled(p, F::CprD)) in.cp = V(p, F::CprD);
    const kernel::CondensingResult r = kernel::AnnulusCondensing(in);
    WriteFilm(p, Side::Annulus, {r.h, r.u, std::move(r.flow)});
    WriteVapourVelocity(p, Side::Annulus);
    return StepOutcome::Continue;
}

namespace {

// The kettle's agitated contents: the agitator's film at the jacketed wall. The through-flow
// velocity is still shown (and read by the pressure drop) when the flow is given.
StepOutcome AgitatedContents(Pass& p, kernel::Agitator type) {
    if (!Need(p, {F::LdtD, F::diiD, F::MtD, F::CptD, F::DentD, F::DmixtD, F::NmixtD}))
        return StepOutcome::Continue;
    kernel::AgitatedIn in;
    in.type = type;
    in.vesselDiameter = V(p, F::diiD);
    in.agitatorDiameter = V(p, F::DmixtD);
    in.speed = V(p, F::NmixtD);
    in.density = V(p, F::DentD);
    in.viscosity = V(p, F::MtD);
    in.conductivity = V(p, F::LdtD);
    in.heatCapacity = V(p, F::CptD);
    if (Have(p, {F::MtwD})) in.wallViscosity = V(p, F::MtwD);
    p.s.innerFlow = kernel::AgitatedFilm(in);
    AddLinkNotes(p, Side::Inner);
    Write(p, F::ktD, p.s.innerFlow.h);
    if (Have(p, {F::WtD})) {
        const double area = std::numbers::pi / 4 * in.vesselDiameter * in.vesselDiameter;
        Write(p, F::UtD, V(p, F::WtD) / (in.density * area));
    }
    return StepOutcome::Continue;
}

// Resistances between jacket and contents other than the contents' film, referred to the
// inner surface: jacket film (when known), fouling of both sides and the wall.
double OtherResistances(const Pass& p) {
    const double dO = V(p, F::dioD), dI = V(p, F::diiD);
    double outer = kernel::WallResistance(dO, dI, ConductivityOf(p.d, Control::TmD));
    if (Have(p, {F::krD}) && V(p, F::krD) > 0) outer += 1 / V(p, F::krD);
    if (Have(p, {F::RsD})) outer += V(p, F::RsD);
    return outer * dI / dO + (Have(p, {F::RtD}) ? V(p, F::RtD) : 0.0);
}

// Still contents: the larger of the through-flow film and natural convection at the jacketed
// wall (the expansion coefficient given), the other named beside the one used.
void StillContents(Pass& p, kernel::FilmResult& r) {
    if (!Have(p, {F::BetatD, F::SlD, F::dioD, F::Tr1D, F::Tr2D, F::Tt1D, F::Tt2D})) return;
    kernel::StillIn in;
    const bool lying = p.d.Choice(Control::LayType) == 1;
    // Lying, the wall's height is the vessel's diameter.
    in.height = lying ? V(p, F::diiD) : V(p, F::SlD);
    in.density = V(p, F::DentD);
    in.viscosity = V(p, F::MtD);
    in.conductivity = V(p, F::LdtD);
    in.heatCapacity = V(p, F::CptD);
    in.expansion = V(p, F::BetatD);
    const double jacket = (V(p, F::Tr1D) + V(p, F::Tr2D)) / 2;
    const double contents = (V(p, F::Tt1D) + V(p, F::Tt2D)) / 2;
    kernel::FlowInfo still = kernel::StillContentsFilm(in, jacket - contents, OtherResistances(p));
    if (lying) still.warnings.push_back("卧式釜的自然对流按高度等于釜内径的竖壁估算");
    char other[120];
    if (still.h > r.flow.h) {
        std::snprintf(other, sizeof other, "（穿流值 %.4g W/(m²·K) 较小）", r.flow.h);
        still.correlation = "无搅拌，取较大者：" + still.correlation + other;
        r.h = still.h;
        r.flow = std::move(still);
    } else {
        std::snprintf(other, sizeof other, "（自然对流值 %.4g W/(m²·K) 较小）", still.h);
        r.flow.correlation = "无搅拌，取较大者：" + r.flow.correlation + other;
    }
}

} // namespace

StepOutcome StepInnerSinglePhase(Pass& p) {
    if (p.d.Choice(Control::PhtD) != 0) return StepOutcome::Continue;
    const bool kettle = ShapeOf(p.d) == Shape::Kettle;
    if (kettle && p.d.Choice(Control::MixtD) > 0)
        return AgitatedContents(p, static_cast<kernel::Agitator>(p.d.Choice(Control::MixtD)));
    if (!NeedFluid(p, Side::Inner, {F::diiD})) return StepOutcome::Continue;
    kernel::InnerSinglePhaseIn in;
    ReadFluid(p, Side::Inner, in);
    in.innerInner = V(p, F::diiD);
    kernel::FilmResult r = kernel::InnerSinglePhase(in);
    CheckVelocity(p, r.flow, r.u, IsGas(p, in.density));
    if (kettle) StillContents(p, r);
    WriteFilm(p, Side::Inner, std::move(r));
    return StepOutcome::Continue;
}

StepOutcome StepInnerCondensing(Pass& p) {
    if (p.d.Choice(Control::PhtD) != 1) return StepOutcome::Continue;
    const kernel::FilmMethod method = MethodOf(p);
    if (method == kernel::FilmMethod::Regimes
            ? !Need(p, {F::diiD, F::WtD, F::DentD, F::CptD, F::MtD, F::LdtD, F::dtvD})
            : !Need(p, {F::diiD, F::WtD, F::DentD, F::Tt1D}))
        return StepOutcome::Continue;
    kernel::InnerCondensingIn in;
    in.method = method;
    in.w = V(p, F::WtD) / StreamsOf(p, Side::Inner) / TubesOf(p.d);
    in.density = V(p, F::DentD);
    in.innerInner = V(p, F::diiD);
    // The condensate's properties: all needed by Boyko–Kruzhilin, shown where known otherwise.
    if (Filled(p, F::CptD)) in.cp = V(p, F::CptD);
    if (Filled(p, F::MtD)) in.viscosity = V(p, F::MtD);
    if (Filled(p, F::LdtD)) in.conductivity = V(p, F::LdtD);
    if (Filled(p, F::dtvD)) in.vapourDensity = V(p, F::dtvD);
    if (method == kernel::FilmMethod::Original) {
        in.tt1 = V(p, F::Tt1D);
        in.haveDuty = AllFilled(p, {F::LaD, F::QtD});
        if (in.haveDuty) {
            in.length = V(p, F::LaD);
            in.duty = V(p, F::QtD);
        }
    }
    in.coil = CoilOf(p);
    WriteFilm(p, Side::Inner, kernel::InnerCondensing(in));
    WriteVapourVelocity(p, Side::Inner);
    return StepOutcome::Continue;
}

StepOutcome StepInsulation(Pass& p) {
    if (!Need(p, {F::dooD, F::krD, F::doiD, F::dioD, F::RsD, F::Tr1D, F::Tr2D, F::TaD}))
        return StepOutcome::Continue;
    kernel::InsulationIn in;
    in.outerOuter = V(p, F::dooD);
    in.annulusFilm = V(p, F::krD);
    in.outerInner = V(p, F::doiD);
    in.rs = V(p, F::RsD);
    in.shellConductivity = ConductivityOf(p.d, Control::SmD);
    in.thickness = V(p, F::BpD); // not part of the test: an empty thickness is an error
    in.insulationConductivity = ConductivityOf(p.d, Control::PmD);
    in.tr1 = V(p, F::Tr1D);
    in.tr2 = V(p, F::Tr2D);
    in.ta = V(p, F::TaD);
    in.original = MethodOf(p) == kernel::FilmMethod::Original;
    in.emissivity = model::SurfaceEmissivity(p.d.Choice(Control::EmsD));
    // A standing kettle's outer surface is a vertical wall of its height (the sizing's height
    // once it has one), else a horizontal cylinder.
    if (ShapeOf(p.d) == Shape::Kettle && p.d.placement() == model::Placement::Vertical &&
        Filled(p, F::SlD))
        in.height = V(p, F::SlD);
    const kernel::InsulationOut r = kernel::InsulationSurface(in);
    Write(p, F::TwD, r.tw);
    Write(p, F::KlD, r.kl);
    Write(p, F::TwaD, r.twa);
    return StepOutcome::Continue;
}

kernel::OverallIn OverallInOf(const Pass& p) {
    kernel::OverallIn in;
    in.annulusFilm = V(p, F::krD);
    in.rs = V(p, F::RsD);
    in.innerOuter = V(p, F::dioD);
    in.innerInner = V(p, F::diiD);
    in.wallConductivity = ConductivityOf(p.d, Control::TmD);
    in.innerFilm = V(p, F::ktD);
    in.rt = V(p, F::RtD);
    in.fins = FinnedSurfaceOf(p);
    return in;
}

// Relative change of the zones' coefficient ratio below which a simulation's outlets stand.
constexpr double kZoneRatioTolerance = 1e-9;

StepOutcome StepOverallCoefficient(Pass& p) {
    p.s.zoning.reset();
    p.s.zoneRatio = 1;
    if (!Need(p, {F::RsD, F::dioD, F::doiD, F::diiD, F::krD, F::ktD, F::RtD}))
        return StepOutcome::Continue;
    const kernel::OverallIn overall = OverallInOf(p);
    const double k = kernel::OverallCoefficient(overall);
    // The fins' efficiencies at the fouled film, and the finned outside area per bare area.
    if (overall.fins) {
        const kernel::FinnedFilm f =
            kernel::FinnedFilmOf(overall.annulusFilm, overall.rs, *overall.fins);
        const kernel::FinnedAnnulus& g = overall.fins->geometry;
        kernel::FlowInfo& flow = p.s.annulusFlow;
        flow.finEfficiency = f.efficiency;
        flow.weightedEfficiency = f.weightedEfficiency;
        flow.finnedAreaRatio =
            (g.finArea + g.bareArea) / (TubesOf(p.d) * std::numbers::pi * overall.innerOuter);
    }
    // Zoned, the results are the zones': the coefficient that gives their area.
    p.s.zoning = Zones(p, k);
    p.s.zoneRatio = p.s.zoning ? p.s.zoning->k / k : 1.0;
    Write(p, F::KaD, p.s.zoning ? p.s.zoning->k : k);
    // A simulation whose zones found another coefficient than its outlets were solved with
    // starts again, until outlets and zones agree.
    if (p.s.zoning && p.d.mode() == model::Mode::Simulation && p.s.simulation &&
        !p.s.zonedSimulation &&
        std::fabs(p.s.zoneRatio - p.s.zoneRatioSimulated) > kZoneRatioTolerance * p.s.zoneRatio)
        return StepOutcome::Restart;
    return StepOutcome::Continue;
}

StepOutcome StepSizing(Pass& p) {
    if (!Need(p, {F::QaD, F::KaD, F::AdtD, F::dioD, F::SlD})) return StepOutcome::Continue;
    kernel::SizingIn in;
    in.design = p.d.Choice(Control::CalTypeD) == 0;
    // A simulation sizes as a rating: the exchanger as built; the kettle is one pass of its
    // height.
    const bool simulation = p.d.mode() == model::Mode::Simulation;
    const bool oneKettle = simulation && ShapeOf(p.d) == Shape::Kettle;
    if (!in.design && !oneKettle && !Need(p, {F::mD})) return StepOutcome::EndCall;
    in.duty = V(p, F::QaD);
    in.overall = V(p, F::KaD);
    in.meanDiff = V(p, F::AdtD);
    in.margin = RequiredMargin(p.d);
    in.innerOuter = V(p, F::dioD);
    in.length = V(p, F::SlD);
    in.shape = ShapeOf(p.d);
    in.pitchFilled = Filled(p, F::DspD);
    if (in.pitchFilled) in.pitch = V(p, F::DspD);
    if (!in.design) in.passes = oneKettle ? 1.0 : V(p, F::mD);
    in.wholeHairpins = in.design && in.shape == Shape::Straight && WholeHairpins(p);
    in.groups = std::max(StreamsOf(p, Side::Annulus), StreamsOf(p, Side::Inner));
    in.tubes = TubesOf(p.d);
    kernel::SizingOut r = kernel::Size(in);
    p.s.builtLength = in.wholeHairpins ? std::optional<double>(r.la) : std::nullopt;
    // The duty of a simulation is what the built area gives: it has no margin.
    if (simulation) r.cs = 0;
    // A new length that earlier steps read starts the pass again, once the heat loss of step 12
    // has followed it too, so that length, coefficients and loss settle together (in rating
    // mode nothing else would restart the pass). The driver bounds the passes.
    if (in.shape == Shape::Kettle) {
        // The needed wall height becomes the kettle height, an ordinary input once it agrees.
        if (Write(p, F::SlD, r.la)) {
            p.s.lengthChanged = true;
        } else {
            const std::string before(p.d.Text(F::SlD));
            p.d.ClearResult(F::SlD);
            SetInput(p, F::SlD, r.la);
            if (p.d.Text(F::SlD) != before) p.s.earlierInputChanged = true;
        }
    }
    Write(p, F::CsD, r.cs);
    Write(p, F::AcD, r.ac);
    if (r.passes) Write(p, F::mD, *r.passes);
    if (r.hairpins) Write(p, F::NhpD, *r.hairpins);
    Write(p, F::ArD, r.ar);
    // Film coefficients that depend on the length (developing laminar flow, the original
    // steam formula in the tube) read the length of the previous pass.
    const bool lengthRead = p.s.annulusFlow.usesLength || p.s.innerFlow.usesLength;
    if (Write(p, F::LaD, r.la) && lengthRead) p.s.lengthChanged = true;
    return StepOutcome::Continue;
}

StepOutcome StepHeatLoss(Pass& p) {
    const bool lengthChanged = std::exchange(p.s.lengthChanged, false); // from step 11
    // A new length restarts the pass from the first step that reads it, unless a value of the
    // earlier steps changed too.
    const auto restartForLength = [&p] {
        if (!p.s.earlierInputChanged) p.s.restartFrom = FirstReaderOfLength(p);
        return StepOutcome::Restart;
    };
    const StepOutcome next = lengthChanged ? restartForLength() : StepOutcome::Continue;
    if (!Need(p, {F::KlD, F::dooD, F::LaD, F::Tr1D, F::Tr2D, F::TaD, F::QrD})) return next;
    const double tm = (V(p, F::Tr1D) + V(p, F::Tr2D)) / 2.0;
    const double ql = kernel::HeatLoss(V(p, F::KlD), V(p, F::dooD), V(p, F::LaD), tm, V(p, F::TaD));
    const double before = Filled(p, F::QLD) ? V(p, F::QLD) : 0.0;
    const double qr = V(p, F::QrD);
    Write(p, F::QLD, ql);
    Write(p, F::HLPD, kernel::HeatLossShare(ql, qr));
    // The loss enters the heat balance of step 7: when it moved the balance by the results'
    // tolerance of the duty or more, the pass starts again so that a solved quantity follows it
    // within this call and what is shown belongs together.
    if (std::fabs(ql - before) < model::kResultTolerance * std::fabs(qr)) return next;
    // The loss is read by the balance completion (step 7) alone. The steps before it read
    // nothing a later step wrote in this pass unless a side condenses (the condensing films
    // read duty, length and the other film), the length or the kettle's height was written
    // (lengthChanged) or another value they read changed; then the pass begins anew.
    const bool laterReadEarlier = lengthChanged || p.s.earlierInputChanged ||
                                  p.d.phase(Side::Annulus) != model::Phase::SinglePhase ||
                                  p.d.phase(Side::Inner) != model::Phase::SinglePhase;
    if (!laterReadEarlier) {
        p.s.restartFrom = 7;
        return StepOutcome::Restart;
    }
    // The condensing films read the duty and the length: from the films on.
    return restartForLength();
}

StepOutcome StepBatchTime(Pass& p) {
    // A kettle whose batch is given, its contents heated or cooled without changing phase.
    if (ShapeOf(p.d) != Shape::Kettle || p.d.Choice(Control::PhtD) != 0 || !Have(p, {F::MbtD}))
        return StepOutcome::Continue;
    if (!Need(p, {F::KaD, F::dioD, F::SlD, F::CptD, F::Tt1D, F::Tt2D, F::Tr1D}))
        return StepOutcome::Continue;
    const double area = std::numbers::pi * V(p, F::dioD) * V(p, F::SlD);
    const double mass = V(p, F::MbtD), cp = V(p, F::CptD), u = V(p, F::KaD);
    const double start = V(p, F::Tt1D), end = V(p, F::Tt2D);
    try {
        double time = 0;
        if (p.d.Choice(Control::PhrD) == 1) {
            time = kernel::BatchTimeIsothermal(mass, cp, u, area, V(p, F::Tr1D), start, end);
        } else {
            if (!Need(p, {F::WrD, F::CprD})) return StepOutcome::Continue;
            time = kernel::BatchTimeLiquidJacket(mass, cp, u, area, V(p, F::Tr1D), V(p, F::WrD),
                                                 V(p, F::CprD), start, end);
        }
        Write(p, F::TbtD, time);
    } catch (const kernel::KernelError& e) {
        // The batch is an extra: the rest of the case stands without it.
        const QString why = QString::fromUtf8(e.what());
        if (!p.s.warnings.contains(why)) p.s.warnings << why;
    }
    return StepOutcome::Continue;
}

namespace {

// The friction factor's correlation and its range warnings with the side's flow; a warning the
// flow already holds from an earlier round is not repeated.
void NoteFriction(kernel::FlowInfo& flow, const kernel::FrictionInfo& info) {
    flow.friction = info.correlation;
    for (const std::string& w : info.warnings)
        if (std::find(flow.warnings.begin(), flow.warnings.end(), w) == flow.warnings.end())
            flow.warnings.push_back(w);
}

// A straight double pipe's side in one stream whose pressure drop exceeds its allowed one: the
// fewest parallel streams, up to 10, whose drop stays under it, each taking its share of the
// flow through its share of the passes as built now (the design then groups the hairpins anew),
// told with the side's film information.
template <class In, class Drop>
void ProposeStreams(Pass& p, Side side, In in, double drop, const Drop& dropOf) {
    const Field allowed = model::FieldsOf(side).allowedPressureDrop;
    if (ShapeOf(p.d) != Shape::Straight || StreamsOf(p, side) != 1 || !Have(p, {allowed})) return;
    const double limit = V(p, allowed);
    if (!(limit > 0) || !(drop > limit)) return;
    const double w = in.w, passes = in.passes;
    for (int n = 2; n <= 10; ++n) {
        in.w = w / n;
        in.passes = passes / n;
        const std::optional<double> d = dropOf(in);
        if (!d || *d > limit) continue;
        const std::string text =
            QStringLiteral("压力降超过允许压降：分成 %1 路并联（并联流路数填 %1）时约 %2 kPa")
                .arg(n)
                .arg(*d / 1000, 0, 'g', 3)
                .toStdString();
        std::vector<std::string>& warnings = p.s.flow(side).warnings;
        if (std::find(warnings.begin(), warnings.end(), text) == warnings.end())
            warnings.push_back(text);
        return;
    }
}

} // namespace

StepOutcome StepPressureDrop(Pass& p) {
    if (!Need(p, {F::DenrD, F::doiD, F::dioD, F::WrD, F::MrD, F::ErD, F::mD, F::SlD, F::WtD,
                  F::DentD, F::diiD, F::MtD, F::EtD}))
        return StepOutcome::EndCallProgress;
    kernel::AnnulusDropIn a;
    if (ReadDropFlow(p, Side::Annulus, false, a)) {
        a.outerInner = V(p, F::doiD);
        a.innerOuter = V(p, F::dioD);
        if (const std::optional<kernel::FinnedAnnulus> g = FinnedAnnulusOf(p)) {
            a.flowArea = g->flowArea;
            a.deFriction = g->deFriction;
        }
        const double zeta = SettingNumber(p, &PassSettings::annulusEntry) +
                            SettingNumber(p, &PassSettings::annulusExit);
        kernel::FrictionInfo info;
        if (const auto dp = kernel::AnnulusPressureDrop(a, zeta, &info)) {
            Write(p, F::DpsD, *dp);
            NoteFriction(p.s.flow(Side::Annulus), info);
            ProposeStreams(p, Side::Annulus, a, *dp, [zeta](const kernel::AnnulusDropIn& in) {
                return kernel::AnnulusPressureDrop(in, zeta);
            });
        }
    }

    kernel::InnerDropIn t;
    if (!ReadDropFlow(p, Side::Inner, true, t)) return StepOutcome::EndCallProgress;
    t.innerInner = V(p, F::diiD);
    t.innerOuter = V(p, F::dioD);
    kernel::FrictionInfo info;
    const double bend = SettingNumber(p, &PassSettings::uBend);
    const auto dp = kernel::InnerPressureDrop(t, bend, &info);
    if (dp) {
        NoteFriction(p.s.flow(Side::Inner), info);
        ProposeStreams(p, Side::Inner, t, *dp, [bend](const kernel::InnerDropIn& in) {
            return kernel::InnerPressureDrop(in, bend);
        });
    }
    // No step reads a pressure drop: writing one needs no further pass.
    if (dp) Write(p, F::DptD, *dp);
    return StepOutcome::EndCallProgress;
}

} // namespace tubalon::engine
