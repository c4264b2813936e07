#include "kernels/Wall.h"

#include "kernels/KernelCheck.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace tubalon;
using namespace tubalon::kernel;

namespace {

// A 60×5 mild steel shell under 50 mm of rock wool, by the original formulas.
InsulationIn Example() {
    InsulationIn in;
    in.original = true;
    in.outerOuter = 0.06;
    in.outerInner = 0.05;
    in.annulusFilm = 1000;
    in.rs = 0.0002;
    in.shellConductivity = 52.34;
    in.thickness = 0.05;
    in.insulationConductivity = 0.033;
    in.tr1 = in.tr2 = 80;
    in.ta = 20;
    return in;
}

TEST(Insulation, WorkedExampleWithWallThickness) {
    const InsulationOut out = InsulationSurface(Example());
    EXPECT_NEAR(out.tw, 22.7190, 0.00005);
    EXPECT_NEAR(out.kl, 1.15301, 0.000005);
    EXPECT_NEAR(out.twa, 79.8932, 0.00005);
    EXPECT_LE(out.rounds, 6);
}

TEST(Insulation, NoInsulationIsTheBareWall) {
    InsulationIn in = Example();
    in.thickness = 0;
    in.insulationConductivity = 0; // not used without a layer
    const InsulationOut out = InsulationSurface(in);
    // Surface balance on the bare pipe: (Tm − T)/R = hl(T)·(T − Ta).
    EXPECT_NEAR((80 - out.tw) / out.resistance, SurfaceCoefficient(out.tw, 20) * (out.tw - 20),
                1e-3);
    // Without insulation the outer wall is the surface.
    EXPECT_NEAR(out.twa, out.tw, 1e-4);
}

TEST(Insulation, ColderThanAmbient) {
    InsulationIn in = Example();
    in.tr1 = in.tr2 = 5;
    const InsulationOut out = InsulationSurface(in);
    EXPECT_GT(out.tw, 5);
    EXPECT_LT(out.tw, 20);
    EXPECT_LT(HeatLoss(out.kl, in.outerOuter, 1.0, 5, in.ta), 0);
}

TEST(Insulation, BadInputsRaise) {
    const struct {
        void (*change)(InsulationIn&);
    } cases[] = {
        {[](InsulationIn& in) { in.outerOuter = 0.05; }},
        {[](InsulationIn& in) { in.annulusFilm = 0; }},
        {[](InsulationIn& in) { in.thickness = -0.01; }},
        {[](InsulationIn& in) { in.shellConductivity = 0; }},
        {[](InsulationIn& in) { in.insulationConductivity = 0; }},
    };
    for (const auto& c : cases) {
        InsulationIn in = Example();
        c.change(in);
        EXPECT_THROW(InsulationSurface(in), kernel::KernelError);
    }
}

// The cylindrical shell per outer area of the pipe: ht library, R_cylinder(0.9, 1, 20, 10) =
// 8.38432e-5 K/W for a 50 mm shell on 0.9 m, λ 20, 10 m; times π·0.9·10 m², 2.37056e-3 m²·K/W.
// The arithmetic mean of the original formulas gives 2.36842e-3.
TEST(Insulation, LogarithmicResistance) {
    EXPECT_NEAR(InsulationResistance(0.9, 0.05, 20), 8.38432e-5 * kPi * 0.9 * 10, 5e-9);
    EXPECT_NEAR(0.05 * 0.9 / (0.95 * 20), 2.36842e-3, 5e-9);
}

// Dry air: μ, λ and Pr at 300 K and 350 K against Incropera et al., 6th ed., Table A.4; the
// density and viscosity at sea level of the U.S. Standard Atmosphere (1976), 288.15 K and
// 101 325 Pa: 1.2250 kg/m³, 1.7894e-5 Pa·s.
TEST(Air, PublishedProperties) {
    const struct {
        double kelvin, viscosity, conductivity, prandtl;
    } cases[] = {
        {300, 184.6e-7, 26.3e-3, 0.707},
        {350, 208.2e-7, 30.0e-3, 0.700},
    };
    for (const auto& c : cases) {
        const Air a = AirAt(c.kelvin - 273.15);
        EXPECT_NEAR(a.viscosity, c.viscosity, 0.005 * c.viscosity) << c.kelvin;
        EXPECT_NEAR(a.conductivity, c.conductivity, 0.005 * c.conductivity) << c.kelvin;
        EXPECT_NEAR(a.heatCapacity * a.viscosity / a.conductivity, c.prandtl, 0.01 * c.prandtl)
            << c.kelvin;
        EXPECT_NEAR(a.expansion, 1 / c.kelvin, 1e-12) << c.kelvin;
    }
    const Air sea = AirAt(15);
    EXPECT_NEAR(sea.density, 1.2250, 0.0005);
    EXPECT_NEAR(sea.viscosity, 1.7894e-5, 0.002 * 1.7894e-5);
}

// Churchill–Chu on a horizontal cylinder: ht library, Nu_horizontal_cylinder_Churchill_Chu
// (Pr 0.69, Gr 2.63e9) = 139.135, after Incropera et al.; and the vertical plate of Kettle.h
// for the same group is larger (0.825 against 0.60).
TEST(SurfaceCoefficient, ChurchillChuHorizontalCylinder) {
    EXPECT_NEAR(ChurchillChuHorizontalNusselt(0.69 * 2.63e9, 0.69), 139.135, 0.001);
}

// A standing surface takes Churchill–Chu's vertical plate over its height: Incropera et al., 6th
// ed., Example 9.2, a 0.71 m high plate at 232 °C in air at 23 °C, Nu_L = 147.2 with λ = 0.0338
// W/(m·K) at 400 K (Table A.4), h = 147.2 × 0.0338/0.71 = 7.01 W/(m²·K); without radiation.
TEST(SurfaceCoefficient, VerticalWallOfTheStandingKettle) {
    EXPECT_NEAR(NaturalSurfaceCoefficient(1.0, 0.71, 0, 232, 23), 7.01, 0.03 * 7.01);
    // The same surface lying, over its diameter of 0.71 m: the cylinder's smaller constant.
    EXPECT_LT(NaturalSurfaceCoefficient(0.71, 0, 0, 232, 23),
              NaturalSurfaceCoefficient(0.71, 0.71, 0, 232, 23));
}

// The slope the surface balance's Newton steps take is the coefficient's derivative: against a
// central difference, lying and standing, warmer and colder than the air, near it and far.
TEST(SurfaceCoefficient, SlopeIsTheDerivative) {
    const struct {
        double diameter, height, emissivity, t, ta;
    } cases[] = {
        {0.157, 0, 0.9, 23.7, 20},  {0.057, 0, 0.9, 70, 20}, {1.0, 0.71, 0, 232, 23},
        {0.912, 1.2, 0.85, 45, 25}, {0.06, 0, 0.5, -30, 20}, {0.3, 0, 0.9, 20.001, 20},
        {2.0, 0, 0.1, 400, -10},    {0.1, 2.5, 0.9, 5, 30},
    };
    for (const auto& c : cases) {
        const CoefficientSlope s =
            NaturalSurfaceCoefficientSlope(c.diameter, c.height, c.emissivity, c.t, c.ta);
        EXPECT_EQ(s.value, NaturalSurfaceCoefficient(c.diameter, c.height, c.emissivity, c.t, c.ta))
            << c.t;
        const double h = 1e-4 * std::max(1e-3, std::fabs(c.t - c.ta));
        const double fd =
            (NaturalSurfaceCoefficient(c.diameter, c.height, c.emissivity, c.t + h, c.ta) -
             NaturalSurfaceCoefficient(c.diameter, c.height, c.emissivity, c.t - h, c.ta)) /
            (2 * h);
        EXPECT_NEAR(s.slope, fd, 1e-5 * std::fabs(fd) + 1e-9) << c.t << " " << c.ta;
    }
}

// Radiation, Incropera et al., 6th ed., Example 9.3: a pipe of 0.1 m at 438 K, ε 0.85, in a
// room at 296 K radiates ε·σ·π·D·(T⁴ − T_a⁴) = 441 W per metre.
TEST(SurfaceCoefficient, Radiation) {
    const double t = 438 - 273.15, ta = 296 - 273.15;
    EXPECT_NEAR(RadiationCoefficient(0.85, t, ta) * kPi * 0.1 * (t - ta), 441, 0.5);
    EXPECT_EQ(RadiationCoefficient(0, t, ta), 0);
}

// The insulated water-water example (examples/water-water.sh): a 57×3.5 mm shell of mild steel
// under 50 mm of rock wool (λ 0.033), annulus water at 70 °C mean with h 5246 W/(m²·K) and
// fouling 0.0002, air at 20 °C, a painted surface (ε 0.9). By hand, with air from Incropera's
// Table A.4 interpolated at the film temperature: R = 0.87555 m²·K/W per outer pipe area,
// t_w = 22.59 °C, Ra_D = 9.95e5, Nu_D = 14.51, h_c = 2.39 and h_r = 5.21 W/(m²·K), a loss of
// 9.697 W per metre of pipe.
TEST(Insulation, WaterWaterExampleByHand) {
    InsulationIn in;
    in.outerOuter = 0.057;
    in.outerInner = 0.05;
    in.annulusFilm = 5246.12;
    in.rs = 0.0002;
    in.shellConductivity = 52.34;
    in.thickness = 0.05;
    in.insulationConductivity = 0.033;
    in.tr1 = 80;
    in.tr2 = 60;
    in.ta = 20;
    const InsulationOut out = InsulationSurface(in);
    EXPECT_NEAR(out.resistance, 0.87555, 0.00001);
    EXPECT_NEAR(out.tw, 22.59, 0.05);
    const double perMetre = HeatLoss(out.kl, in.outerOuter, 1, 70, in.ta);
    EXPECT_NEAR(perMetre, 9.697, 0.02 * 9.697);
    // The original formulas give less resistance and a surface coefficient of 9.53.
    in.original = true;
    EXPECT_GT(HeatLoss(InsulationSurface(in).kl, in.outerOuter, 1, 70, in.ta), perMetre);
}

TEST(Overall, WorkedExampleWithWallThickness) {
    OverallIn in{1000, 0.0002, 0.025, 0.02, 52.34, 2000, 0.0002, std::nullopt};
    EXPECT_NEAR(OverallCoefficient(in), 469.909, 0.0005);
    // Condensing annulus with RtD filled by 0.0002: a usable coefficient, not a vanishing one.
    EXPECT_GT(OverallCoefficient(in), 100);
    in.innerOuter = 0.02;
    EXPECT_THROW(OverallCoefficient(in), kernel::KernelError);
}

// Kl carries the annulus fluid's heat to ambient per unit of the outer pipe's outer surface:
// QL = Kl·π·D_o·La·(Tm − Ta). The same heat leaves the insulation surface, so it also equals
// hl(Tw)·π·(D_o + 2δ)·La·(Tw − Ta), with and without insulation.
TEST(HeatLoss, FromTheFluidOverTheOuterPipeSurface) {
    for (const double thickness : {0.05, 0.02, 0.0}) {
        InsulationIn in = Example();
        in.thickness = thickness;
        const InsulationOut out = InsulationSurface(in);
        const double la = 10;
        const double ql = HeatLoss(out.kl, in.outerOuter, la, 80, in.ta);
        EXPECT_NEAR(ql, out.kl * kPi * 0.06 * la * 60, 1e-9) << thickness;
        const double surface = SurfaceCoefficient(out.tw, in.ta) * kPi *
                               (in.outerOuter + 2 * thickness) * la * (out.tw - in.ta);
        EXPECT_NEAR(ql, surface, 1e-5 * ql) << thickness;
    }
    // The worked insulation example: 1.15301 W/(m²·K) over 10 m of a 60 mm pipe, 60 K.
    EXPECT_NEAR(HeatLoss(1.15301, 0.06, 10, 80, 20), 130.4024, 0.0001);
}

TEST(HeatLoss, ShareOfTheAnnulusDuty) {
    const double ql = HeatLoss(1.15301, 0.06, 10, 80, 20);
    EXPECT_NEAR(HeatLossShare(ql, -10000), 100 * ql / 10000, 1e-12);
    EXPECT_THROW(HeatLossShare(ql, 0), kernel::KernelError);
    EXPECT_THROW(HeatLoss(1.15301, 0, 10, 80, 20), kernel::KernelError);
    EXPECT_THROW(HeatLoss(1.15301, 0.06, -1, 80, 20), kernel::KernelError);
}

} // namespace
