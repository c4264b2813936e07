// Steps 7 to 9: heat-balance completion, side duties, mean temperature difference.
#include "engine/HeatBalance.h"
#include "engine/PassSteps.h"
#include "kernels/Arrangement.h"

#include "core/Errors.h"
#include "model/NumberText.h"

#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace tubalon::engine {

using model::Control;
using model::Provenance;
using model::Side;

namespace {

constexpr double kSolvedTolerance = 0.000002;

// A quantity of a balance: its side, what it is and its field.
struct BalanceItem {
    Side side;
    BalanceQuantity quantity;
    Field field;
};

// The quantities of both streams in the balance, in the order a solved one is looked for.
struct BalanceItems {
    std::array<BalanceItem, 8> items;
    std::size_t n = 0;
    void Add(Side side, bool condensing) {
        const model::SideFields& f = model::FieldsOf(side);
        items[n++] = {side, BalanceQuantity::Flow, f.flow};
        if (condensing) {
            items[n++] = {side, BalanceQuantity::LatentHeat, f.latentHeat};
            return;
        }
        items[n++] = {side, BalanceQuantity::HeatCapacity, f.heatCapacity};
        items[n++] = {side, BalanceQuantity::Inlet, f.inlet};
        items[n++] = {side, BalanceQuantity::Outlet, f.outlet};
    }
    const BalanceItem* begin() const { return items.data(); }
    const BalanceItem* end() const { return items.data() + n; }
};

double& ValueOf(BalanceInputs& in, const BalanceItem& item) {
    return tubalon::ValueOf(in, item.side, item.quantity);
}

bool Blank(const CaseData& d, Field f) {
    return d.BlankText(f);
}

// "外管质量流量", "内管比热": the quantity as a message names it.
QString NameOf(const CaseData& d, const BalanceItem& item) {
    return (item.side == Side::Annulus ? QStringLiteral("外管") : QStringLiteral("内管")) +
           FieldCaption(d, item.field);
}

// The temperatures of one side; NaN where a value is unknown. A condensing side has its inlet
// (the saturation temperature) where it is known.
struct SideTemperatures {
    double in = std::nan(""), out = std::nan("");
    bool sensible = false;
};

SideTemperatures TemperaturesOf(const Pass& p, const BalanceInputs& in, Side side) {
    const StreamBalance& s = in.side(side);
    if (!s.condensing) return {s.inlet, s.outlet, true};
    const Field inlet = model::FieldsOf(side).inlet;
    return {Blank(p.d, inlet) ? std::nan("") : V(p, inlet), std::nan(""), false};
}

// The reason why a balance's values, one of them solved, cannot belong to an exchanger; empty
// when they can. A condensing side is the hot one.
QString Unphysical(const Pass& p, const BalanceInputs& in, const BalanceItem& x, double value) {
    const SideTemperatures r = TemperaturesOf(p, in, Side::Annulus);
    const SideTemperatures t = TemperaturesOf(p, in, Side::Inner);
    QString why;
    const bool annulusHot = !r.sensible || (t.sensible && r.in > t.in);
    const SideTemperatures& hot = annulusHot ? r : t;
    const SideTemperatures& cold = annulusHot ? t : r;
    if (r.sensible && t.sensible && r.in == t.in)
        why = QStringLiteral("两侧流体入口温度相同");
    else if (hot.sensible && hot.out > hot.in)
        why = QStringLiteral("热流体出口温度高于入口温度");
    else if (cold.sensible && cold.out < cold.in)
        why = QStringLiteral("冷流体出口温度低于入口温度");
    else if (hot.sensible && hot.out < cold.in)
        why = QStringLiteral("热流体出口温度低于冷流体入口温度");
    else if (cold.sensible && cold.out > hot.in)
        why = QStringLiteral("冷流体出口温度高于热流体入口温度");
    if (!why.isEmpty())
        return QStringLiteral("%1，%2无法由热量平衡求出！").arg(why, NameOf(p.d, x));
    const bool temperature =
        x.quantity == BalanceQuantity::Inlet || x.quantity == BalanceQuantity::Outlet;
    if (!temperature && !(value > 0))
        return QStringLiteral("热量平衡求得的%1不大于零，请检查输入数据！").arg(NameOf(p.d, x));
    return {};
}

// Solves the one missing quantity of the balance of this pass's phases, or solves the solved
// one again; true when a field changed, and then the pass restarts from the first step that
// reads it. A value that cannot belong to an exchanger is refused:
// the field is left an empty input and the call ends with the reason.
bool CompleteBalance(Pass& p, bool annulusCondensing, bool innerCondensing) {
    CaseData& d = p.d;
    BalanceItems items;
    items.Add(Side::Annulus, annulusCondensing);
    items.Add(Side::Inner, innerCondensing);
    BalanceInputs in;
    in.annulus.condensing = annulusCondensing;
    in.annulus.nonCondensable = annulusCondensing ? d.memory.annulusShare : 0;
    in.inner.condensing = innerCondensing;
    in.inner.nonCondensable = innerCondensing ? d.memory.innerShare : 0;
    // A linked condensing side's superheat and subcooling.
    for (const Side side : {Side::Annulus, Side::Inner})
        if (const std::optional<Condensation>& c = p.s.condensation(side))
            in.side(side).sensible = c->superheat + c->subcool;
    in.heatLoss = d.memory.heldHeatLoss;
    int empty = 0;
    const BalanceItem *blank = nullptr, *solved = nullptr;
    for (const BalanceItem& item : items) {
        if (Blank(d, item.field)) {
            ++empty;
            blank = &item;
        } else {
            ValueOf(in, item) = V(p, item.field);
        }
        if (d.ProvenanceOf(item.field) == Provenance::Solved) solved = &item;
    }
    if (empty > 1) return false;
    if (empty == 1) {
        if (solved) {
            if (!d.ClearResult(solved->field)) return false;
            p.s.restartFrom = FirstReaderOf(p, solved->side);
            return true;
        }
        solved = blank;
    } else if (!solved) {
        return false;
    }
    const BalanceItem& item = *solved;
    const auto refuse = [&](const QString& why) {
        d.ClearResult(item.field);
        // The earlier steps of this pass read the value that is now refused: their results
        // go with it.
        if (empty == 0) p.s.confirmed.reset();
        throw ECalcError(why);
    };
    const std::optional<double> x = SolveBalance(in, item.side, item.quantity);
    // A quantity the balance does not depend on keeps the value it has (an empty one a
    // placeholder) for the checks: the balance cannot give it.
    if (x)
        ValueOf(in, item) = *x;
    else if (empty == 1)
        ValueOf(in, item) = 1.2345;
    if (!std::isfinite(ValueOf(in, item)))
        refuse(QStringLiteral("热量平衡无法求解：计算结果不是有限数值。"));
    if (const QString why = Unphysical(p, in, item, ValueOf(in, item)); !why.isEmpty()) refuse(why);
    if (!x)
        refuse(QStringLiteral("热量平衡与%1无关（进出口温度相同或流量为零），无法由热量平衡求出！")
                   .arg(NameOf(d, item)));
    if (!Write(p, item.field, *x, Provenance::Solved, kSolvedTolerance)) return false;
    p.s.restartFrom = FirstReaderOf(p, item.side);
    return true;
}

// LarD, LatD as a fraction: 0 when empty; a text that is not a number is an error.
double ShareOf(const CaseData& d, Side side) {
    if (const std::optional<double> y = d.nonCondensableShare(side)) return *y;
    const std::string_view t = model::TrimBlanks(d.Text(model::FieldsOf(side).nonCondensable));
    throw EConvertError(QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())));
}

} // namespace

int FirstReaderOf(const Pass& p, Side side) {
    for (const Side s : {Side::Annulus, Side::Inner})
        if (!LinkedNo(p.d, s).empty()) return 0;
    if (p.d.autoPipes()) return 1;
    if (side == Side::Annulus || p.d.phase(Side::Annulus) != model::Phase::SinglePhase) return 2;
    return 4;
}

int FirstReaderOfLength(const Pass& p) {
    // The films are the first to read the length; the condensing ones come after them.
    return FirstReaderOf(p, Side::Annulus);
}

StepOutcome StepBalanceCompletion(Pass& p) {
    CaseData& d = p.d;
    if (d.mode() == model::Mode::Simulation) {
        d.memory.innerShare = ShareOf(d, Side::Inner);
        d.memory.annulusShare = ShareOf(d, Side::Annulus);
        return StepSimulation(p);
    }
    d.memory.heldHeatLoss = d.Filled(Field::QLD) ? V(p, Field::QLD) : 0;
    const int phr = d.Choice(Control::PhrD);
    const int pht = d.Choice(Control::PhtD);
    // The shares are read as late as the first balance that needs them.
    if (phr == 0 && pht == 0 && CompleteBalance(p, false, false)) return StepOutcome::Restart;
    d.memory.innerShare = ShareOf(d, Side::Inner);
    if (phr == 0 && pht == 1 && CompleteBalance(p, false, true)) return StepOutcome::Restart;
    d.memory.annulusShare = ShareOf(d, Side::Annulus);
    if (phr == 1 && pht == 0 && CompleteBalance(p, true, false)) return StepOutcome::Restart;
    // A solved value that the balance of this pass did not solve again belongs to other
    // inputs. With both sides condensing there is no balance: solved values stay as they are.
    const bool noBalance = phr == 1 && pht == 1;
    for (Side side : {Side::Annulus, Side::Inner}) {
        const model::SideFields& f = model::FieldsOf(side);
        for (Field field : {f.flow, f.heatCapacity, f.inlet, f.outlet, f.latentHeat})
            if (d.ProvenanceOf(field) == Provenance::Solved &&
                !p.s.confirmed.test(model::Index(field)) && d.Filled(field)) {
                if (noBalance)
                    Confirm(p, field);
                else if (d.ClearResult(field))
                    p.s.earlierInputChanged = true;
            }
    }
    return StepOutcome::Continue;
}

namespace {

// W·c_p·(T2 − T1) of a sensible side.
double SensibleDuty(const Pass& p, Side side) {
    const model::SideFields& f = model::FieldsOf(side);
    return V(p, f.flow) * V(p, f.heatCapacity) * (V(p, f.outlet) - V(p, f.inlet));
}

// A side's duty from its own stream: sensible W·c_p·(T2 − T1), condensing −W·r; empty while
// a value is missing.
std::optional<double> DutyOf(const Pass& p, Side side) {
    const model::SideFields& f = model::FieldsOf(side);
    const int phase = p.d.Choice(f.phase);
    if (phase == 0 && AllFilled(p, {f.flow, f.heatCapacity, f.inlet, f.outlet}))
        return SensibleDuty(p, side);
    if (phase == 1 && AllFilled(p, {f.flow, f.latentHeat})) {
        const std::optional<Condensation>& c = p.s.condensation(side);
        return -V(p, f.flow) * (V(p, f.latentHeat) + (c ? c->superheat + c->subcool : 0.0));
    }
    return std::nullopt;
}

} // namespace

StepOutcome StepDuties(Pass& p) {
    using F = Field;
    const CaseData& d = p.d;
    const int phr = d.Choice(Control::PhrD);
    const int pht = d.Choice(Control::PhtD);
    // A simulated condensing side gives what condensed: the duty and, outside, the heat loss.
    const std::optional<kernel::SimulationOut>& sim = p.s.simulation;
    if (d.mode() == model::Mode::Simulation && (phr == 1 || pht == 1)) {
        if (!sim) return StepOutcome::Continue;
        if (phr == 0 && AllFilled(p, {F::WrD, F::CprD, F::Tr1D, F::Tr2D}))
            Write(p, F::QrD, SensibleDuty(p, Side::Annulus));
        if (phr == 1) Write(p, F::QrD, -(sim->duty + sim->heatLoss));
        const double qt = pht == 1 ? -sim->duty : SensibleDuty(p, Side::Inner);
        Write(p, F::QtD, qt);
        Write(p, F::QaD, std::fabs(qt));
        return StepOutcome::Continue;
    }
    if (const std::optional<double> qr = DutyOf(p, Side::Annulus)) Write(p, F::QrD, *qr);
    if (const std::optional<double> qt = DutyOf(p, Side::Inner)) {
        Write(p, F::QtD, *qt);
        Write(p, F::QaD, std::fabs(*qt));
    }
    return StepOutcome::Continue;
}

StepOutcome StepMeanTemperature(Pass& p) {
    using F = Field;
    CaseData& d = p.d;
    const bool filled = AllFilled(p, {F::Tr1D, F::Tr2D, F::Tt1D, F::Tt2D});
    const int annulusStreams = StreamsOf(p, Side::Annulus);
    const int innerStreams = StreamsOf(p, Side::Inner);
    // One side in parallel streams, the other in series.
    const bool seriesParallel = annulusStreams != innerStreams;
    const bool changed = d.memory.temperaturesChanged || d.memory.flowChanged || seriesParallel;
    // Computed again when the temperatures, the flow type or the streams changed, or when it is
    // empty.
    if (filled && (changed || !d.Filled(F::AdtD))) {
        d.memory.flowChanged = false;
        const bool counter = d.Choice(Control::FlowType) != 1;
        MeanTemperature m =
            ShapeOf(d) == kernel::Shape::Kettle
                ? WellMixedMeanTemperatureDifference(V(p, F::Tr1D), V(p, F::Tr2D), V(p, F::Tt2D))
                : MeanTemperatureDifference(counter ? 0 : 1, V(p, F::Tr1D), V(p, F::Tr2D),
                                            V(p, F::Tt1D), V(p, F::Tt2D));
        if (seriesParallel && annulusStreams > 1 && innerStreams > 1)
            throw ECalcError(QStringLiteral(
                "两侧的“并联流路数”不同：一侧分为并联流路时另一侧应全部串联（1 或留空），"
                "或两侧流路数相同"));
        // Kern's true temperature difference of the series–parallel arrangement.
        // A side that keeps its temperature (condensing) makes the arrangement irrelevant.
        const double r1 = V(p, F::Tr1D), r2 = V(p, F::Tr2D);
        const double t1 = V(p, F::Tt1D), t2 = V(p, F::Tt2D);
        if (seriesParallel && m.dtm && r1 != r2 && t1 != t2) {
            const bool annulusParallel = annulusStreams > 1;
            m.dtm =
                annulusParallel
                    ? kernel::SeriesParallelMeanDifference(counter, t1, t2, r1, r2, annulusStreams)
                    : kernel::SeriesParallelMeanDifference(counter, r1, r2, t1, t2, innerStreams);
        }
        const std::string_view hot = "热流体", cold = "冷流体";
        d.SetText(Control::HTtD, m.annulusHot ? cold : hot);
        d.SetText(Control::HTrD, m.annulusHot ? hot : cold);
        d.memory.temperaturesChanged = false;
        if (m.dtm) {
            Write(p, F::AdtD, *m.dtm);
        } else {
            d.SetText(F::AdtD, {});
            const QString cross =
                QStringLiteral("温度交叉：两端温差符号不同或为零，无法计算平均温度差！");
            // Told once when the temperatures change.
            if (changed && !p.s.warnings.contains(cross)) p.s.warnings << cross;
            NoteLack(p.s, cross);
        }
    } else if (filled) {
        // Computed from the temperatures shown, which have not changed since.
        Confirm(p, F::AdtD);
    }
    if (!filled) {
        d.SetText(Control::HTtD, {});
        d.SetText(Control::HTrD, {});
    }
    return StepOutcome::Continue;
}

} // namespace tubalon::engine
