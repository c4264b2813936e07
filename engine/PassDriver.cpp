/*
 * Runs a calculation call as repeated passes over the steps of PassSteps, in order, until a pass
 * ends without a restart, a step ends the call, or kMaxPassCount passes have run. Each pass builds
 * in PassState the set of fields it confirmed and the first thing it lacked; Write, Confirm, Need
 * and Have are how steps feed and read that set. A restart from a later step resumes from the
 * snapshot taken when that step began. At the end of a call, DropUnconfirmed empties every
 * computed or solved field the kept set does not hold. Settings are turned into numbers at most
 * once per call through SettingNumber, backed by a thread-local cache.
 */
#include "engine/Pass.h"
#include "engine/PassSteps.h"

#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "model/CaseRules.h"
#include "model/NumberText.h"

namespace tubalon::engine {

using model::Provenance;

PassSettings ShippedPassSettings() {
    PassSettings p;
    p.filmMethod = QStringLiteral("0");
    p.boundaryDensity = QStringLiteral("100");
    p.annulusGasVelocity = QStringLiteral("20");
    p.annulusLiquidVelocity = QStringLiteral("1.5");
    p.innerGasVelocity = QStringLiteral("20.0");
    p.innerLiquidVelocity = QStringLiteral("1.5");
    p.kettleSpaceTime = QStringLiteral("20");
    p.annulusEntry = QStringLiteral("1.5");
    p.annulusExit = QStringLiteral("1.3");
    p.uBend = QStringLiteral("0.35");
    p.wholeHairpins = QStringLiteral("1");
    return p;
}

// The table is built once, on first use. Step numbers are not unique: two entries carry 5, and a
// restart target is matched by number, not by position.
const std::vector<PassStep>& PassSteps() {
    using F = Field;
    static const std::vector<PassStep> steps = {
        {0,
         "linked fluid properties",
         StepLinkedFluids,
         {F::CprD, F::DenrD, F::MrD, F::LdrD, F::DHrD, F::DrvD, F::MrvD, F::CptD, F::DentD, F::MtD,
          F::LdtD, F::DHtD, F::dtvD, F::MtvD}},
        {1, "automatic pipe choice", StepAutoPipes, {F::diiD, F::dioD, F::doiD, F::dooD}},
        {2, "annulus single-phase film", StepAnnulusSinglePhase, {F::krD, F::UrD}},
        {3, "annulus condensing film", StepAnnulusCondensing, {F::krD, F::UrD, F::UrvD, F::RtD}},
        {4, "inner single-phase film", StepInnerSinglePhase, {F::ktD, F::UtD}},
        {5, "inner condensing film", StepInnerCondensing, {F::ktD, F::UtD, F::UtvD}},
        {5, "wall correction of the films", StepWallCorrection, {F::krD, F::ktD}},
        {6, "insulation and outer wall", StepInsulation, {F::TwD, F::KlD, F::TwaD}},
        {7,
         "heat-balance completion",
         StepBalanceCompletion,
         {F::WrD, F::CprD, F::Tr1D, F::Tr2D, F::WtD, F::CptD, F::Tt1D, F::Tt2D, F::DHrD, F::DHtD}},
        {8, "side duties", StepDuties, {F::QrD, F::QtD, F::QaD}},
        {9, "mean temperature difference", StepMeanTemperature, {F::AdtD}},
        {10, "overall coefficient", StepOverallCoefficient, {F::KaD}},
        {11,
         "area, length, passes, margin",
         StepSizing,
         {F::CsD, F::AcD, F::mD, F::NhpD, F::ArD, F::LaD, F::SlD}},
        {12, "heat loss", StepHeatLoss, {F::QLD, F::HLPD}},
        {13, "batch time", StepBatchTime, {F::TbtD}},
        {14, "pressure drops", StepPressureDrop, {F::DpsD, F::DptD}},
    };
    return steps;
}

QString FieldCaption(const CaseData& d, Field f) {
    const std::string_view c = model::CaptionOf(d, f);
    return QString::fromUtf8(c.data(), static_cast<qsizetype>(c.size()));
}

namespace {

QString FromView(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// "缺少数据：质量流量（外管）": the field's caption and the side of its group.
QString LackOf(const CaseData& d, Field f) {
    QString side;
    switch (model::Info(f).group) {
    case model::Group::ShellParams:
    case model::Group::ShellProps:
        side = QStringLiteral("外管");
        break;
    case model::Group::TubeProps:
    case model::Group::TubeParams:
        side = QStringLiteral("内管");
        break;
    default:
        break;
    }
    return side.isEmpty() ? QStringLiteral("缺少数据：%1").arg(FieldCaption(d, f))
                          : QStringLiteral("缺少数据：%1（%2）").arg(FieldCaption(d, f), side);
}

// An input or a solved value counts as soon as it is filled. A computed result counts only if the
// current pass confirmed it, so a result left over from an earlier pass never satisfies a later
// step.
bool Usable(const Pass& p, Field f) {
    return p.d.Filled(f) &&
           (p.d.ProvenanceOf(f) != Provenance::Computed || p.s.confirmed.test(model::Index(f)));
}

// Empties the computed and solved fields that `kept` does not hold: a computed one keeps its
// look (it stays a result), a solved one becomes an empty input that the balance solves again.
void DropUnconfirmed(CaseData& d, const FieldSet& kept) {
    for (std::size_t i = 0; i < model::kFieldCount; ++i) {
        const auto f = static_cast<Field>(i);
        // A disabled field belongs to no side or shape of the case now; it keeps its text.
        if (!d.Enabled(f) || !d.Filled(f) || kept.test(i)) continue;
        if (d.ProvenanceOf(f) == Provenance::Solved)
            d.ClearResult(f);
        else if (d.ProvenanceOf(f) == Provenance::Computed)
            d.SetText(f, {});
    }
}

} // namespace

void NotANumber(const Pass& p, Field f) {
    const std::string_view t = model::TrimBlanks(p.d.Text(f));
    throw EConvertError(FromView(t), FieldCaption(p.d, f), FromView(model::Name(f)));
}

// Any outcome other than NotFinite confirms the field, including a value already standing within
// the tolerance. The return value is true only when the text was actually rewritten.
bool Write(Pass& p, Field f, double v, Provenance as, double tolerance) {
    const model::WriteOutcome w = p.d.WriteResult(f, v, as, tolerance);
    if (w == model::WriteOutcome::NotFinite)
        throw ECalcError(QStringLiteral("“%1”无法计算：结果不是有限数值，请检查输入数据！")
                             .arg(FieldCaption(p.d, f)));
    Confirm(p, f);
    return w == model::WriteOutcome::Written;
}

void Confirm(Pass& p, Field f) {
    p.s.confirmed.set(model::Index(f));
    p.s.confirmedInCall.set(model::Index(f));
}

namespace {

// The settings in their order in PassSettings.
constexpr std::array<QString PassSettings::*, kPassSettingCount> kSettings = {
    &PassSettings::filmMethod,         &PassSettings::boundaryDensity,
    &PassSettings::annulusGasVelocity, &PassSettings::annulusLiquidVelocity,
    &PassSettings::innerGasVelocity,   &PassSettings::innerLiquidVelocity,
    &PassSettings::kettleSpaceTime,    &PassSettings::annulusEntry,
    &PassSettings::annulusExit,        &PassSettings::uBend,
    &PassSettings::wholeHairpins,
};

// The first loop is a cheap hit when the cached copy still shares its data with the setting's
// QString. The second loop compares contents. StrToFloat throws before anything is stored, so a
// bad text is parsed, and reported, again on every read. The cache is emptied once it reaches 32
// entries.
double ReadSetting(const QString& text) {
    thread_local std::vector<std::pair<QString, double>> read;
    // A text kept here shares its data with the setting it was read from until either changes.
    for (const auto& [t, number] : read)
        if (t.constData() == text.constData() && t.size() == text.size()) return number;
    for (const auto& [t, number] : read)
        if (t == text) return number;
    const double number = StrToFloat(text);
    if (read.size() >= 32) read.clear(); // settings edited often
    read.emplace_back(text, number);
    return number;
}

} // namespace

// A member not listed in kSettings skips the per-call memo and goes straight to the thread cache.
// settingsRead is reset at the start of every call, so an edited setting is seen by the next call.
double SettingNumber(const Pass& p, const QString PassSettings::*setting) {
    std::size_t i = 0;
    while (i < kSettings.size() && kSettings[i] != setting)
        ++i;
    if (i == kSettings.size()) return ReadSetting(p.settings.*setting);
    if (!p.s.settingsRead.test(i)) {
        p.s.settingNumbers[i] = ReadSetting(p.settings.*setting);
        p.s.settingsRead.set(i);
    }
    return p.s.settingNumbers[i];
}

bool Have(const Pass& p, std::initializer_list<Field> fields) {
    for (Field f : fields)
        if (!Usable(p, f)) return false;
    return true;
}

// Stops at the first unusable field, so only that field is noted as lacking.
bool Need(Pass& p, std::initializer_list<Field> fields) {
    for (Field f : fields)
        if (!Usable(p, f)) {
            NoteLack(p.s, LackOf(p.d, f));
            return false;
        }
    return true;
}

bool AllFilled(const Pass& p, std::initializer_list<Field> fields) {
    for (Field f : fields)
        if (!p.d.Filled(f)) return false;
    return true;
}

// The first reason noted in a pass wins; later steps cannot overwrite it.
void NoteLack(PassState& s, const QString& why) {
    if (s.lack.isEmpty()) s.lack = why;
}

CalcResult RunPass(CaseData& d, PassState& s, const PassSettings& settings, const PipeSeries& pipes,
                   const model::FluidLibrary* fluids) {
    CalcResult r;
    Pass p{d, s, settings, pipes, fluids};
    // Per-call state is reset here. The zoning, condensation data and CaseData::memory carry over
    // into the next call.
    s.k = 0;
    s.builtLength.reset();
    s.pipesChosen = false;
    s.incomplete.clear();
    s.warnings.clear();
    s.confirmedInCall.reset();
    s.settingsRead.reset();
    const auto& steps = PassSteps();
    // The call's end: what the last pass did not confirm goes.
    auto finish = [&](bool ended) {
        DropUnconfirmed(d, s.confirmed);
        if (ended && s.lack.isEmpty()) NoteLack(s, QStringLiteral("计算提前结束"));
        s.incomplete = s.lack;
        r.complete = s.incomplete.isEmpty();
        return r;
    };
    try {
        // What had been confirmed and lacked when each step of the pass began: a restart from
        // a later step begins from there.
        std::vector<std::pair<FieldSet, QString>> before(steps.size());
        std::size_t first = 0;
        while (r.passes < kMaxPassCount) {
            ++r.passes;
            // A restart from step 0 starts with nothing confirmed. A restart from a later step
            // keeps what the steps before it confirmed and lacked.
            if (first == 0) {
                s.confirmed.reset();
                s.lack.clear();
            } else {
                s.confirmed = before[first].first;
                s.lack = before[first].second;
            }
            s.earlierInputChanged = false;
            bool restart = false;
            for (std::size_t i = first; i < steps.size(); ++i) {
                before[i] = {s.confirmed, s.lack};
                // Cleared before each step, so only the step returning Restart decides the target;
                // a step that leaves it at 0 restarts from the start.
                s.restartFrom = 0;
                ++r.steps;
                const StepOutcome o = steps[i].run(p);
                if (o == StepOutcome::Restart) {
                    restart = true;
                    first = 0;
                    // The target is the last step before i whose number equals restartFrom. If no
                    // step matches, or fullRestarts is set, the pass restarts from index 0.
                    // Example: the balance step (index 8) setting 2 restarts at index 2, the
                    // annulus single-phase film.
                    if (!s.fullRestarts && s.restartFrom > 0)
                        for (std::size_t j = 0; j < i; ++j)
                            if (steps[j].number == s.restartFrom) first = j;
                    break;
                }
                if (o == StepOutcome::EndCall) return finish(true);
                if (o == StepOutcome::EndCallProgress) {
                    r.progress = true;
                    return finish(false);
                }
            }
            // A pass that ran every step without asking for a restart ends the call normally.
            if (!restart) {
                r.progress = true;
                return finish(false);
            }
        }
    } catch (const std::exception& e) {
        DropUnconfirmed(d, s.confirmed);
        s.incomplete = QString::fromUtf8(e.what());
        throw;
    } catch (...) {
        DropUnconfirmed(d, s.confirmed);
        s.incomplete = QStringLiteral("发生未知错误。");
        throw;
    }
    // The pass bound: the last results of each step stay, as the notice says.
    r.boundHit = true;
    r.progress = true;
    DropUnconfirmed(d, s.confirmedInCall);
    s.incomplete.clear();
    r.complete = true;
    return r;
}

} // namespace tubalon::engine
