// The calculation pass on the case model: the driver and the 13 steps read and write
// model::CaseData only. A step returns its outcome; its messages go into the state (warnings,
// what the pass lacked) or leave as an exception that ends the call. Nothing here knows a
// widget: the window, the command-line tool and the tests run the same pass.
#pragma once

#include "kernels/FlowInfo.h"
#include "kernels/Simulation.h"
#include "model/CaseData.h"
#include "model/FluidLibrary.h"

#include <QString>
#include <QStringList>
#include <array>
#include <bitset>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace tubalon {
class PipeSeries;
}

namespace tubalon::engine {

using model::CaseData;
using model::Field;

// The system parameters the pass reads, as their texts stand in Params.ini (read as numbers
// where a step needs them, so that a bad value is told by the step that reads it).
struct PassSettings {
    QString filmMethod;      // "传热计算方法": empty or 0 by regime, 1 the original formulas
    QString boundaryDensity; // gas/liquid boundary density, kg/m³
    QString annulusGasVelocity; // usual velocities of the automatic pipe choice, m/s
    QString annulusLiquidVelocity;
    QString innerGasVelocity;
    QString innerLiquidVelocity;
    QString kettleSpaceTime; // the kettle's space time when TimeD is empty, s
    QString annulusEntry;    // loss coefficients of the annulus entry and exit
    QString annulusExit;
    QString uBend; // loss coefficient of a U bend of the inner pipe
    // "按整发夹设计": empty or 1 designs a straight double pipe as whole hairpins, 0 rounds its
    // passes up to a tenth.
    QString wholeHairpins;
    bool operator==(const PassSettings&) const = default;
};
// The values Params.ini ships with (the settings store's defaults agree; a test holds them).
PassSettings ShippedPassSettings();
inline constexpr std::size_t kPassSettingCount = 11;

using FieldSet = std::bitset<model::kFieldCount>;

// One zone of equal duty of a zoned calculation, from the annulus inlet (fractions of the
// duty), with its mean bulk temperatures, films, overall coefficient, mean temperature
// difference and the area its duty needs.
struct Zone {
    // 0 a zone of equal duty; for a condensing side with superheat or subcooling 1
    // desuperheating, 2 condensing, 3 subcooling.
    int part = 0;
    bool dry = false; // desuperheating on a wall above the saturation temperature
    double from = 0, to = 0;
    double annulusT = 0, innerT = 0;              // °C
    double annulusFilm = 0, innerFilm = 0, k = 0; // W/(m²·K)
    double dtm = 0;                               // K
    double area = 0;                              // m²
    double duty = 0;                              // W exchanged in the zone
};
// A linked condensing side that enters superheated or leaves subcooled: its saturation
// temperature and the heat per kg of each part (desuperheating, subcooling).
struct Condensation {
    double saturation = 0;             // °C
    double superheat = 0, subcool = 0; // J/kg
    double vapourCp = 0, liquidCp = 0; // J/(kg·K)
    // The saturated vapour's density, viscosity and conductivity (0: not known).
    double vapourDensity = 0, vapourViscosity = 0, vapourConductivity = 0;
};
// A zoned calculation (NzD zones) beside the lumped one it replaces.
struct Zoning {
    int n = 0;
    std::vector<Zone> zones;
    double lumpedK = 0, lumpedArea = 0; // one zone: the case's films at its mean temperatures
    double area = 0;                    // the zones' areas summed
    double k = 0;                       // the overall coefficient that gives it: Q/(A·Δtm)
};

// What the pass keeps between calls beside CaseData::memory, and what a call found.
struct PassState {
    int k = 0;                  // oversize counter of the automatic pipe choice, per call
    bool lengthChanged = false; // step 11 wrote a length earlier steps read: step 12 restarts
    // The number of the step a restart begins with: 0 for the first step, or a later step when
    // no step before it reads what changed. The steps before it stand as this pass left them.
    int restartFrom = 0;
    // A value the steps before the balance read changed in this pass without a restart (a
    // solved value emptied, the kettle's height taken as an input).
    bool earlierInputChanged = false;
    // Every restart from step 1, as the pass first ran them (a test compares the two).
    bool fullRestarts = false;
    // What the film coefficients krD and ktD last computed rest on.
    kernel::FlowInfo annulusFlow, innerFlow;
    kernel::FlowInfo& flow(model::Side side) {
        return side == model::Side::Annulus ? annulusFlow : innerFlow;
    }
    // What the property library said of a linked side in the current pass (out of its range,
    // a saturation temperature other than the side's): the film information carries it.
    std::vector<std::string> annulusLinkNotes, innerLinkNotes;
    std::vector<std::string>& linkNotes(model::Side side) {
        return side == model::Side::Annulus ? annulusLinkNotes : innerLinkNotes;
    }
    // Results the current pass wrote or found standing within their tolerance, and those of
    // any pass of the call. At the end of a call every other computed or solved field is
    // emptied: no result of an earlier call outlives it.
    FieldSet confirmed, confirmedInCall;
    // What the current pass first lacked to complete ("缺少数据：…"). Empty when nothing was.
    QString lack;
    // Why the last call did not complete: its error, or the input it lacked. Empty when the
    // call completed.
    QString incomplete;
    // Warnings of the last call, in order, each once; shown after the call.
    QStringList warnings;
    // The length built of a design by whole hairpins (step 11), which the temperature profile is
    // drawn along; empty otherwise (the profile takes the length the duty needs).
    std::optional<double> builtLength;
    // The automatic pipe choice ran in the last call (the pipe page shows key order again).
    bool pipesChosen = false;
    // The zones of the last overall coefficient (step 10), when the case is zoned; the
    // simulation of the next pass takes its coefficient's ratio to the lumped one.
    std::optional<Zoning> zoning;
    double zoneRatio = 1;
    // Step 0's superheat and subcooling of each linked condensing side, when there are any.
    std::optional<Condensation> annulusCondensation, innerCondensation;
    std::optional<Condensation>& condensation(model::Side side) {
        return side == model::Side::Annulus ? annulusCondensation : innerCondensation;
    }
    double zoneRatioSimulated = 1; // the ratio the simulation of the current pass took
    // The simulation of the current pass marched a superheated condensing side's zones: its
    // outlets already give the zones' area.
    bool zonedSimulation = false;
    // What the simulation of the current pass found (simulation mode, step 7); empty when it
    // did not run.
    std::optional<kernel::SimulationOut> simulation;
    // The settings read as numbers in this call (SettingNumber), by their place in PassSettings.
    std::array<double, kPassSettingCount> settingNumbers{};
    std::bitset<kPassSettingCount> settingsRead;
};

enum class StepOutcome {
    Continue,        // go on with the next step
    Restart,         // a result that earlier steps depend on changed: new pass
    EndCall,         // end the call without the progress display
    EndCallProgress, // end the call with the progress display
};

// What a step works on.
struct Pass {
    CaseData& d;
    PassState& s;
    const PassSettings& settings;
    const PipeSeries& pipes;
    // The property library of the linked sides; none: every side as typed.
    const model::FluidLibrary* fluids = nullptr;
};
// A setting's text as a number, read once in a call and remembered across calls and cases on
// the thread; a text that is not one raises EConvertError (and is read, and told, again each
// time).
double SettingNumber(const Pass& p, const QString PassSettings::*setting);

using StepFn = StepOutcome (*)(Pass&);

struct PassStep {
    int number;
    const char* what;
    StepFn run;
    // The fields the step writes (the reader's index from a field to its step).
    std::vector<Field> writes;
};

// The steps of one pass, in order.
const std::vector<PassStep>& PassSteps();

constexpr int kMaxPassCount = 200;

struct CalcResult {
    int passes = 0;
    int steps = 0;         // steps run in all passes
    bool progress = false; // the call ended with the progress display
    bool boundHit = false; // the pass bound was reached
    bool complete = false; // every step that applies to the case ran in the last pass
};

// Runs one calculation call on the case. It ends by emptying every computed or solved field
// its last pass did not confirm (a solved field becomes an empty input again); s.incomplete
// tells why a call did not complete. Errors of the steps (tubalon::Error) propagate after that.
CalcResult RunPass(CaseData& d, PassState& s, const PassSettings& settings, const PipeSeries& pipes,
                   const model::FluidLibrary* fluids = nullptr);

// ---- for the steps ----
// Raises EConvertError naming the field whose text is not a number.
[[noreturn]] void NotANumber(const Pass& p, Field f);
// The SI value of a field; a text that is not a number raises EConvertError naming the field.
inline double V(const Pass& p, Field f) {
    if (!p.d.HasValue(f)) NotANumber(p, f);
    return p.d.SI(f);
}
// A result written unless it stands within the tolerance; true when written. It counts
// confirmed by the pass. A value not finite in the field's unit raises ECalcError.
bool Write(Pass& p, Field f, double v, model::Provenance as = model::Provenance::Computed,
           double tolerance = model::kResultTolerance);
// A result left as it stands (still valid) counts confirmed by the pass.
void Confirm(Pass& p, Field f);
// True when every field holds a text and, where it is a computed result, the pass confirmed
// it. Otherwise the first that does not is noted as what the pass lacked.
bool Need(Pass& p, std::initializer_list<Field> fields);
// The same for optional inputs: nothing is noted.
bool Have(const Pass& p, std::initializer_list<Field> fields);
// Every field holds a text (blanks count).
bool AllFilled(const Pass& p, std::initializer_list<Field> fields);
// Notes why the pass cannot complete, unless an earlier step noted a reason.
void NoteLack(PassState& s, const QString& why);
// The caption a message names a field by ("质量流量", SlD as its label says now).
QString FieldCaption(const CaseData& d, Field f);

} // namespace tubalon::engine
