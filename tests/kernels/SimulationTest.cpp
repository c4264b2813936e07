// The effectiveness relations, the simulation of an exchanger as built and the temperature
// profile, against values worked by hand.
#include "kernels/Simulation.h"
#include "kernels/KernelCheck.h"
#include "kernels/Profile.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace tubalon::kernel;

namespace {

// Log-mean temperature difference of two end differences (same sign).
double Lmtd(double d1, double d2) {
    return std::fabs(d1 - d2) < 1e-12 ? d1 : (d1 - d2) / std::log(d1 / d2);
}

StreamIn Sensible(double w, double cp, double inlet) {
    StreamIn s;
    s.w = w;
    s.cp = cp;
    s.inlet = inlet;
    return s;
}

StreamIn Vapour(double w, double latentHeat, double inlet) {
    StreamIn s;
    s.condensing = true;
    s.w = w;
    s.latentHeat = latentHeat;
    s.inlet = inlet;
    return s;
}

} // namespace

// Incropera & DeWitt, 6th ed., Table 11.3, evaluated by hand:
//   counter NTU 1, Cr 0.5: (1 − e^−0.5)/(1 − 0.5·e^−0.5) = 0.3934693/0.6967347 = 0.5647334
//   counter NTU 2, Cr 0.25: (1 − e^−1.5)/(1 − 0.25·e^−1.5) = 0.8227658
//   counter Cr 1: NTU/(1 + NTU) = 0.5 at NTU 1
//   co-current NTU 1, Cr 0.5: (1 − e^−1.5)/1.5 = 0.5179132; Cr 1: (1 − e^−2)/2 = 0.4323324
//   Cr 0 (condensing), either arrangement: 1 − e^−1 = 0.6321206
TEST(Effectiveness, TableValues) {
    const struct {
        bool counter;
        double ntu, cr, eps;
    } cases[] = {
        {true, 1, 0.5, 0.5647334},  {true, 2, 0.25, 0.8227658}, {true, 1, 1, 0.5},
        {false, 1, 0.5, 0.5179132}, {false, 1, 1, 0.4323324},   {true, 1, 0, 0.6321206},
        {false, 1, 0, 0.6321206},   {true, 0, 0.7, 0},          {false, 50, 1, 0.5},
        {true, 50, 1, 50.0 / 51},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Effectiveness(c.counter, c.ntu, c.cr), c.eps, 5e-7)
            << c.counter << " NTU " << c.ntu << " Cr " << c.cr;
    // Counter-current near Cr = 1 joins NTU/(1 + NTU) without a jump.
    EXPECT_NEAR(Effectiveness(true, 1, 1 - 1e-7), 0.5, 1e-7);
    EXPECT_THROW(Effectiveness(true, -1, 0.5), KernelError);
    EXPECT_THROW(Effectiveness(true, 1, 1.5), KernelError);
}

// Well-mixed contents (the kettle), evaluated by hand. A condensing jacket: ε = NTU/(1 + NTU)
// of the continuous stirred tank (Q/ΔT = C_c·ε): NTU 1 → 500 W/K, NTU 3 → 750 W/K. A liquid
// jacket of 1000 W/K, U·A 1000 W/K: ε_j = 1 − e^−1 = 0.6321206, contents 1000 W/K:
// 1/(1/1000 + 1/632.1206) = 387.3002 W/K; contents 4000 W/K: 1/(1/4000 + 1/632.1206) =
// 545.8585 W/K; condensing contents: 632.1206 W/K.
TEST(Effectiveness, WellMixedContents) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double ua, jacket, contents, conductance;
    } cases[] = {
        {1000, inf, 1000, 500},       {3000, inf, 1000, 750},      {1000, 1000, 1000, 387.3002},
        {1000, 1000, 4000, 545.8585}, {1000, 1000, inf, 632.1206}, {1000, 1e15, 1000, 500},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(WellMixedConductance(c.ua, c.jacket, c.contents), c.conductance, 1e-4)
            << c.ua << " " << c.jacket << " " << c.contents;
    EXPECT_THROW(WellMixedConductance(0, 1000, 1000), KernelError);
    EXPECT_THROW(WellMixedConductance(1000, 0, 1000), KernelError);
}

// The kettle example's contents, 1 kg/s at 3900 J/(kg·K) from 20 °C, against steam at 143.6 °C:
// a design for 80 °C at ΔT = 143.6 − 80 needs U·A = 234 000/63.6 = 3679.245 W/K, and that
// U·A gives 80 °C back. A liquid jacket, 2 kg/s of 4180 J/(kg·K) water entering at 120 °C,
// the same duty: it leaves at 120 − 234 000/8360 = 92.0096 °C, ΔT = 27.9904/ln(40/12.0096) =
// 23.2638 K, U·A = 10 058.5 W/K, which gives 80 °C back.
TEST(Simulate, WellMixedContentsAtTheirOutlet) {
    SimulationIn in;
    in.wellMixedInner = true;
    in.annulus = Vapour(1, 2133000, 143.6);
    in.inner = Sensible(1, 3900, 20);
    in.ua = 234000 / 63.6;
    SimulationOut r = Simulate(in);
    EXPECT_NEAR(r.innerOutlet, 80, 1e-9);
    EXPECT_NEAR(r.duty, 234000, 1e-6);

    in.annulus = Sensible(2, 4180, 120);
    const double out = 120 - 234000 / 8360.0;
    in.ua = 234000 / ((120 - out) / std::log((120 - 80) / (out - 80)));
    r = Simulate(in);
    EXPECT_NEAR(r.innerOutlet, 80, 1e-9);
    EXPECT_NEAR(r.annulusOutlet, 92.00957, 1e-5);
    EXPECT_NEAR(in.ua, 10058.5, 0.1);
}

// Hot annulus water 80 °C and cold inner water 20 °C, both 4180 W/K, U·A = 4180 W/K, no loss.
//   counter: ε = 0.5, Q = 0.5 × 4180 × 60 = 125 400 W, both outlets 50 °C
//   co-current: ε = 0.4323324, Q = 108 428.96 W, outlets 80 − 25.9399 = 54.0601 and 45.9399 °C
// Hot annulus 100 °C at 2090 W/K, cold inner 20 °C at 4180 W/K, U·A = 2090 (NTU 1, Cr 0.5):
//   counter ε = 0.5647334, Q = 94 423.42 W, outlets 54.8213 and 42.5893 °C.
// The inner side hot: the same exchanger turned round gives the same duty.
// Counter-current near equal capacity rates: no jump and no cancellation as Cr reaches 1.
TEST(Effectiveness, SmoothThroughEqualCapacityRates) {
    for (const double ntu : {0.01, 1.0, 3.0, 50.0}) {
        const double equal = ntu / (1 + ntu);
        for (const double gap : {1e-3, 1e-6, 1e-9, 1e-12, 1e-15}) {
            // ε moves from NTU/(1 + NTU) by less than NTU²·gap.
            EXPECT_NEAR(Effectiveness(true, ntu, 1 - gap), equal, ntu * ntu * gap + 1e-15)
                << ntu << " " << gap;
        }
    }
}

// The water-water exchanger of the benchmark: capacity rates within 0.3 % of each other, the
// heat loss iterated; it converges to a duty below the loss-free one.
TEST(Simulate, NearlyEqualCapacityRatesConverge) {
    SimulationIn in;
    in.annulus = {false, 1, 4180, 0, 0, 80};
    in.inner = {false, 0.997714, 4180, 0, 0, 20};
    in.ua = 1149.29 * 3.14159265358979 * 0.032 * 18.0476;
    in.lossConductance = 1.1823 * 3.14159265358979 * 0.057 * 18.0476;
    in.ambient = 20;
    const SimulationOut out = Simulate(in);
    EXPECT_NEAR(out.innerOutlet, 40, 0.05);
    EXPECT_NEAR(out.annulusOutlet, 60, 0.1);
    EXPECT_GT(out.heatLoss, 0);
}

TEST(Simulate, SensibleBothSides) {
    const struct {
        bool counter;
        double ca, ta, ct, tt, ua, duty, annulusOut, innerOut;
    } cases[] = {
        {true, 4180, 80, 4180, 20, 4180, 125400, 50, 50},
        {false, 4180, 80, 4180, 20, 4180, 108428.96, 54.06006, 45.93994},
        {true, 2090, 100, 4180, 20, 2090, 94423.42, 54.82133, 42.58934},
        {true, 4180, 20, 2090, 100, 2090, 94423.42, 42.58934, 54.82133},
    };
    for (const auto& c : cases) {
        SimulationIn in;
        in.counterCurrent = c.counter;
        in.annulus = Sensible(c.ca / 4180, 4180, c.ta);
        in.inner = Sensible(c.ct / 4180, 4180, c.tt);
        in.ua = c.ua;
        const SimulationOut r = Simulate(in);
        EXPECT_NEAR(r.duty, c.duty, 0.01);
        EXPECT_NEAR(r.annulusOutlet, c.annulusOut, 1e-5);
        EXPECT_NEAR(r.innerOutlet, c.innerOut, 1e-5);
        EXPECT_EQ(r.annulusHot, c.ta > c.tt);
        EXPECT_EQ(r.heatLoss, 0);
    }
}

// Steam at 120 °C in the annulus heats water (4180 W/K) from 20 °C, U·A = 4180 W/K: Cr = 0,
// ε = 1 − e^−1, Q = 0.6321206 × 4180 × 100 = 264 226.39 W, water out at 83.2121 °C. With
// 0.2 kg/s of steam (λ = 2.2 MJ/kg, 440 kW) 0.1201029 kg/s condense, 60.05 %; with 0.1 kg/s
// (220 kW) all condenses and the duty is capped: water out at 20 + 220000/4180 = 72.6316 °C.
// A heat loss is given by the steam as well: it condenses more, the water gets the same.
TEST(Simulate, CondensingSide) {
    SimulationIn in;
    in.annulus = Vapour(0.2, 2.2e6, 120);
    in.inner = Sensible(1, 4180, 20);
    in.ua = 4180;
    SimulationOut r = Simulate(in);
    EXPECT_NEAR(r.duty, 264226.39, 0.01);
    EXPECT_EQ(r.annulusOutlet, 120);
    EXPECT_NEAR(r.innerOutlet, 83.21206, 1e-5);
    EXPECT_NEAR(r.condensed, 0.1201029, 1e-7);
    EXPECT_NEAR(r.condensedShare, 0.6005145, 1e-7);
    EXPECT_FALSE(r.allCondensed);

    in.lossConductance = 2; // 2 W/K × (120 − 20) K = 200 W
    in.ambient = 20;
    r = Simulate(in);
    EXPECT_NEAR(r.heatLoss, 200, 1e-9);
    EXPECT_NEAR(r.innerOutlet, 83.21206, 1e-5);
    EXPECT_NEAR(r.condensed, (264226.39 + 200) / 2.2e6, 1e-8);

    in.lossConductance = 0;
    in.annulus.w = 0.1;
    r = Simulate(in);
    EXPECT_TRUE(r.allCondensed);
    EXPECT_NEAR(r.duty, 220000, 1e-6);
    EXPECT_NEAR(r.innerOutlet, 72.63158, 1e-5);
    EXPECT_NEAR(r.condensedShare, 1, 1e-12);

    // Condensing inside, the annulus water cold: the same numbers, turned round.
    SimulationIn t;
    t.inner = Vapour(0.1, 2.2e6, 120);
    t.annulus = Sensible(1, 4180, 20);
    t.ua = 4180;
    r = Simulate(t);
    EXPECT_TRUE(r.allCondensed);
    EXPECT_NEAR(r.annulusOutlet, 72.63158, 1e-5);
    EXPECT_EQ(r.innerOutlet, 120);
}

// With a heat loss the results keep the design calculation's relations: the duty through the
// wall is U·A·Δt_lm of the end temperatures, the annulus changes by the duty and the loss, and
// the loss is G·(T_m − T_a) at the annulus's mean temperature.
TEST(Simulate, HeatLossAsTheDesignCountsIt) {
    for (const bool counter : {true, false})
        for (const double annulusInlet : {80.0, 5.0}) {
            SimulationIn in;
            in.counterCurrent = counter;
            in.annulus = Sensible(1, 4180, annulusInlet);
            in.inner = Sensible(0.8, 4180, annulusInlet > 40 ? 20 : 60);
            in.ua = 5000;
            in.lossConductance = 40;
            in.ambient = 20;
            const SimulationOut r = Simulate(in);
            const double tr2 = r.annulusOutlet, tt2 = r.innerOutlet;
            const double ti0 = counter ? tt2 : in.inner.inlet, tiL = counter ? in.inner.inlet : tt2;
            const double lmtd = std::fabs(Lmtd(annulusInlet - ti0, tr2 - tiL));
            EXPECT_NEAR(r.duty, in.ua * lmtd, 1e-6 * r.duty);
            const double loss = 40 * ((annulusInlet + tr2) / 2 - 20);
            EXPECT_NEAR(r.heatLoss, loss, 1e-9 * std::fabs(loss));
            // The annulus's enthalpy change: the duty and the loss together.
            EXPECT_NEAR(4180 * (annulusInlet - tr2), (r.annulusHot ? r.duty : -r.duty) + loss,
                        1e-6);
            EXPECT_NEAR(0.8 * 4180 * std::fabs(tt2 - in.inner.inlet), r.duty, 1e-6);
        }
}

TEST(Simulate, RefusesWhatCannotBe) {
    SimulationIn in;
    in.annulus = Sensible(1, 4180, 50);
    in.inner = Sensible(1, 4180, 50);
    in.ua = 1000;
    EXPECT_THROW(Simulate(in), KernelError); // equal inlets
    in.annulus = Vapour(0.1, 2.2e6, 40);
    EXPECT_THROW(Simulate(in), KernelError); // the steam colder than the water
    in.inner = Vapour(0.1, 2.2e6, 120);
    EXPECT_THROW(Simulate(in), KernelError); // both sides condensing
    in.annulus = Sensible(0, 4180, 80);
    in.inner = Sensible(1, 4180, 20);
    EXPECT_THROW(Simulate(in), KernelError); // no flow
    in.annulus.w = 1;
    in.ua = 0;
    EXPECT_THROW(Simulate(in), KernelError); // no area
    try {
        in.annulus = Vapour(0.1, 2.2e6, 15);
        in.ua = 1000;
        Simulate(in);
        FAIL();
    } catch (const KernelError& e) {
        EXPECT_STREQ(e.what(),
                     "无法计算出口温度：外管蒸气的冷凝温度低于内管流体入口温度，蒸气无法冷凝");
    }
}

// The heat loss at the annulus's mean temperature cannot hold for a trickle of flow: it would
// drag the outlet to about 2·T_a − T_in. An outlet beyond the span of both inlets and the
// ambient temperature is refused with that cause; within it (a flow whose capacity rate the
// loss does not outweigh) the result stands.
TEST(Simulate, RefusesAnOutletBeyondTheInletsAndTheAmbient) {
    const struct {
        bool counter;
        double w, ambient;
        const char* why; // empty: a result within the span
    } cases[] = {
        {true, 1e-9, 20,
         "无法计算出口温度：外管出口温度超出了两侧入口温度与环境温度的范围 20～80 °C：外管流体的"
         "热容流率（4.18e-06 W/K）相对环境热损（热损系数×外表面积 5 W/K）太小"},
        {false, 1e-9, 20, "外管出口温度超出了两侧入口温度与环境温度的范围 20～80 °C"},
        {true, 1e-4, 20, "外管流体的热容流率（0.418 W/K）相对环境热损"},
        {true, 0.1, 20, ""},
        {false, 0.1, 0, ""},
    };
    for (const auto& c : cases) {
        SimulationIn in;
        in.counterCurrent = c.counter;
        in.annulus = Sensible(c.w, 4180, 80);
        in.inner = Sensible(1, 4180, 20);
        in.ua = 2774;
        in.lossConductance = 5;
        in.ambient = c.ambient;
        if (!*c.why) {
            const SimulationOut r = Simulate(in);
            EXPECT_GE(r.annulusOutlet, std::min(20.0, c.ambient)) << c.w;
            EXPECT_LE(r.annulusOutlet, 80) << c.w;
            continue;
        }
        try {
            Simulate(in);
            ADD_FAILURE() << "no error for " << c.w << " kg/s, ambient " << c.ambient;
        } catch (const KernelError& e) {
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
        }
    }
}

namespace {

ProfileIn Ends(bool counter, double aIn, double aOut, double iIn, double iOut) {
    ProfileIn in;
    in.length = 10;
    in.counterCurrent = counter;
    in.annulusIn = aIn;
    in.annulusOut = aOut;
    in.innerIn = iIn;
    in.innerOut = iOut;
    in.annulusResistance = 1;
    in.innerResistance = 1;
    return in;
}

} // namespace

// The end points are the case's temperatures, each curve is monotonic, the wall lies between
// the fluids; for counter- and co-current flow, either side hot, and a condensing side flat.
TEST(TemperatureProfile, EndsAndMonotonic) {
    const ProfileIn cases[] = {
        Ends(true, 80, 60, 20, 40),        Ends(false, 80, 54.06006, 20, 45.93994),
        Ends(true, 20, 50, 90, 70),        Ends(false, 20, 35, 90, 60),
        Ends(true, 120, 120, 20, 83.2121), Ends(false, 20, 72.6316, 120, 120),
        Ends(true, 80, 50, 20, 50),
    };
    for (const ProfileIn& in : cases) {
        const Profile p = TemperatureProfile(in);
        ASSERT_EQ(p.points.size(), 21u);
        const ProfilePoint& a = p.points.front();
        const ProfilePoint& b = p.points.back();
        const double inner0 = in.counterCurrent ? in.innerOut : in.innerIn;
        const double innerL = in.counterCurrent ? in.innerIn : in.innerOut;
        EXPECT_EQ(a.x, 0);
        EXPECT_EQ(b.x, in.length);
        EXPECT_EQ(p.annulusHot ? a.hot : a.cold, in.annulusIn);
        EXPECT_EQ(p.annulusHot ? b.hot : b.cold, in.annulusOut);
        EXPECT_EQ(p.annulusHot ? a.cold : a.hot, inner0);
        EXPECT_EQ(p.annulusHot ? b.cold : b.hot, innerL);
        const double hotSign = b.hot >= a.hot ? 1 : -1, coldSign = b.cold >= a.cold ? 1 : -1;
        for (std::size_t i = 1; i < p.points.size(); ++i) {
            const ProfilePoint& q = p.points[i - 1];
            const ProfilePoint& r = p.points[i];
            EXPECT_LT(q.x, r.x);
            EXPECT_GE(hotSign * (r.hot - q.hot), 0);
            EXPECT_GE(coldSign * (r.cold - q.cold), 0);
            EXPECT_GT(r.hot, r.cold);
            EXPECT_GT(r.wall, r.cold);
            EXPECT_LT(r.wall, r.hot);
        }
        if (in.annulusIn == in.annulusOut || in.innerIn == in.innerOut) {
            for (const ProfilePoint& q : p.points)
                EXPECT_EQ(q.hot, a.hot) << "a condensing side stays at its temperature";
        }
    }
}

// Hand values at mid length.
// Co-current, both 4180 W/K, U·A = 4180 W/K (the simulation above): ΔT(x) = 60·e^(−2x/L),
// at L/2 60/e = 22.0728 K; the share exchanged (60 − 22.0728)/(60 − 8.1201) = 0.731058, so the
// hot fluid is at 80 − 25.93994 × 0.731058 = 61.0364 °C and the cold at 38.9636 °C. With the
// hot side's resistance a third of the total the wall is at 61.0364 − 22.0728/3 = 53.6788 °C.
// Counter-current with equal capacity rates: straight lines, 65 and 35 °C at L/2.
TEST(TemperatureProfile, MidLengthByHand) {
    ProfileIn co = Ends(false, 80, 54.0600585, 20, 45.9399415);
    co.innerResistance = 2;
    const Profile p = TemperatureProfile(co);
    const ProfilePoint& mid = p.points[10];
    EXPECT_DOUBLE_EQ(mid.x, 5);
    EXPECT_NEAR(mid.hot, 61.03638, 1e-4);
    EXPECT_NEAR(mid.cold, 38.96362, 1e-4);
    EXPECT_NEAR(mid.wall, 61.03638 - 22.07277 / 3, 1e-4);
    const Profile q = TemperatureProfile(Ends(true, 80, 50, 20, 50));
    EXPECT_NEAR(q.points[10].hot, 65, 1e-12);
    EXPECT_NEAR(q.points[10].cold, 35, 1e-12);
}

// Zones: U = 1 over the first 5 m and 0.5 over the rest put two thirds of U·A in the first
// half. With equal capacity rates the fluids are linear in the share of U·A: at 5 m the hot
// fluid is at 80 − 30 × 2/3 = 60 °C, the cold at 30 °C, the wall (the second zone's equal
// resistances) at 45 °C; the ends are unchanged.
TEST(TemperatureProfile, ZonesShareTheCoefficientAlongTheLength) {
    ProfileIn in = Ends(true, 80, 50, 20, 50);
    in.zones = {{5, 0.5, 0.5}, {10, 1, 1}};
    const Profile p = TemperatureProfile(in);
    EXPECT_NEAR(p.points[10].hot, 60, 1e-12);
    EXPECT_NEAR(p.points[10].cold, 30, 1e-12);
    EXPECT_NEAR(p.points[10].wall, 45, 1e-12);
    EXPECT_EQ(p.points.front().hot, 80);
    EXPECT_EQ(p.points.back().hot, 50);
    EXPECT_EQ(p.points.back().cold, 20);
    // Zones that do not reach the end, or that go backwards, are refused.
    in.zones = {{5, 0.5, 0.5}, {9, 1, 1}};
    EXPECT_THROW(TemperatureProfile(in), KernelError);
    in.zones = {{5, 0.5, 0.5}, {4, 1, 1}, {10, 1, 1}};
    EXPECT_THROW(TemperatureProfile(in), KernelError);
}

// Passes of 3 m on 10 m end at 3, 6 and 9 m: points there, numbered by the pass they end.
TEST(TemperatureProfile, PassEnds) {
    ProfileIn in = Ends(true, 80, 60, 20, 40);
    in.passLength = 3;
    in.intervals = 5;
    const Profile p = TemperatureProfile(in);
    ASSERT_EQ(p.passEnds, (std::vector<double>{3, 6, 9}));
    EXPECT_EQ(p.points.size(), 6u + 2u); // 3 and 9 between the steps of 2 m; 6 is on one
    int ends = 0;
    for (const ProfilePoint& q : p.points) {
        if (!q.passEnd) continue;
        ++ends;
        EXPECT_EQ(q.pass, static_cast<int>(std::lround(q.x / 3)));
    }
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(p.points.back().pass, 4);
    EXPECT_EQ(p.points.front().pass, 1);
    // A length of whole passes has no pass end at its end.
    in.passLength = 5;
    EXPECT_EQ(TemperatureProfile(in).passEnds, std::vector<double>{5});
}

TEST(TemperatureProfile, RefusesACross) {
    // Co-current, the cold outlet above the hot outlet.
    EXPECT_THROW(TemperatureProfile(Ends(false, 80, 50, 20, 60)), KernelError);
    ProfileIn in = Ends(true, 80, 60, 20, 40);
    in.length = 0;
    EXPECT_THROW(TemperatureProfile(in), KernelError);
}
