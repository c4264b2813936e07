#include "engine/HeatBalance.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace tubalon;

namespace {

using model::Side;

// 1 kg/s of water 80 → 60 °C in the annulus against 1 kg/s 20 → 40 °C inside.
BalanceInputs Water() {
    BalanceInputs in;
    in.annulus = {false, 1, 4180, 80, 60};
    in.inner = {false, 1, 4180, 20, 40};
    return in;
}

} // namespace

TEST(SolveBalance, FindsEachMissingQuantityOfTheSensibleBalance) {
    const struct {
        Side side;
        BalanceQuantity q;
        double expected;
    } cases[] = {
        {Side::Annulus, BalanceQuantity::Flow, 1},
        {Side::Annulus, BalanceQuantity::HeatCapacity, 4180},
        {Side::Annulus, BalanceQuantity::Inlet, 80},
        {Side::Annulus, BalanceQuantity::Outlet, 60},
        {Side::Inner, BalanceQuantity::Flow, 1},
        {Side::Inner, BalanceQuantity::HeatCapacity, 4180},
        {Side::Inner, BalanceQuantity::Inlet, 20},
        {Side::Inner, BalanceQuantity::Outlet, 40},
    };
    for (const auto& c : cases) {
        BalanceInputs in = Water();
        ValueOf(in, c.side, c.q) = 0; // what an empty field reads
        const std::optional<double> x = SolveBalance(in, c.side, c.q);
        ASSERT_TRUE(x.has_value()) << static_cast<int>(c.q);
        EXPECT_NEAR(*x, c.expected, 1e-12 * c.expected) << static_cast<int>(c.q);
        ValueOf(in, c.side, c.q) = *x;
        EXPECT_NEAR(BalanceResidual(in), 0, 1e-9);
    }
}

TEST(SolveBalance, HeatLossAndNonCondensableShare) {
    // Annulus condensing: 90 % of Wr·rr must heat the inner side plus the loss.
    BalanceInputs in = Water();
    in.annulus = {true, 0, 0, 0, 0, 2.257e6, 0.1};
    in.inner = {false, 2, 4180, 20, 60};
    in.heatLoss = 1000;
    EXPECT_NEAR(*SolveBalance(in, Side::Annulus, BalanceQuantity::Flow),
                (2 * 4180 * 40 + 1000) / (0.9 * 2.257e6), 1e-15);
    in.annulus.flow = 0.5;
    EXPECT_NEAR(*SolveBalance(in, Side::Annulus, BalanceQuantity::LatentHeat),
                (2 * 4180 * 40 + 1000) / (0.9 * 0.5), 1e-6);
    // Inner condensing against a sensible annulus.
    BalanceInputs t = Water();
    t.annulus = {false, 1, 4180, 20, 60};
    t.inner = {true, 0, 0, 0, 0, 2.0e6, 0.2};
    t.heatLoss = 500;
    EXPECT_NEAR(*SolveBalance(t, Side::Inner, BalanceQuantity::Flow),
                (4180 * 40 + 500) / (0.8 * 2.0e6), 1e-15);
}

TEST(SolveBalance, QuantityTheBalanceDoesNotDependOn) {
    BalanceInputs in = Water();
    in.annulus.flow = 0; // with no flow the balance does not depend on its cp nor temperatures
    EXPECT_FALSE(SolveBalance(in, Side::Annulus, BalanceQuantity::HeatCapacity));
    EXPECT_FALSE(SolveBalance(in, Side::Annulus, BalanceQuantity::Outlet));
    in = Water();
    in.inner.outlet = in.inner.inlet; // equal temperatures: no flow follows
    EXPECT_FALSE(SolveBalance(in, Side::Inner, BalanceQuantity::Flow));
    in = Water();
    in.annulus = {true, 1, 0, 0, 0, 0, 1}; // nothing condenses
    EXPECT_FALSE(SolveBalance(in, Side::Annulus, BalanceQuantity::LatentHeat));
}

TEST(SolveBalance, InfiniteInputGivesNoFiniteValue) {
    BalanceInputs in = Water();
    in.heatLoss = INFINITY;
    const std::optional<double> x = SolveBalance(in, Side::Inner, BalanceQuantity::Flow);
    ASSERT_TRUE(x.has_value());
    EXPECT_FALSE(std::isfinite(*x));
}

TEST(MeanTemperature, Cases) {
    const double cross = NAN;
    const struct {
        int flow;
        double Tr1, Tr2, Tt1, Tt2;
        bool annulusHot;
        double dtm;
    } cases[] = {
        {0, 80, 60, 20, 40, true, 40},                          // equal ends: no logarithm
        {1, 80, 60, 20, 40, true, 40 / std::log(3.0)},          // co-current 60 and 20
        {0, 20, 40, 80, 60, false, 40},                         // inner side hot
        {0, 100, 60, 20, 50, true, 10 / std::log(50.0 / 40.0)}, // 50 and 40
        {0, 60, 20, 30, 60, true, cross},                       // zero at the hot end
        {1, 80, 40, 20, 50, true, cross},                       // outlets cross: 60 and -10
        {0, 20, 60, 30, 50, false, cross},                      // -30 and 30
    };
    for (const auto& c : cases) {
        const MeanTemperature m = MeanTemperatureDifference(c.flow, c.Tr1, c.Tr2, c.Tt1, c.Tt2);
        EXPECT_EQ(m.annulusHot, c.annulusHot) << c.Tr1 << " " << c.Tt1;
        if (std::isnan(c.dtm)) {
            EXPECT_FALSE(m.dtm.has_value())
                << c.Tr1 << " " << c.Tr2 << " " << c.Tt1 << " " << c.Tt2;
        } else {
            ASSERT_TRUE(m.dtm.has_value());
            EXPECT_NEAR(*m.dtm, c.dtm, 1e-9);
        }
    }
}

// The kettle's well-mixed contents at their outlet: steam at 143.6 °C heating them to 80 °C
// gives 63.6 K (not the log mean 90.302 K of a pipe from 20 °C); a liquid jacket 120 → 92.0096
// against 80 °C gives 27.9904/ln(40/12.0096) = 23.2638 K; a cooling jacket 10 → 25 against
// contents at 40 °C, 15/ln(30/15) = 21.640 K; a jacket leaving beyond the contents, no value.
TEST(MeanTemperature, WellMixedContents) {
    const double cross = NAN;
    const struct {
        double Tr1, Tr2, Tt2;
        bool annulusHot;
        double dtm;
    } cases[] = {
        {143.6, 143.6, 80, true, 63.6}, {120, 92.0096, 80, true, 23.2638},
        {10, 25, 40, false, 21.6404},   {120, 70, 80, true, cross},
        {80, 80, 80, true, cross},
    };
    for (const auto& c : cases) {
        const MeanTemperature m = WellMixedMeanTemperatureDifference(c.Tr1, c.Tr2, c.Tt2);
        EXPECT_EQ(m.annulusHot, c.annulusHot) << c.Tr1 << " " << c.Tt2;
        if (std::isnan(c.dtm)) {
            EXPECT_FALSE(m.dtm.has_value()) << c.Tr1 << " " << c.Tr2 << " " << c.Tt2;
        } else {
            ASSERT_TRUE(m.dtm.has_value());
            EXPECT_NEAR(*m.dtm, c.dtm, 1e-4);
        }
    }
}
