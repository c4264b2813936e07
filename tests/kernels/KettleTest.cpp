// The kettle's contents: agitated and still film coefficients against worked values, and the
// batch times against the heat balance of the batch integrated step by step.
#include "kernels/Kettle.h"

#include "kernels/KernelCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace tubalon::kernel;

namespace {

// The paddle-stirred kettle of the worked value: D_T 0.8 m, D_a 0.4 m, 60 r/min.
AgitatedIn Kettle(Agitator type = Agitator::Paddle) {
    AgitatedIn in;
    in.type = type;
    in.vesselDiameter = 0.8;
    in.agitatorDiameter = 0.4;
    in.speed = 1.0;
    in.density = 1050;
    in.viscosity = 0.002;
    in.conductivity = 0.5;
    in.heatCapacity = 3900;
    return in;
}

TEST(AgitatedFilm, PaddleWorkedValue) {
    const FlowInfo f = AgitatedFilm(Kettle());
    EXPECT_NEAR(f.re, 84000, 1e-9);
    EXPECT_NEAR(f.pr, 15.6, 1e-12);
    // 0.36·Re^(2/3)·Pr^(1/3)·λ/D_T = 0.36 × 1918.02 × 2.49867 × 0.625 = 1078.31
    EXPECT_NEAR(f.h, 1078.31, 0.01);
    EXPECT_TRUE(f.warnings.empty());
    EXPECT_NE(f.correlation.find("Chilton-Drew-Jebens"), std::string::npos);
}

// Each type at a speed that puts Re in one of its ranges (or below them, with a warning); h is
// the table's C·Re^a·Pr^(1/3)·λ/D_T at the Re the kernel reports.
struct TypeCase {
    Agitator type;
    double speed; // r/s
    double c, a;
    bool warned;
};

class AgitatedTypes : public testing::TestWithParam<TypeCase> {};

TEST_P(AgitatedTypes, ConstantsOfTheRange) {
    const TypeCase t = GetParam();
    AgitatedIn in = Kettle(t.type);
    in.speed = t.speed;
    const FlowInfo f = AgitatedFilm(in);
    EXPECT_NEAR(f.h, t.c * std::pow(f.re, t.a) * std::cbrt(15.6) * 0.5 / 0.8, f.h * 1e-12);
    EXPECT_EQ(!f.warnings.empty(), t.warned) << f.re;
}

// Re = 84 000 × speed.
INSTANTIATE_TEST_SUITE_P(
    AgitatorRanges, AgitatedTypes,
    testing::Values(TypeCase{Agitator::Paddle, 0.002, 0.415, 2.0 / 3, false}, // Re 168
                    TypeCase{Agitator::Paddle, 0.0002, 0.415, 2.0 / 3, true}, // Re 16.8
                    TypeCase{Agitator::Paddle, 4.0, 0.36, 2.0 / 3, true},     // Re 336 000
                    TypeCase{Agitator::Turbine, 0.002, 0.54, 2.0 / 3, false}, // Re 168
                    TypeCase{Agitator::Turbine, 1.0, 0.74, 2.0 / 3, false},
                    TypeCase{Agitator::Propeller, 1.0, 0.64, 2.0 / 3, false},
                    TypeCase{Agitator::Propeller, 0.05, 0.64, 2.0 / 3, true}, // Re 4200
                    TypeCase{Agitator::Anchor, 0.0005, 0.69, 0.5, false},     // Re 42
                    TypeCase{Agitator::Anchor, 0.0001, 0.69, 0.5, true},      // Re 8.4
                    TypeCase{Agitator::Anchor, 0.01, 0.32, 2.0 / 3, false}));

// Within a band C goes linearly in ln Re from the row below to the row above: half way in
// ln Re, the mean of the two; at the band's ends each row's own C. The paddle at
// Re = √(300 × 4000) = 1095.45: (0.415 + 0.36)/2 = 0.3875; the turbine at Re 400 =
// √(200 × 800): (0.54 + 0.74)/2 = 0.64.
INSTANTIATE_TEST_SUITE_P(
    AgitatorBlends, AgitatedTypes,
    testing::Values(TypeCase{Agitator::Paddle, 1095.445115 / 84000, 0.3875, 2.0 / 3, false},
                    TypeCase{Agitator::Paddle, 300.0 / 84000, 0.415, 2.0 / 3, false},
                    TypeCase{Agitator::Paddle, 4000.0 / 84000, 0.36, 2.0 / 3, false},
                    TypeCase{Agitator::Turbine, 400.0 / 84000, 0.64, 2.0 / 3, false},
                    TypeCase{Agitator::Turbine, 200.0 / 84000, 0.54, 2.0 / 3, false},
                    TypeCase{Agitator::Turbine, 800.0 / 84000, 0.74, 2.0 / 3, false}));

// No step where the rows meet: h on either side of each former step within 0.1 %.
TEST(AgitatedFilm, ContinuousAcrossTheRows) {
    const struct {
        Agitator type;
        double re;
    } steps[] = {{Agitator::Paddle, 300},  {Agitator::Paddle, 4000}, {Agitator::Turbine, 200},
                 {Agitator::Turbine, 400}, {Agitator::Turbine, 800}, {Agitator::Anchor, 100}};
    for (const auto& s : steps) {
        AgitatedIn in = Kettle(s.type);
        in.speed = s.re * (1 - 1e-6) / 84000;
        const double below = AgitatedFilm(in).h;
        in.speed = s.re * (1 + 1e-6) / 84000;
        EXPECT_NEAR(AgitatedFilm(in).h, below, 1e-3 * below) << s.re;
    }
}

TEST(AgitatedFilm, WallViscosityCorrection) {
    AgitatedIn in = Kettle();
    const double plain = AgitatedFilm(in).h;
    in.wallViscosity = 0.004; // a cooler, more viscous wall: (0.5)^0.14
    EXPECT_NEAR(AgitatedFilm(in).h, plain * std::pow(0.5, 0.14), plain * 1e-12);
}

TEST(AgitatedFilm, RefusesWhatNoKettleHas) {
    const struct {
        void (*change)(AgitatedIn&);
        const char* fragment;
    } cases[] = {
        {[](AgitatedIn& in) { in.type = Agitator::None; }, "未选搅拌形式"},
        {[](AgitatedIn& in) { in.speed = 0; }, "搅拌转速必须大于零"},
        {[](AgitatedIn& in) { in.agitatorDiameter = 0.9; }, "搅拌器直径必须小于釜内径"},
        {[](AgitatedIn& in) { in.viscosity = std::nan(""); }, "动力粘度必须大于零"},
        {[](AgitatedIn& in) { in.wallViscosity = -1; }, "壁温粘度不能为负"},
    };
    for (const auto& c : cases) {
        AgitatedIn in = Kettle();
        c.change(in);
        try {
            AgitatedFilm(in);
            ADD_FAILURE() << c.fragment;
        } catch (const KernelError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

TEST(ChurchillChu, IncroperaExample) {
    // Incropera et al., 6th ed., Example 9.2: Pr 0.69, Gr 2.63e9, Nu = 147.
    EXPECT_NEAR(ChurchillChuVerticalNusselt(0.69 * 2.63e9, 0.69), 147.16, 0.01);
}

TEST(NaturalConvectionWall, FromProperties) {
    // Water near 40 °C beside a wall 10 K warmer, 1 m high.
    StillIn in{1.0, 992.2, 0.000653, 0.631, 4179, 3.85e-4, 10};
    const FlowInfo f = NaturalConvectionWall(in);
    const double pr = 4179 * 0.000653 / 0.631;
    const double gr = 9.80665 * 3.85e-4 * 10 / std::pow(0.000653 / 992.2, 2);
    EXPECT_NEAR(f.pr, pr, 1e-12);
    EXPECT_NEAR(f.h, ChurchillChuVerticalNusselt(gr * pr, pr) * 0.631, 1e-9);
    // Several hundred W/(m²·K), as still water gives.
    EXPECT_GT(f.h, 300);
    EXPECT_LT(f.h, 1500);
    in.wallDifference = -10; // cooling: the same coefficient
    EXPECT_DOUBLE_EQ(NaturalConvectionWall(in).h, f.h);
}

// The wall difference found is the share of the overall difference that the film takes:
// ΔT_w·h = (ΔT − ΔT_w)/R, the heat flux through the film equal to that through the rest.
TEST(StillContentsFilm, SharesTheDifferenceWithTheOtherResistances) {
    const StillIn in{1.0, 992.2, 0.000653, 0.631, 4179, 3.85e-4, 0};
    for (const double r : {1e-4, 1e-3, 5e-3}) {
        const FlowInfo f = StillContentsFilm(in, 40, r);
        const double wall = 40 / (1 + f.h * r);
        StillIn at = in;
        at.wallDifference = wall;
        EXPECT_NEAR(f.h, NaturalConvectionWall(at).h, 1e-6 * f.h) << r;
        EXPECT_NEAR(f.h * wall, (40 - wall) / r, 1e-6 * f.h * wall) << r;
    }
    // Nothing else in the way: the whole difference at the film.
    StillIn all = in;
    all.wallDifference = 40;
    EXPECT_DOUBLE_EQ(StillContentsFilm(in, 40, 0).h, NaturalConvectionWall(all).h);
    EXPECT_THROW(StillContentsFilm(in, 40, -1), KernelError);
}

// The batch's heat balance integrated in small steps: M·c·dt/dθ = q(t).
template <typename Q> double Integrated(double mass, double cp, double start, double end, Q q) {
    double t = start, theta = 0;
    const double dt = (end - start) / 200000;
    for (int i = 0; i < 200000; ++i) {
        const double mid = t + dt / 2;
        theta += mass * cp * dt / q(mid);
        t += dt;
    }
    return theta;
}

TEST(BatchTime, CondensingJacketMatchesTheBalance) {
    // 2000 kg at 3900 J/(kg·K) from 20 to 80 °C with steam at 143.6 °C, U 800, A 3 m².
    const double theta = BatchTimeIsothermal(2000, 3900, 800, 3, 143.6, 20, 80);
    EXPECT_NEAR(theta, 2000 * 3900 / 2400.0 * std::log(123.6 / 63.6), 1e-9);
    EXPECT_NEAR(theta,
                Integrated(2000, 3900, 20, 80, [](double t) { return 800 * 3 * (143.6 - t); }),
                theta * 1e-8);
    // Cooling works alike: a batch at 90 °C to 40 °C with a jacket at 15 °C.
    EXPECT_NEAR(BatchTimeIsothermal(2000, 3900, 800, 3, 15, 90, 40),
                2000 * 3900 / 2400.0 * std::log(75.0 / 25.0), 1e-9);
}

TEST(BatchTime, LiquidJacketMatchesTheBalance) {
    // Hot water entering at 95 °C, 2 kg/s: the jacket leaves at T_1 − (T_1 − t)(1 − e^(−UA/WC)).
    const double wc = 2 * 4190, ua = 800 * 3;
    const double theta = BatchTimeLiquidJacket(2000, 3900, 800, 3, 95, 2, 4190, 20, 70);
    const double integrated = Integrated(
        2000, 3900, 20, 70, [&](double t) { return wc * (95 - t) * -std::expm1(-ua / wc); });
    EXPECT_NEAR(theta, integrated, theta * 1e-8);
    // A jacket flow without limit is a jacket at its inlet temperature.
    EXPECT_NEAR(BatchTimeLiquidJacket(2000, 3900, 800, 3, 95, 1e9, 4190, 20, 70),
                BatchTimeIsothermal(2000, 3900, 800, 3, 95, 20, 70), 1e-3);
}

TEST(BatchTime, RefusesAnEndBeyondTheJacket) {
    const struct {
        double jacket, start, end;
    } cases[] = {{100, 20, 100}, {100, 20, 120}, {100, 50, 40}, {100, 100, 100}, {15, 20, 30}};
    for (const auto& c : cases)
        EXPECT_THROW(BatchTimeIsothermal(2000, 3900, 800, 3, c.jacket, c.start, c.end), KernelError)
            << c.jacket << " " << c.start << " " << c.end;
    EXPECT_THROW(BatchTimeLiquidJacket(2000, 3900, 800, 3, 95, 0, 4190, 20, 70), KernelError);
}

} // namespace
