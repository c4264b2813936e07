// The helical coil under the regimes method: VDI G3's film, Schmidt's friction, the pitch's
// correction of the coil diameter.
#include "kernels/Film.h"
#include "kernels/KernelCheck.h"
#include "kernels/PressureDrop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace tubalon;
using namespace tubalon::kernel;

namespace {

struct Worked {
    const char* name;
    std::function<double()> value;
    double expected;
    double relative; // tolerance, relative
};
class CoilWorkedTest : public testing::TestWithParam<Worked> {};

TEST_P(CoilWorkedTest, Value) {
    const Worked& w = GetParam();
    EXPECT_NEAR(w.value(), w.expected, w.relative * std::fabs(w.expected)) << w.name;
}

INSTANTIATE_TEST_SUITE_P(
    Sources, CoilWorkedTest,
    testing::Values(
        // fluids: helical_laminar_fd_Schmidt(250, 0.02, 0.1).
        Worked{"Schmidt laminar friction, Re 250, d/D 0.2",
               [] { return SchmidtCoilLaminarFriction(250, 0.2); }, 0.47460725672835236, 1e-12},
        // fluids: helical_turbulent_fd_Schmidt(1e4, 0.01, 0.02), with its smooth Colebrook λ_s.
        Worked{"Schmidt turbulent friction, Re 1e4, d/D 0.5",
               [] { return SchmidtCoilTurbulentFriction(1e4, 0.5, FrictionFactor(0, 1, 1e4)); },
               0.08875550767040916, 1e-6},
        // The straight tube at vanishing curvature: 64/Re and Blasius.
        Worked{"Schmidt laminar, straight limit", [] { return CoilFrictionFactor(1000, 1e-12); },
               0.064, 1e-9},
        Worked{"Schmidt turbulent, straight limit", [] { return CoilFrictionFactor(5e4, 1e-12); },
               0.3164 / std::pow(5e4, 0.25), 1e-6},
        // Above 2.2·10⁴ Schmidt's second form: Re 5·10⁴, d/D 0.1, by hand.
        Worked{"Schmidt turbulent friction, Re 5e4, d/D 0.1",
               [] { return CoilFrictionFactor(5e4, 0.1); },
               0.3164 / std::pow(5e4, 0.25) *
                   (1 + 0.0823 * 1.1 * std::pow(0.1, 0.53) * std::pow(5e4, 0.25)),
               1e-12},
        // VDI G3 eq. 5 and 6 evaluated by hand from the printed equations.
        Worked{"VDI G3 laminar, Re 1000, Pr 7, d/D 0.02",
               [] { return CoilVdiLaminarNusselt(1000, 7, 0.02); }, 16.32691453023598, 1e-12},
        Worked{"VDI G3 laminar, straight limit",
               [] { return CoilVdiLaminarNusselt(1e-9, 7, 0.05); }, 3.66, 1e-4},
        Worked{"VDI G3 xi, Re 3e4, d/D 0.05", [] { return CoilVdiXi(3e4, 0.05); },
               0.03074940502651576, 1e-12},
        Worked{"VDI G3 turbulent, Re 3e4, Pr 7, d/D 0.05",
               [] { return CoilVdiTurbulentNusselt(3e4, 7, 0.05); }, 260.89569677683187, 1e-12},
        Worked{"VDI G3 turbulent, Re 1e5, Pr 0.7, d/D 0.05",
               [] { return CoilVdiTurbulentNusselt(1e5, 0.7, 0.05); }, 251.83859628429613, 1e-12},
        // Against Schmidt's own turbulent film at ht's documented point
        // (helical_turbulent_Nu_Schmidt(2e5, 0.7, 0.01, 0.2) = 466.257): within 6 %.
        Worked{"VDI G3 turbulent against Schmidt, Re 2e5, Pr 0.7, d/D 0.05",
               [] { return CoilVdiTurbulentNusselt(2e5, 0.7, 0.05); }, 466.2569996832083, 0.06},
        // D = Dc·(1 + (h/(π·Dc))²), h = p·d_o.
        Worked{"curvature diameter, Dc 0.5, p 1.5, d_o 0.032",
               [] {
                   return CurvatureDiameter(Coil{true, 0.5, 1.5, 0.032}, "test");
               },
               0.5004668880142239, 1e-12},
        Worked{"curvature diameter without d_o",
               [] {
                   return CurvatureDiameter(Coil{true, 0.5, 1.5, 0}, "test");
               },
               0.5, 0}));

// One side of a coil of diameter d/x at Re, the fluid at Pr (λ 0.6, μ 0.001).
struct Probe {
    bool annulus;
    double pr, x;
};

FilmResult Film(const Probe& p, double re) {
    const double mu = 0.001;
    if (p.annulus) {
        AnnulusSinglePhaseIn in;
        in.cp = p.pr * 0.6 / mu;
        in.density = 980;
        in.viscosity = mu;
        in.conductivity = 0.6;
        in.outerInner = 0.05;
        in.innerOuter = 0.032;
        in.coil = {true, 0.018 / p.x, 1.5, 0};
        in.w = re * kPi * mu * (in.outerInner + in.innerOuter) / 4;
        return AnnulusSinglePhase(in);
    }
    InnerSinglePhaseIn in;
    in.cp = p.pr * 0.6 / mu;
    in.density = 980;
    in.viscosity = mu;
    in.conductivity = 0.6;
    in.innerInner = 0.026;
    in.coil = {true, 0.026 / p.x, 1.5, 0};
    in.w = re * kPi * mu * in.innerInner / 4;
    return InnerSinglePhase(in);
}

// Both sides follow VDI G3 on their d/D: laminar, the interpolation, turbulent.
TEST(CoilFilm, VdiG3ByRegime) {
    for (const bool annulus : {false, true}) {
        const Probe p{annulus, 7, 0.05};
        const double d = annulus ? 0.018 : 0.026, k = 0.6 / d;
        const double crit = CoilCriticalReynolds(0.05);
        FilmResult r = Film(p, 1000);
        EXPECT_EQ(r.flow.regime, Regime::Laminar);
        EXPECT_NEAR(r.h, CoilVdiLaminarNusselt(1000, 7, 0.05) * k, 1e-9 * r.h);
        EXPECT_NE(r.flow.correlation.find("VDI G3 盘管层流"), std::string::npos);
        EXPECT_EQ(r.flow.correlation.find("环隙当量直径") != std::string::npos, annulus);
        const double re = (crit + 2.2e4) / 2;
        r = Film(p, re);
        EXPECT_EQ(r.flow.regime, Regime::Transition);
        const double g = (2.2e4 - re) / (2.2e4 - crit);
        EXPECT_NEAR(r.h,
                    (g * CoilVdiLaminarNusselt(crit, 7, 0.05) +
                     (1 - g) * CoilVdiTurbulentNusselt(2.2e4, 7, 0.05)) *
                        k,
                    1e-9 * r.h);
        EXPECT_NE(r.flow.correlation.find("VDI G3 过渡区插值"), std::string::npos);
        r = Film(p, 5e4);
        EXPECT_EQ(r.flow.regime, Regime::Turbulent);
        EXPECT_NEAR(r.h, CoilVdiTurbulentNusselt(5e4, 7, 0.05) * k, 1e-9 * r.h);
        EXPECT_NE(r.flow.correlation.find("VDI G3 盘管湍流"), std::string::npos);
        EXPECT_TRUE(r.flow.warnings.empty()) << r.flow.warnings.front();
        EXPECT_FALSE(r.flow.usesLength);
        // Above Schmidt's data it says so.
        r = Film(p, 2e5);
        ASSERT_EQ(r.flow.warnings.size(), 1u);
        EXPECT_NE(r.flow.warnings[0].find("1.5×10⁵"), std::string::npos);
    }
}

// The pitch enters through D: a steep coil has a larger curvature diameter, a later critical Re.
TEST(CoilFilm, PitchCorrectsTheCoilDiameter) {
    InnerSinglePhaseIn in;
    in.cp = 4180;
    in.density = 998;
    in.viscosity = 0.001;
    in.conductivity = 0.6;
    in.innerInner = 0.02;
    in.w = 1000 * kPi * 0.001 * 0.02 / 4;
    in.coil = {true, 0.2, 20, 0.025};
    const double dc = 0.2 * (1 + std::pow(20 * 0.025 / (kPi * 0.2), 2));
    EXPECT_NEAR(InnerSinglePhase(in).h,
                CoilVdiLaminarNusselt(1000, 4180 * 0.001 / 0.6, 0.02 / dc) * 0.6 / 0.02, 1e-9);
    // Without d_o the coil diameter itself: the tighter curvature gives more.
    const double withPitch = InnerSinglePhase(in).h;
    in.coil.pipeOuter = 0;
    EXPECT_GT(InnerSinglePhase(in).h, withPitch);
}

// Re 100 → 10⁵ in steps 0.1 % apart, through the critical Re and 2.2·10⁴ (each met from just
// below as well): the film moves by less than 3 % from one step to the next everywhere, the
// friction factor too except at the critical Re, where Schmidt's two factors part by up to 10 %.
struct SweepCase {
    double pr, x;
};
class CoilContinuityTest : public testing::TestWithParam<SweepCase> {};

TEST_P(CoilContinuityTest, NeighboursDifferByLittle) {
    const SweepCase sc = GetParam();
    const double crit = CoilCriticalReynolds(sc.x);
    std::vector<double> res;
    for (double re = 100; re <= 1e5; re *= 1.001)
        res.push_back(re);
    for (const double limit : {crit, 2.2e4}) {
        res.push_back(limit * (1 - 1e-9));
        res.push_back(limit);
    }
    std::sort(res.begin(), res.end());
    for (const bool annulus : {false, true}) {
        const Probe p{annulus, sc.pr, sc.x};
        double lastH = 0, lastF = 0, lastRe = 0;
        int jumps = 0;
        for (const double re : res) {
            const double h = Film(p, re).h, f = CoilFrictionFactor(re, sc.x);
            if (lastRe > 0) {
                EXPECT_LT(std::fabs(h / lastH - 1), 0.03)
                    << "h, Pr " << sc.pr << " d/D " << sc.x << " at Re " << re;
                const bool atCrit = lastRe < crit && re >= crit;
                EXPECT_LT(std::fabs(f / lastF - 1), atCrit ? 0.10 : 0.03)
                    << "friction, d/D " << sc.x << " at Re " << re;
                if (std::fabs(f / lastF - 1) > 0.03) ++jumps;
            }
            lastH = h;
            lastF = f;
            lastRe = re;
        }
        EXPECT_LE(jumps, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CoilContinuityTest,
                         testing::Values(SweepCase{0.7, 0.02}, SweepCase{7, 0.02},
                                         SweepCase{100, 0.02}, SweepCase{500, 0.02},
                                         SweepCase{0.7, 0.1}, SweepCase{7, 0.1},
                                         SweepCase{100, 0.1}, SweepCase{500, 0.1}));

InnerDropIn CoilTube(double re) {
    InnerDropIn in;
    in.density = 998;
    in.viscosity = 0.001;
    in.roughness = 0;
    in.innerInner = 0.02;
    in.innerOuter = 0.025;
    in.w = re * kPi * 0.001 * 0.02 / 4;
    in.passes = 10;
    in.length = 0.5;
    in.shape = Shape::Helical;
    in.pitchFilled = true;
    in.pitch = 1.5;
    return in;
}

AnnulusDropIn CoilAnnulus(double re) {
    AnnulusDropIn in;
    in.density = 998;
    in.viscosity = 0.001;
    in.roughness = 0;
    in.outerInner = 0.04;
    in.innerOuter = 0.025;
    in.w = re * kPi * 0.001 * (0.04 + 0.025) / 4;
    in.passes = 10;
    in.length = 0.5;
    in.shape = Shape::Helical;
    in.pitchFilled = true;
    in.pitch = 1.5;
    return in;
}

// Schmidt's laminar coil written out: λ·L/d·ρu²/2 over the developed length of the turns, D
// with the pitch's correction.
double SchmidtDrop(double re, double d, double length) {
    const double dc = 0.5 * (1 + std::pow(1.5 * 0.025 / (kPi * 0.5), 2));
    const double x = d / dc;
    const double lambda =
        64 / re * (1 + 0.14 * std::pow(x, 0.97) * std::pow(re, 1 - 0.644 * std::pow(x, 0.312)));
    const double u = re * 0.001 / (998 * d);
    return lambda * length / d * 998 * u * u / 2;
}

TEST(CoilDrop, LaminarFollowsSchmidt) {
    const double turns = 10 * std::sqrt(kPi * kPi * 0.25 + std::pow(1.5 * 0.025, 2));
    const InnerDropIn t = CoilTube(1000);
    const double expected = SchmidtDrop(1000, 0.02, turns);
    EXPECT_NEAR(*InnerPressureDrop(t, 0), expected, 0.05 * expected);
    // About twice what the straight factor times Jeschke's gave.
    InnerDropIn old = t;
    old.method = FilmMethod::Original;
    const double ratio = *InnerPressureDrop(t, 0) / *InnerPressureDrop(old, 0);
    EXPECT_GT(ratio, 1.8);
    EXPECT_LT(ratio, 2.2);
    // The annulus on d_h = D_i − d_o with d_h/D.
    const AnnulusDropIn a = CoilAnnulus(1000);
    const double annulusExpected = SchmidtDrop(1000, 0.015, turns);
    EXPECT_NEAR(*AnnulusPressureDrop(a, 0), annulusExpected, 0.05 * annulusExpected);
}

TEST(CoilDrop, TurbulentTakesSchmidtWithBlasius) {
    const double turns = 10 * std::sqrt(kPi * kPi * 0.25 + std::pow(1.5 * 0.025, 2));
    const double dc = 0.5 * (1 + std::pow(1.5 * 0.025 / (kPi * 0.5), 2));
    for (const double re : {8000.0, 3e4}) {
        const InnerDropIn t = CoilTube(re);
        const double u = re * 0.001 / (998 * 0.02);
        const double expected = CoilFrictionFactor(re, 0.02 / dc) * turns / 0.02 * 998 * u * u / 2;
        EXPECT_NEAR(*InnerPressureDrop(t, 0), expected, 1e-9 * expected) << re;
    }
}

TEST(CoilDrop, FrictionInfoNamesSchmidtAndWarns) {
    FrictionInfo info;
    ASSERT_TRUE(InnerPressureDrop(CoilTube(1000), 0, &info));
    EXPECT_EQ(info.correlation, "Schmidt（1967）盘管层流，光滑管");
    EXPECT_TRUE(info.warnings.empty());
    ASSERT_TRUE(AnnulusPressureDrop(CoilAnnulus(3e4), 0, &info));
    EXPECT_EQ(info.correlation, "Schmidt（1967）盘管湍流，光滑管，按环隙当量直径近似");
    EXPECT_TRUE(info.warnings.empty());
    // Outside Schmidt's Re range.
    ASSERT_TRUE(InnerPressureDrop(CoilTube(50), 0, &info));
    ASSERT_EQ(info.warnings.size(), 1u);
    EXPECT_NE(info.warnings[0].find("Re>100"), std::string::npos);
    ASSERT_TRUE(InnerPressureDrop(CoilTube(2e5), 0, &info));
    ASSERT_EQ(info.warnings.size(), 1u);
    EXPECT_NE(info.warnings[0].find("1.5×10⁵"), std::string::npos);
    // A rough wall the smooth-tube factor leaves out is named; a slight one is not.
    InnerDropIn rough = CoilTube(5e4);
    rough.roughness = 0.0002;
    ASSERT_TRUE(InnerPressureDrop(rough, 0, &info));
    ASSERT_EQ(info.warnings.size(), 1u);
    EXPECT_NE(info.warnings[0].find("粗糙度"), std::string::npos);
    rough.roughness = 1e-7;
    ASSERT_TRUE(InnerPressureDrop(rough, 0, &info));
    EXPECT_TRUE(info.warnings.empty());
    // The original method keeps its factor and says so.
    InnerDropIn old = CoilTube(1000);
    old.method = FilmMethod::Original;
    ASSERT_TRUE(InnerPressureDrop(old, 0, &info));
    EXPECT_EQ(info.correlation, "64/Re（Re≤2000）与 Colebrook×盘管系数");
    EXPECT_TRUE(info.warnings.empty());
}

} // namespace
