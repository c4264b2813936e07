// Film coefficients by flow regime: each correlation against a worked value of its source
// (with the condensing film, the wall, the overall coefficient and the friction factor),
// continuity at the regime limits, a monotonic sweep, unchanged turbulent coefficients, the
// warnings, in-tube condensation and the laminar annulus friction.
#include "kernels/Condensation.h"
#include "kernels/Film.h"
#include "kernels/KernelCheck.h"
#include "kernels/PressureDrop.h"
#include "kernels/Wall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace tubalon;
using namespace tubalon::kernel;

namespace {

// Hewitt's propane film: T_sat − T_w = dt, ρv 7, ρl 585, λ 0.091, μ 158.9e-6, r 776 900 J/kg,
// L 0.1 m, g = 9.80665 m/s².
double NusseltPlate(double dt) {
    return FilmCondensation(2 * std::sqrt(2.0) / 3, 0.25, 9.80665, 585, 7, 0.091, 776900, 158.9e-6,
                            0.1, dt);
}
// The path that carries the film's 20 K at 1482.2 W/(m²·K) on over 20 K.
const double kPlatePath = 1 / 1482.206403453679;

// h_r 1000, h_t 2000 on a 25/20 mm pipe whose wall has no resistance.
double Overall(double rs, double rt) {
    OverallIn in;
    in.annulusFilm = 1000;
    in.innerFilm = 2000;
    in.innerOuter = 0.025;
    in.innerInner = 0.02;
    in.wallConductivity = 1e300;
    in.rs = rs;
    in.rt = rt;
    return OverallCoefficient(in);
}

struct Worked {
    const char* what;
    std::function<double()> value;
    double expected;
    double relTolerance;
};

class WorkedValueTest : public testing::TestWithParam<Worked> {};

TEST_P(WorkedValueTest, MatchesTheSource) {
    const Worked& w = GetParam();
    EXPECT_NEAR(w.value(), w.expected, w.relTolerance * std::fabs(w.expected)) << w.what;
}

INSTANTIATE_TEST_SUITE_P(
    Sources, WorkedValueTest,
    testing::Values(
        // Rohsenow et al., Handbook of Heat Transfer (ht: turbulent_Dittus_Boelter).
        Worked{"Dittus-Boelter, Re 1e5, Pr 1.2",
               [] { return FilmCoefficient(0.4, 0.001, 1.2, 1e5, 1.0, 1.0); }, 247.40036409449127,
               1e-12},
        // ht: turbulent_Sieder_Tate 286.918; here with Pr^0.33 and 1.05 for the wall ratio.
        Worked{"Sieder-Tate form, Re 1e5, Pr 1.2",
               [] { return FilmCoefficient(0.4, 0.003, 1.2, 1e5, 1.0, 1.0) / 1.05; },
               286.9178136793052, 1e-3},
        // Developing laminar flow, against Baehr & Stephan's equation for the same thermal
        // and velocity entry (ht: laminar_entry_Baehr_Stephan(1e5, 1.1, L=5, D=0.5) = 72.654).
        Worked{"VDI G1 against Baehr-Stephan", [] { return TubeLaminarNusselt(1e5, 1.1, 0.1); },
               72.65402046550976, 0.02},
        Worked{"VDI G1 fully developed", [] { return TubeLaminarNusselt(1000, 5, 0); }, 3.66,
               1e-15},
        // Very short tubes: the velocity-entry term becomes Pohlhausen's flat plate,
        // Nu = 0.664·(Re·d/L)^½·Pr^⅓ (Incropera et al., eq. 7.30), at Pr 0.7.
        Worked{"VDI G1 short tube at Pr 0.7, Pohlhausen",
               [] {
                   const double re = 2000, dOverL = 1e8 / (re * 0.7); // X = Re·Pr·d/L = 1e8
                   return TubeLaminarNusselt(re, 0.7, dOverL) / std::sqrt(re * dOverL);
               },
               0.664 * std::cbrt(0.7), 1e-3},
        // Kays & Perkins' fully developed annulus, inner wall heated, outer insulated
        // (Incropera et al., Table 8.2): 5.74 at d_o/D_i 0.5, 7.37 at 0.25.
        Worked{"VDI G2 fully developed, a 0.5",
               [] { return AnnulusLaminarNusselt(100, 5, 0.5, 0); }, 5.74, 0.015},
        Worked{"VDI G2 fully developed, a 0.25",
               [] { return AnnulusLaminarNusselt(100, 5, 0.25, 0); }, 7.37, 0.015},
        // fluids: helical_transition_Re_Schmidt(Di=0.01, Dc=2.5) and (1, 7).
        Worked{"Schmidt critical Re, d/Dc 0.004", [] { return CoilCriticalReynolds(0.01 / 2.5); },
               3948.7442097768603, 1e-12},
        Worked{"Schmidt critical Re, d/Dc 1/7", [] { return CoilCriticalReynolds(1.0 / 7.0); },
               10540.094061770815, 1e-12},
        // Hewitt, Shires & Bott, Process Heat Transfer, p. 589 (ht: Boyko_Kruzhilin).
        Worked{"Boyko-Kruzhilin at x 0.85",
               [] {
                   return BoykoKruzhilin(500 * kPi / 4 * 0.03 * 0.03, 6.36, 582.9, 0.098, 159e-6,
                                         2520, 0.03, 0.85);
               },
               10598.657227479956, 1e-9},
        // Concentric annulus, laminar: Shah & London's f·Re 23.81 (Fanning) at 0.5; the plates'
        // 96 and, slowly, the tube's 64 at the ends.
        Worked{"annulus friction, a 0.5", [] { return AnnulusLaminarFrictionConstant(0.5); },
               95.2502, 1e-5},
        Worked{"annulus friction, narrow gap", [] { return AnnulusLaminarFrictionConstant(0.999); },
               96.0, 1e-4},
        Worked{"annulus friction, thin core", [] { return AnnulusLaminarFrictionConstant(1e-300); },
               64.0, 2e-3},
        // Hewitt, Shires & Bott, Process Heat Transfer, p. 578 (ht: Nusselt_laminar), 2√2/3.
        Worked{"Nusselt film, vertical plate", [] { return NusseltPlate(20); }, 1482.206403453679,
               1e-12},
        // The same film where the wall balances it against a path into a fluid at 330 K.
        Worked{"condensing wall temperature",
               [] {
                   return CondensingWallTemperature(NusseltPlate, 370, 330, kPlatePath, "")
                       .temperature;
               },
               350, 1e-9},
        Worked{"condensing wall film",
               [] { return CondensingWallTemperature(NusseltPlate, 370, 330, kPlatePath, "").h; },
               1482.206403453679, 1e-8},
        // Gnielinski's 1976 form has Re − 1000 where the VDI G1 form has Re (ht:
        // turbulent_Gnielinski(Re=1e5, Pr=1.2, fd=0.0185), Rohsenow et al.'s Handbook).
        Worked{"Gnielinski 1976, Re 1e5, Pr 1.2, xi 0.0185",
               [] { return GnielinskiNusselt(1e5, 1.2, 0.0185, 0) * (1e5 - 1000) / 1e5; },
               254.62682749359632, 1e-12},
        // Gnielinski's annulus (VDI G2 §3) written out: Re* = 0.6758·Re, ξ(Re*) = 0.03418,
        // k1 = 1.07 + 0.09 − 0.63/8, F_ann = 0.75·0.5^−0.17.
        Worked{"Gnielinski annulus, Re 1e4, Pr 0.7, a 0.5",
               [] { return AnnulusGnielinskiNusselt(1e4, 0.7, 0.5, 0); }, 28.09231, 1e-6},
        // Churchill (1977) as the fluids library documents it (fluids: Churchill_1977).
        Worked{"Churchill, Re 1e5, e/d 1e-4", [] { return ChurchillFrictionFactor(1e-4, 1e5); },
               0.018462624566280075, 1e-12},
        // Its laminar end: Hagen-Poiseuille's 64/Re, and Shah & London's f·Re 23.81 (Fanning,
        // 95.25 Darcy) of the concentric annulus at a = 0.5 with the annulus's constant.
        Worked{"Churchill, laminar tube, Re 500", [] { return ChurchillFrictionFactor(1e-4, 500); },
               64.0 / 500, 1e-9},
        Worked{
            "Churchill, laminar annulus a 0.5, Re 500",
            [] { return ChurchillFrictionFactor(1e-4, 500, AnnulusLaminarFrictionConstant(0.5)); },
            95.2502 / 500, 1e-5},
        // Colebrook (1939) as the fluids library documents it; von Kármán's rough limit there
        // (fluids: von_Karman, with 3.71 where this has 3.7).
        Worked{"Colebrook, Re 1e5, e/d 1e-4", [] { return FrictionFactor(1e-4, 1, 1e5); },
               0.018513866077471648, 1e-10},
        Worked{"fully rough, e/d 1e-4", [] { return FrictionFactor(1e-4, 1, 1e9); },
               0.01197365149564789, 1e-3},
        // Incropera's cylinder (ht: R_cylinder(0.9, 1, 20, 10) = 8.38432e-5 K/W) per outer area;
        // the mean-diameter form within 0.1 % at this ratio.
        Worked{"wall resistance, d 1/0.9 m, k 20", [] { return WallResistance(1.0, 0.9, 20); },
               8.38432343682705e-05 * kPi * 1.0 * 10, 1e-3},
        // 化工原理's surface coefficient to still air: 9.4 + 0.052·(T − Ta).
        Worked{"surface coefficient, T = Ta", [] { return SurfaceCoefficient(20, 20); }, 9.4,
               1e-15},
        Worked{"surface coefficient, T - Ta 100 K", [] { return SurfaceCoefficient(120, 20); },
               14.6, 1e-15},
        // Kern's U_C = h_io·h_o/(h_io + h_o), h_io = h_i·d_i/d_o, and 1/U_D = 1/U_C + R_d.
        Worked{"overall coefficient, clean", [] { return Overall(0, 0); }, 1600.0 * 1000 / 2600,
               1e-12},
        Worked{"overall coefficient, R_d 0.0004", [] { return Overall(0.0002, 0.00016); },
               1 / (2600.0 / 1.6e6 + 0.0004), 1e-12}));

// One tube or annulus at a chosen Reynolds number: water or an oil, 6 m long or not known.
struct SideCase {
    const char* name;
    bool annulus;
    double viscosity, cp, conductivity;
    double length; // 0: fully developed
    bool coil;
};

// The fluid, coil, method and length both sides' inputs share.
template <typename In> In Fluid(const SideCase& c, FilmMethod method) {
    In in;
    in.cp = c.cp;
    in.density = 980;
    in.viscosity = c.viscosity;
    in.conductivity = c.conductivity;
    in.coil = {c.coil, 0.5, 1.5};
    in.method = method;
    in.length = c.length;
    return in;
}

FilmResult At(const SideCase& c, double re, FilmMethod method = FilmMethod::Regimes) {
    if (c.annulus) {
        auto in = Fluid<AnnulusSinglePhaseIn>(c, method);
        in.outerInner = 0.05;
        in.innerOuter = 0.032;
        in.w = re * kPi * c.viscosity * (in.outerInner + in.innerOuter) / 4;
        return AnnulusSinglePhase(in);
    }
    auto in = Fluid<InnerSinglePhaseIn>(c, method);
    in.innerInner = 0.026;
    in.w = re * kPi * c.viscosity * in.innerInner / 4;
    return InnerSinglePhase(in);
}

const SideCase kSides[] = {
    {"tube, water, 18 m", false, 0.000801, 4180, 0.618, 18, false},
    {"tube, water, developed", false, 0.000801, 4180, 0.618, 0, false},
    {"tube, oil, 18 m", false, 0.02, 2000, 0.13, 18, false},
    {"annulus, water, 18 m", true, 0.000404, 4180, 0.668, 18, false},
    {"annulus, oil, developed", true, 0.02, 2000, 0.13, 0, false},
    {"coil tube, water", false, 0.000801, 4180, 0.618, 18, true},
    {"coil annulus, water", true, 0.000404, 4180, 0.668, 18, true},
};

class RegimeSideTest : public testing::TestWithParam<SideCase> {};

// Limits of the side: 2300 and 10⁴, or Schmidt's critical Re and VDI G3's 2.2·10⁴ on the coil.
std::pair<double, double> Limits(const SideCase& c) {
    if (!c.coil) return {kLaminarLimit, kTurbulentLimit};
    const double d = c.annulus ? 0.05 - 0.032 : 0.026;
    return {CoilCriticalReynolds(d / 0.5), 2.2e4};
}

TEST_P(RegimeSideTest, ContinuousAtTheRegimeLimits) {
    const SideCase& c = GetParam();
    const auto [laminarEnd, turbulentStart] = Limits(c);
    for (const double limit : {laminarEnd, turbulentStart}) {
        const FilmResult below = At(c, limit * (1 - 1e-13));
        const FilmResult at = At(c, limit * (1 + 1e-13));
        EXPECT_NE(below.flow.regime, at.flow.regime) << c.name << " at " << limit;
        EXPECT_LT(std::fabs(at.h / below.h - 1), 1e-9) << c.name << " at " << limit;
    }
    EXPECT_EQ(At(c, laminarEnd * 0.99).flow.regime, Regime::Laminar);
    EXPECT_EQ(At(c, (laminarEnd + turbulentStart) / 2).flow.regime, Regime::Transition);
    EXPECT_EQ(At(c, turbulentStart * 1.01).flow.regime, Regime::Turbulent);
}

TEST_P(RegimeSideTest, SweepRisesMonotonically) {
    // Fully developed laminar flow keeps one Nusselt number; nowhere may h fall.
    const SideCase& c = GetParam();
    double last = 0;
    for (double re = 500; re <= 1e5; re *= 1.02) {
        const double h = At(c, re).h;
        ASSERT_GE(h, last) << c.name << " at Re " << re;
        last = h;
    }
    EXPECT_GT(At(c, 1e5).h, 10 * At(c, 500).h) << c.name;
}

// The straight sides against VDI G1 §4.1 and G2 written out here: Gnielinski over the length,
// ξ = (1.8·log10 Re − 1.5)⁻², the annulus by Gnielinski's annulus form on d_h = D_i − d_o. The
// coil takes
// VDI G3's turbulent formula from 2.2·10⁴, ξ = 0.3164·Re^−0.25 + 0.03·(d/D)^0.5.
TEST_P(RegimeSideTest, TurbulentCoefficients) {
    const SideCase& c = GetParam();
    const double d = c.annulus ? 0.05 - 0.032 : 0.026;
    const double pr = PrandtlNumber(c.cp, c.viscosity, c.conductivity);
    for (const double re : {1.0001e4, 2.5e4, 1e5, 1e6}) {
        if (c.coil && re < 2.2e4) continue;
        const FilmResult now = At(c, re);
        EXPECT_EQ(now.flow.regime, Regime::Turbulent);
        if (c.coil) {
            const double xi = 0.3164 / std::pow(re, 0.25) + 0.03 * std::sqrt(d / 0.5);
            const double nu =
                xi / 8 * re * pr / (1 + 12.7 * std::sqrt(xi / 8) * (std::pow(pr, 2.0 / 3) - 1));
            EXPECT_NEAR(now.h, nu * c.conductivity / d, 1e-9 * now.h) << c.name << " at " << re;
            EXPECT_FALSE(now.flow.usesLength);
            continue;
        }
        // The annulus: ξ of Re* = Re·[(1 + a²)·ln a + 1 − a²]/[(1 − a)²·ln a], k1 in place of 1.
        const double a = 0.032 / 0.05, ln = std::log(a);
        const double reXi =
            c.annulus ? re * ((1 + a * a) * ln + 1 - a * a) / ((1 - a) * (1 - a) * ln) : re;
        const double k1 = c.annulus ? 1.07 + 900 / re - 0.63 / (1 + 10 * pr) : 1;
        const double xi = 1 / std::pow(1.8 * std::log10(reXi) - 1.5, 2);
        double nu =
            xi / 8 * re * pr / (k1 + 12.7 * std::sqrt(xi / 8) * (std::pow(pr, 2.0 / 3) - 1));
        if (c.length > 0) nu *= 1 + std::pow(d / c.length, 2.0 / 3);
        if (c.annulus) nu *= 0.75 * std::pow(a, -0.17);
        const double h = nu * c.conductivity / d;
        EXPECT_NEAR(now.h, h, 0.01 * h) << c.name << " at " << re;
        EXPECT_EQ(now.flow.usesLength, c.length > 0) << c.name;
        EXPECT_NE(now.flow.correlation.find("Gnielinski"), std::string::npos) << c.name;
    }
}

TEST_P(RegimeSideTest, OriginalMethodUsesOneFormulaEverywhere) {
    const SideCase& c = GetParam();
    const double d = c.annulus ? 0.05 - 0.032 : 0.026;
    const Coil coil{c.coil, 0.5, 1.5};
    for (const double re : {100.0, 2000.0, 5800.0, 5e4}) {
        const FilmResult r = At(c, re, FilmMethod::Original);
        EXPECT_DOUBLE_EQ(r.flow.pr, PrandtlNumber(c.cp, c.viscosity, c.conductivity));
        EXPECT_EQ(r.h, FilmCoefficient(0.4, c.viscosity, r.flow.pr, r.flow.re, d, c.conductivity) *
                           CoilFactor(coil, d, "test"))
            << c.name << " at " << re;
        // Outside the turbulent range it says so.
        EXPECT_EQ(re < 1e4, !r.flow.warnings.empty() &&
                                r.flow.warnings.front().find("Re≥10000") != std::string::npos)
            << c.name << " at " << re;
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, RegimeSideTest, testing::ValuesIn(kSides));

// A straight side at one Prandtl number, 18 m long, swept from Re 100 to 10⁵.
struct SweepCase {
    const char* name;
    bool annulus;
    double pr;
};

class ContinuityTest : public testing::TestWithParam<SweepCase> {};

// The side's pressure drop per w², without fittings: the friction factor times a constant.
double FrictionOf(const SideCase& c, double re) {
    if (c.annulus) {
        AnnulusDropIn in;
        in.outerInner = 0.05;
        in.innerOuter = 0.032;
        in.w = re * kPi * c.viscosity * (in.outerInner + in.innerOuter) / 4;
        in.density = 980;
        in.viscosity = c.viscosity;
        in.roughness = 0.0001;
        in.passes = 3;
        in.length = 6;
        return *AnnulusPressureDrop(in, 0) / (in.w * in.w);
    }
    InnerDropIn in;
    in.innerInner = 0.026;
    in.w = re * kPi * c.viscosity * in.innerInner / 4;
    in.density = 980;
    in.viscosity = c.viscosity;
    in.roughness = 0.0001;
    in.passes = 3;
    in.length = 6;
    return *InnerPressureDrop(in, 0) / (in.w * in.w);
}

// Steps 0.1 % apart through 2000, 2300 and 10⁴ (each met from just below as well): no film
// coefficient and no friction factor moves by more than 3 % from one step to the next.
TEST_P(ContinuityTest, NeighboursDifferByLittle) {
    const SweepCase& sc = GetParam();
    const SideCase c{sc.name, sc.annulus, 0.001, sc.pr * 0.6 / 0.001, 0.6, 18, false};
    std::vector<double> res;
    for (double re = 100; re <= 1e5; re *= 1.001)
        res.push_back(re);
    for (const double limit : {2000.0, kLaminarLimit, kTurbulentLimit}) {
        res.push_back(limit * (1 - 1e-9));
        res.push_back(limit);
    }
    std::sort(res.begin(), res.end());
    double lastH = At(c, res.front()).h, lastF = FrictionOf(c, res.front());
    for (std::size_t i = 1; i < res.size(); ++i) {
        const double h = At(c, res[i]).h, f = FrictionOf(c, res[i]);
        ASSERT_LT(std::fabs(h / lastH - 1), 0.03) << sc.name << ", film at Re " << res[i];
        ASSERT_LT(std::fabs(f / lastF - 1), 0.03) << sc.name << ", friction at Re " << res[i];
        lastH = h;
        lastF = f;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sweeps, ContinuityTest,
    testing::Values(SweepCase{"tube, Pr 0.7", false, 0.7}, SweepCase{"tube, Pr 7", false, 7},
                    SweepCase{"tube, Pr 70", false, 70}, SweepCase{"tube, Pr 500", false, 500},
                    SweepCase{"annulus, Pr 0.7", true, 0.7}, SweepCase{"annulus, Pr 7", true, 7},
                    SweepCase{"annulus, Pr 70", true, 70},
                    SweepCase{"annulus, Pr 500", true, 500}));

TEST(Regimes, TransitionBlendsTheEnds) {
    // Water in a 26 mm tube, 18 m, Re 5800: VDI G1's linear blend of the laminar value at 2300
    // and the turbulent value at 10⁴.
    const SideCase& c = kSides[0];
    const double g = (5800.0 - 2300) / (1e4 - 2300);
    const double expected = (1 - g) * At(c, 2300 * (1 - 1e-15)).h + g * At(c, 1e4).h;
    const FilmResult r = At(c, 5800);
    EXPECT_NEAR(r.h, expected, 1e-9 * expected);
    EXPECT_TRUE(r.flow.usesLength);
    EXPECT_NE(r.flow.correlation.find("过渡区插值"), std::string::npos);
    // The original method's turbulent formula overstates it by a fifth.
    EXPECT_GT(At(c, 5800, FilmMethod::Original).h / r.h, 1.15);
}

TEST(Regimes, LaminarTubeOverItsLength) {
    const SideCase& c = kSides[2]; // oil, 18 m
    const FilmResult r = At(c, 1000);
    const double pr = 2000 * 0.02 / 0.13;
    EXPECT_DOUBLE_EQ(r.h, TubeLaminarNusselt(1000, pr, 0.026 / 18) * 0.13 / 0.026);
    EXPECT_TRUE(r.flow.usesLength);
    EXPECT_EQ(r.flow.regime, Regime::Laminar);
    EXPECT_STREQ(RegimeName(r.flow.regime), "层流");
    // Without a length the flow is taken as fully developed.
    SideCase developed = c;
    developed.length = 0;
    EXPECT_DOUBLE_EQ(At(developed, 1000).h, 3.66 * 0.13 / 0.026);
    EXPECT_FALSE(At(developed, 1000).flow.usesLength);
}

struct WarningCase {
    const char* name;
    std::function<FlowInfo()> flow;
    const char* fragment; // nullptr: no warning
};

class FlowWarningTest : public testing::TestWithParam<WarningCase> {};

TEST_P(FlowWarningTest, SaysWhichRangeIsLeft) {
    const WarningCase& w = GetParam();
    const FlowInfo f = w.flow();
    if (!w.fragment) {
        EXPECT_TRUE(f.warnings.empty()) << w.name << ": " << f.warnings.front();
        return;
    }
    ASSERT_FALSE(f.warnings.empty()) << w.name;
    std::string all;
    for (const std::string& s : f.warnings)
        all += s + "|";
    EXPECT_NE(all.find(w.fragment), std::string::npos) << w.name << ": " << all;
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, FlowWarningTest,
    testing::Values(
        WarningCase{"water in range", [] { return At(kSides[0], 5e4).flow; }, nullptr},
        WarningCase{"laminar at Pr 1540",
                    [] {
                        return At({"heavy oil", false, 0.1, 2000, 0.13, 18, false}, 500).flow;
                    },
                    "VDI 层流关联式"},
        WarningCase{"original method, Dittus-Boelter at Pr 300",
                    [] {
                        return At({"oil", false, 0.0029, 13500, 0.13, 18, false}, 5e4,
                                  FilmMethod::Original)
                            .flow;
                    },
                    "Dittus-Boelter"},
        WarningCase{"Gnielinski at Pr 1540",
                    [] {
                        return At({"heavy oil", false, 0.1, 2000, 0.13, 18, false}, 5e4).flow;
                    },
                    "Gnielinski"},
        WarningCase{"Gnielinski above Re 1e6", [] { return At(kSides[0], 2e6).flow; }, "Re≤10⁶"},
        WarningCase{"original method, turbulent in a short tube",
                    [] {
                        return At({"water, 0.2 m", false, 0.000801, 4180, 0.618, 0.2, false}, 5e4,
                                  FilmMethod::Original)
                            .flow;
                    },
                    "L/d"},
        WarningCase{
            "Gnielinski, tube shorter than its diameter",
            [] {
                return At({"water, 0.02 m", false, 0.000801, 4180, 0.618, 0.02, false}, 5e4).flow;
            },
            "L/d"},
        WarningCase{"slow liquid",
                    [] {
                        FlowInfo f;
                        f.warnings.push_back(VelocityWarning(0.2, false));
                        return f;
                    },
                    "0.3～3 m/s"},
        WarningCase{"fast gas",
                    [] {
                        FlowInfo f;
                        f.warnings.push_back(VelocityWarning(40, true));
                        return f;
                    },
                    "5～30 m/s"}));

TEST(Velocity, UsualRanges) {
    EXPECT_TRUE(VelocityWarning(0.3, false).empty());
    EXPECT_TRUE(VelocityWarning(3.0, false).empty());
    EXPECT_FALSE(VelocityWarning(3.1, false).empty());
    EXPECT_TRUE(VelocityWarning(5, true).empty());
    EXPECT_TRUE(VelocityWarning(30, true).empty());
    EXPECT_FALSE(VelocityWarning(4.9, true).empty());
}

// The warning writes the velocity as printf's %.3g does, digit for digit.
TEST(Velocity, WarningWritesThreeSignificantDigits) {
    const double speeds[] = {0.2,    0.299999, 3.0000001, 3.14159, 12.345, 0.000123456,
                             1234.5, 9.995e-5, 1e21,      -2.5,    40,     29999.4};
    for (const double u : speeds)
        for (const bool gas : {false, true}) {
            const std::string w = VelocityWarning(u, gas);
            if (w.empty()) continue;
            EXPECT_EQ(w, Format("%s流速 %.3g m/s 超出常用范围 %g～%g m/s", gas ? "气体" : "液体", u,
                                gas ? 5.0 : 0.3, gas ? 30.0 : 3.0));
        }
}

InnerCondensingIn Pentane() {
    // The vapour of Hewitt et al.'s worked example condensing completely in a 30 mm tube.
    InnerCondensingIn in;
    in.w = 500 * kPi / 4 * 0.03 * 0.03;
    in.density = 582.9;
    in.innerInner = 0.03;
    in.cp = 2520;
    in.viscosity = 159e-6;
    in.conductivity = 0.098;
    in.vapourDensity = 6.36;
    return in;
}

TEST(InnerCondensing, BoykoKruzhilinMeanOfBothEnds) {
    InnerCondensingIn in = Pentane();
    const FilmResult r = InnerCondensing(in);
    const auto at = [&](double x) {
        return BoykoKruzhilin(in.w, 6.36, 582.9, 0.098, 159e-6, 2520, 0.03, x);
    };
    EXPECT_NEAR(r.h, (at(1) + at(0)) / 2, 1e-9 * r.h);
    EXPECT_NEAR(r.h, 6342.23, 0.01);
    EXPECT_EQ(r.flow.regime, Regime::Condensing);
    EXPECT_FALSE(r.flow.usesLength);
    EXPECT_NEAR(r.flow.re, 4 * in.w / (kPi * 0.03 * 159e-6), 1e-6);
    EXPECT_TRUE(r.flow.warnings.empty());
    // Not the steam formula: the same flow of steam-like water gets another coefficient.
    in.method = FilmMethod::Original;
    in.tt1 = 100;
    EXPECT_GT(std::fabs(InnerCondensing(in).h / r.h - 1), 0.2);
    // The coil factor on a helical coil.
    in = Pentane();
    in.coil = {true, 0.5, 1.5};
    EXPECT_NEAR(InnerCondensing(in).h, r.h * (1 + 3.5 * 0.03 / 0.5), 1e-9 * r.h);
    // A small condensate flow leaves the liquid term's turbulent range.
    in = Pentane();
    in.w /= 100;
    EXPECT_FALSE(InnerCondensing(in).flow.warnings.empty());
    // Every property is needed.
    in = Pentane();
    in.vapourDensity = 0;
    EXPECT_THROW(InnerCondensing(in), kernel::KernelError);
}

TEST(AnnulusFriction, LaminarStraightAnnulusOnly) {
    AnnulusDropIn in;
    in.w = 0.5;
    in.density = 850;
    in.viscosity = 0.05;
    in.roughness = 0.0001;
    in.outerInner = 0.064;
    in.innerOuter = 0.032;
    in.passes = 2;
    in.length = 3;
    const double de = 0.032, dI = 0.064, dO = 0.032;
    const double re = ReynoldsNumber(in.w, in.viscosity, dI + dO);
    ASSERT_LT(re, 2000);
    const double u = 4 * in.w / (kPi * in.density * (dI * dI - dO * dO));
    const double head = in.density * u * u / 2;
    // The straight double pipe's regimes take one velocity head per hairpin, the others ζ per
    // pass.
    const auto drop = [&](double lambda, double losses) {
        return (lambda * 2 * 3 / de + losses) * head;
    };
    const double laminar = 64 * 0.25 / (1 + 0.25 + 0.75 / std::log(0.5)); // a = 0.5
    EXPECT_NEAR(*AnnulusPressureDrop(in, 2.8), drop(laminar / re, 1), 1e-6);
    in.method = FilmMethod::Original;
    EXPECT_NEAR(*AnnulusPressureDrop(in, 2.8), drop(64 / re, 2 * 2.8), 1e-6);
    // The kettle's jacket keeps 64/Re.
    in.method = FilmMethod::Regimes;
    in.shape = Shape::Kettle;
    EXPECT_NEAR(*AnnulusPressureDrop(in, 2.8), drop(64 / re, 2 * 2.8), 1e-6);
    EXPECT_THROW(AnnulusLaminarFrictionConstant(1.2), kernel::KernelError);
}

} // namespace
