// The steps of the calculation pass, each reading and writing the case model.
#pragma once

#include "engine/Pass.h"
#include "kernels/Coil.h"
#include "kernels/Film.h"
#include "kernels/Fins.h"
#include "kernels/Wall.h"

#include <array>
#include <optional>
#include <string>

namespace tubalon::engine {

StepOutcome StepLinkedFluids(Pass& p);       // 0
StepOutcome StepAutoPipes(Pass& p);          // 1
StepOutcome StepAnnulusSinglePhase(Pass& p); // 2
StepOutcome StepAnnulusCondensing(Pass& p);  // 3
StepOutcome StepInnerSinglePhase(Pass& p);   // 4
StepOutcome StepInnerCondensing(Pass& p);    // 5
StepOutcome StepWallCorrection(Pass& p);     // 5, after both films
StepOutcome StepInsulation(Pass& p);         // 6
StepOutcome StepBalanceCompletion(Pass& p);  // 7 (simulation mode: StepSimulation)
StepOutcome StepSimulation(Pass& p);         // 7 in simulation mode
StepOutcome StepDuties(Pass& p);             // 8
StepOutcome StepMeanTemperature(Pass& p);    // 9
StepOutcome StepOverallCoefficient(Pass& p); // 10
StepOutcome StepSizing(Pass& p);             // 11
StepOutcome StepHeatLoss(Pass& p);           // 12
StepOutcome StepBatchTime(Pass& p);          // 13
StepOutcome StepPressureDrop(Pass& p);       // 14

// ShapeD as the kernels take it.
kernel::Shape ShapeOf(const CaseData& d);
// The conductivity of a material or insulation item "name   |value" (SmD, PmD, TmD).
double ConductivityOf(const CaseData& d, model::Control list);
// The overall coefficient's inputs as the case holds them (krD RsD dioD diiD TmD ktD RtD).
kernel::OverallIn OverallInOf(const Pass& p);
// The curvature of a helical coil: coil diameter SlD and pitch ratio DspD.
kernel::Coil CoilOf(const Pass& p);

// The streams in parallel of a side (NprD, NptD): 1 when empty or not a straight double pipe; a
// value that is not a whole number from 1 to 100 raises ECalcError naming the field.
int StreamsOf(const Pass& p, model::Side side);
// The inner pipes in one shell (NtubD): 1 when empty or not a straight double pipe; a value that
// is not a whole number from 1 to 100 raises ECalcError naming the field.
int TubesOf(const CaseData& d);
// The fins on each inner pipe (NfinD): 0 when empty or not a straight double pipe; a value that
// is not a whole number from 0 to 200 raises ECalcError naming the field.
int FinsOf(const CaseData& d);
// The annulus of a straight double pipe with fins or several inner pipes (Kern's finned annulus),
// empty for the bare annulus of one pipe. Fins without their height or thickness raise
// ECalcError; fins that do not fit raise kernel::KernelError with the cause.
std::optional<kernel::FinnedAnnulus> FinnedAnnulusOf(const Pass& p);
// The fins as the overall coefficient takes them (FinmD the metal); empty without fins.
std::optional<kernel::FinnedSurface> FinnedSurfaceOf(const Pass& p);
// A single-phase side's film (straight or helical double pipe) as its step computes it, with
// the fluid's properties of a zone instead of the side's: the geometry, the flow and the
// entrance terms of the whole run stay. Raises kernel::KernelError as the kernels do.
struct LocalFluid {
    double cp = 0, density = 0, viscosity = 0, conductivity = 0;
};
double LocalFilm(const Pass& p, model::Side side, const LocalFluid& fluid);
// The same read once for many zones: the side's film input, each zone's fluid swapped in.
struct LocalFilmIn {
    model::Side side = model::Side::Annulus;
    kernel::AnnulusSinglePhaseIn annulus;
    kernel::InnerSinglePhaseIn inner;
    std::optional<kernel::FinnedAnnulus> finned; // the annulus's fins or several pipes
};
LocalFilmIn LocalFilmInOf(const Pass& p, model::Side side);
double LocalFilm(LocalFilmIn& in, const LocalFluid& fluid);
// The number of zones NzD asks for, 1 when it is empty or 1 (the lumped calculation) or not a
// whole number from 1 to 200 (which the session refuses). The kettle is one zone.
int ZoneCount(const Pass& p);
// The zones of the case at the lumped overall coefficient k: empty when the case is not zoned
// or what the zones need is not known yet.
std::optional<Zoning> Zones(Pass& p, double k);

// The ends of a linked condensing side's zones (desuperheating, condensing, subcooling): the
// duty exchanged, the condensing stream's inlet and outlet, the other side's inlet and outlet,
// and the heat of each part, in proportion to which the duty is split.
struct CondensingEnds {
    double q = 0;
    double t1 = 0, t2 = 0;
    double oIn = 0, oOut = 0;
    std::array<double, 3> parts{};
};
// The zones of the ends with the case's films, their areas summed; empty when they cross
// (crossed set) or the parts give no heat.
std::optional<Zoning> MarchCondensing(Pass& p, model::Side side, const Condensation& c,
                                      const CondensingEnds& e, bool& crossed);

// The record NO of a side's link text "NO name" (its first word); empty when it is not linked.
std::string LinkedNo(const CaseData& d, model::Side side);

// The first step that reads a quantity of `side` of the heat balance, where a pass restarts when
// one changed: a linked side's properties follow the temperatures (step 0), the automatic pipe
// choice reads the flows (step 1); else the film of the side, the annulus's when it condenses,
// which reads the inner side too.
int FirstReaderOf(const Pass& p, model::Side side);
// The same for the total length and the pass length (the kettle's height), which the films read
// (and the automatic pipe choice, the kettle's through-flow velocity).
int FirstReaderOfLength(const Pass& p);

// The length built: passes × pass length (straight), passes × coil turn length (helical, with
// the pitch), the height (kettle). Empty, with what lacks noted, when an input is missing.
std::optional<double> BuiltLength(Pass& p);

} // namespace tubalon::engine
