// The parametric study on the case model: each step worked as a user would type the value,
// the given case left alone, failing steps told in their row, the requests it refuses, the
// command-line forms it reads and the CSV it writes.
#include "session/Sweep.h"
#include "core/Errors.h"
#include "session/CaseSession.h"
#include "tests/support/ExampleScripts.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>

using namespace tubalon;
using engine::SweepRequest;
using engine::SweepRow;
using model::Field;

namespace {

// The water-water example as its script types it (QLD 232.760 W lost, WtD 0.997216 kg/s
// solved, LaD 24 m: two hairpins of 6 m legs).
model::CaseData WaterWater(const QStringList& more = {}) {
    engine::CaseSession s(engine::ShippedPassSettings());
    EXPECT_EQ(s.SetAll(test::ScriptAssignments("water-water") + more), QString());
    return s.Data();
}

std::vector<SweepRow> Sweep(const model::CaseData& d, const SweepRequest& r,
                            const engine::SweepProgress& progress = {}) {
    return engine::RunSweep(d, r, engine::ShippedPassSettings(), PipeSeries(), progress);
}

SweepRequest Request(Field input, double from, double to, int steps, std::vector<Field> columns) {
    SweepRequest r;
    r.input = input;
    r.from = from;
    r.to = to;
    r.steps = steps;
    r.columns = std::move(columns);
    return r;
}

} // namespace

TEST(Sweep, LengthGrowsWithTheHotFlowAndTheCaseStays) {
    const model::CaseData d = WaterWater();
    const std::string before(d.Text(Field::LaD));
    const std::vector<SweepRow> rows =
        Sweep(d, Request(Field::WrD, 0.5, 2, 16,
                         {Field::WtD, Field::AcD, Field::KaD, Field::DpsD, Field::LaD}));
    ASSERT_EQ(rows.size(), 16u);
    EXPECT_EQ(rows.front().input, 0.5);
    EXPECT_EQ(rows.back().input, 2.0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(rows[i].input, 0.5 + 0.1 * static_cast<double>(i), 1e-12);
        EXPECT_EQ(rows[i].message, QString());
        for (int c = 0; c < 5; ++c)
            EXPECT_TRUE(std::isfinite(rows[i].values[c])) << c;
        // The length built is whole hairpins of two 6 m legs.
        EXPECT_NEAR(std::fmod(rows[i].values[4], 12.0), 0.0, 1e-9);
        if (i == 0) continue;
        // More hot water carries more heat: more cold water, more area, faster and better
        // films, more pressure drop, and a length that never shrinks.
        EXPECT_GT(rows[i].values[0], rows[i - 1].values[0]);
        EXPECT_GT(rows[i].values[1], rows[i - 1].values[1]);
        EXPECT_GT(rows[i].values[2], rows[i - 1].values[2]);
        EXPECT_GT(rows[i].values[3], rows[i - 1].values[3]);
        EXPECT_GE(rows[i].values[4], rows[i - 1].values[4]);
    }
    EXPECT_EQ(std::string(d.Text(Field::LaD)), before);
}

TEST(Sweep, AStepAtTheCaseValueGivesTheCaseResults) {
    const model::CaseData d = WaterWater();
    // The case's unit of the flow changes nothing: values go in and come out in SI.
    const model::CaseData inKgPerHour = WaterWater({"WrU=1", "LaU=3"});
    for (const model::CaseData* c : {&d, &inKgPerHour}) {
        const std::vector<SweepRow> rows =
            Sweep(*c, Request(Field::WrD, 1, 1.5, 2, {Field::WtD, Field::LaD, Field::QLD}));
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_DOUBLE_EQ(rows[0].input, 1);
        EXPECT_NEAR(rows[0].values[0], 0.997216, 1e-6);
        EXPECT_NEAR(rows[0].values[1], 24, 1e-9);
        EXPECT_NEAR(rows[0].values[2], 232.760, 1e-3);
        EXPECT_DOUBLE_EQ(rows[0].values[1], d.SI(Field::LaD));
    }
}

TEST(Sweep, AFailingStepIsToldInItsRowAndTheSweepGoesOn) {
    const model::CaseData d = WaterWater();
    // -1 kg/s is refused before any calculation; 0.5 and 1 kg/s are worked.
    const std::vector<SweepRow> rows =
        Sweep(d, Request(Field::WrD, -1, 1, 5, {Field::WtD, Field::LaD}));
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_TRUE(rows[0].message.contains(QStringLiteral("质量流量")))
        << rows[0].message.toStdString();
    EXPECT_TRUE(std::isnan(rows[0].values[0]));
    EXPECT_TRUE(std::isnan(rows[0].values[1]));
    EXPECT_EQ(rows[4].message, QString());
    EXPECT_NEAR(rows[4].values[1], 24, 1e-9);
    EXPECT_TRUE(std::isfinite(rows[3].values[1]));
    for (const SweepRow& r : rows)
        EXPECT_EQ(r.message.contains('\n'), false);
}

TEST(Sweep, AnEmptiedInputLeavesTheResultsEmptyAndSaysWhy) {
    // Without the inner pipe's specific heat nothing beyond the annulus's heat completes.
    const model::CaseData d = WaterWater({"CptD="});
    const std::vector<SweepRow> rows = Sweep(d, Request(Field::WrD, 1, 2, 3, {Field::LaD}));
    ASSERT_EQ(rows.size(), 3u);
    for (const SweepRow& r : rows) {
        EXPECT_TRUE(std::isnan(r.values[0]));
        EXPECT_TRUE(r.message.contains(QStringLiteral("计算未完成"))) << r.message.toStdString();
    }
}

// Each step is worked on the case as given, whatever the step before it said: a step's row is
// the row that step gives as the first of a sweep of its own.
TEST(Sweep, AStepOwesNothingToTheStepBefore) {
    // The annulus's roughness above half its gap is warned about in every step, or while the
    // shell's bore is below 72 mm.
    const model::CaseData d = WaterWater(), rough = WaterWater({"ErD=0.02", "dooD=0.1"});
    const struct {
        const model::CaseData& d;
        SweepRequest r;
        int warned; // steps that warn of the roughness: -1 every one
    } cases[] = {
        {d, Request(Field::WrD, -1, 1, 9, {Field::WtD, Field::LaD, Field::QLD}), 0},
        {d, Request(Field::WrD, 1, -1, 9, {Field::WtD, Field::LaD, Field::QLD}), 0},
        {d, Request(Field::TaD, -400, 100, 6, {Field::QLD, Field::TwD, Field::LaD}), 0},
        {d, Request(Field::diiD, 0.02, 0.04, 5, {Field::KaD, Field::LaD}), 0},
        {rough, Request(Field::WrD, 0.5, 1.5, 4, {Field::DpsD, Field::LaD}), -1},
        {rough, Request(Field::doiD, 0.06, 0.09, 7, {Field::DpsD, Field::LaD}), 3},
    };
    for (const auto& [d, r, warned] : cases) {
        const std::vector<SweepRow> rows = Sweep(d, r);
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(r.steps));
        for (int i = 0; i < r.steps; ++i) {
            const double v = engine::SweepValue(r.from, r.to, i, r.steps);
            const std::vector<SweepRow> alone = Sweep(d, Request(r.input, v, v, 2, r.columns));
            SCOPED_TRACE(std::string(model::Name(r.input)) + " = " + std::to_string(v));
            EXPECT_EQ(rows[i].message.contains(QStringLiteral("半径")), warned < 0 || i < warned)
                << rows[i].message.toStdString();
            EXPECT_EQ(rows[i].input, alone[0].input);
            EXPECT_EQ(rows[i].message, alone[0].message);
            for (std::size_t c = 0; c < r.columns.size(); ++c)
                EXPECT_TRUE(rows[i].values[c] == alone[0].values[c] ||
                            (std::isnan(rows[i].values[c]) && std::isnan(alone[0].values[c])))
                    << c << ": " << rows[i].values[c] << " " << alone[0].values[c];
        }
    }
}

// A session told that only one field changes checks that field and what it bears on, and tells
// the same implausible inputs, in the same order, as one that checks every input.
TEST(Sweep, AStudyFieldTellsWhatAFullCheckTells) {
    // Implausible inputs before and after the stepped fields; then a text that is no number too.
    const model::CaseData implausible = WaterWater({"ErD=0.02", "dooD=0.1", "RsD=0.2", "RtD=0.3"});
    const model::CaseData letters = WaterWater({"RsD=0.2", "BpD=5 cm", "RtD=0.3"});
    const struct {
        const model::CaseData& d;
        Field f;
        double value;
    } steps[] = {
        {implausible, Field::RsD, 0.0002}, {implausible, Field::RsD, 0.5},
        {implausible, Field::RtD, 0.0001}, {implausible, Field::doiD, 0.09},
        {implausible, Field::doiD, 0.06},  {implausible, Field::TaD, -300},
        {implausible, Field::WrD, 1.5},    {implausible, Field::ErD, 0.0001},
        {letters, Field::WrD, 1.5},        {letters, Field::TaD, -300},
        {letters, Field::RtD, 0.0001},
    };
    for (const auto& [d, f, value] : steps) {
        SCOPED_TRACE(std::string(model::Name(f)) + " = " + std::to_string(value));
        engine::CaseSession full(d, engine::ShippedPassSettings());
        engine::CaseSession study(d, engine::ShippedPassSettings());
        study.StudyField(f);
        for (int round = 0; round < 2; ++round) {
            full.Restart(d);
            study.Restart(d);
            EXPECT_EQ(full.SetValue(f, value), study.SetValue(f, value));
            ASSERT_FALSE(full.Messages().isEmpty());
            EXPECT_EQ(full.Messages(), study.Messages());
            EXPECT_EQ(full.Refusal(), study.Refusal());
        }
    }
}

TEST(Sweep, StopsWhenTheProgressSaysSo) {
    const model::CaseData d = WaterWater();
    for (const int threads : {1, 2, 4}) {
        int last = 0;
        const std::vector<SweepRow> rows = engine::RunSweep(
            d, Request(Field::WrD, 0.5, 2, 1000, {Field::LaD}), engine::ShippedPassSettings(),
            PipeSeries(),
            [&](int done) {
                // Told again while a run is awaited; never less than before.
                EXPECT_GE(done, last);
                last = done;
                return done < 3;
            },
            threads);
        EXPECT_EQ(rows.size(), 3u) << threads;
        EXPECT_EQ(last, 3);
    }
}

// Steps shared among threads give the rows of one thread, in step order, failing steps and
// their messages included; the rows reach the sink as they come, the count in order.
TEST(Sweep, ThreadsGiveTheRowsOfOneThread) {
    const model::CaseData d = WaterWater();
    const SweepRequest r =
        Request(Field::WrD, -0.2, 3, 1000, {Field::WtD, Field::LaD, Field::DpsD});
    const std::vector<SweepRow> one =
        engine::RunSweep(d, r, engine::ShippedPassSettings(), PipeSeries(), {}, 1);
    ASSERT_EQ(one.size(), 1000u);
    EXPECT_FALSE(one.front().message.isEmpty()); // a refused flow
    for (const int threads : {2, 3, 8}) {
        std::vector<SweepRow> many;
        int told = 0;
        const int taken = engine::RunSweepRows(
            d, r, engine::ShippedPassSettings(), PipeSeries(),
            [&](SweepRow&& row) { many.push_back(std::move(row)); },
            [&](int done) {
                EXPECT_EQ(done, static_cast<int>(many.size()));
                told = done;
                return true;
            },
            threads, {}, [&r](const SweepRow& row) { return engine::SweepCsvLine(r, row); });
        EXPECT_EQ(taken, 1000);
        EXPECT_EQ(told, 1000);
        ASSERT_EQ(many.size(), one.size()) << threads;
        for (std::size_t i = 0; i < one.size(); ++i) {
            ASSERT_EQ(many[i].input, one[i].input) << threads << " step " << i;
            ASSERT_EQ(many[i].message, one[i].message) << threads << " step " << i;
            for (std::size_t c = 0; c < r.columns.size(); ++c)
                ASSERT_TRUE(many[i].values[c] == one[i].values[c] ||
                            (std::isnan(many[i].values[c]) && std::isnan(one[i].values[c])))
                    << threads << " step " << i << " column " << c;
        }
        // Each row's text was written on its worker, as the caller's line of that row.
        for (std::size_t i = 0; i < one.size(); ++i)
            ASSERT_EQ(many[i].text, engine::SweepCsvLine(r, one[i])) << threads << " step " << i;
    }
    // The CSV written line by line is the CSV of the rows.
    QString lines = engine::SweepCsvHeader(r);
    for (const SweepRow& row : one)
        lines += engine::SweepCsvLine(r, row);
    EXPECT_EQ(lines, engine::SweepCsv(r, one));
}

TEST(Sweep, RefusesWhatCannotBeStepped) {
    const model::CaseData d = WaterWater();
    const double nan = std::nan("");
    const struct {
        const char* what;
        SweepRequest request;
        const char* message;
    } cases[] = {
        {"no input", Request(Field::Count, 1, 2, 3, {Field::LaD}), "没有选择"},
        {"a result", Request(Field::KaD, 1, 2, 3, {Field::LaD}), "总传热系数（KaD）是计算结果"},
        {"a disabled field", Request(Field::DrvD, 1, 2, 3, {Field::LaD}),
         "（DrvD）在当前的设置下不可用"},
        {"a solved field", Request(Field::WtD, 1, 2, 3, {Field::LaD}), "（WtD）现在由计算得出"},
        {"NaN", Request(Field::WrD, nan, 2, 3, {Field::LaD}), "有限的数"},
        {"infinity", Request(Field::WrD, 1, HUGE_VAL, 3, {Field::LaD}), "有限的数"},
        {"one step", Request(Field::WrD, 1, 2, 1, {Field::LaD}), "步数必须在 2 到 1000000 之间"},
        {"too many steps", Request(Field::WrD, 1, 2, 1000001, {Field::LaD}), "现为 1000001"},
        {"no column", Request(Field::WrD, 1, 2, 3, {}), "至少要有 1 个结果列，现为 0 个"},
        {"a column twice", Request(Field::WrD, 1, 2, 3, {Field::LaD, Field::KaD, Field::LaD}),
         "（LaD）重复了"},
        {"the input as a column", Request(Field::WrD, 1, 2, 3, {Field::WrD}),
         "（WrD）是变化的输入"},
        // (to − from) ÷ (steps − 1) beyond the largest number, in either direction.
        {"a step beyond the numbers", Request(Field::WrD, 1.7e308, -1.7e308, 5, {Field::LaD}),
         "从 1.7e+308 到 -1.7e+308 的步长超出了数的表示范围"},
        {"the widest range in two steps", Request(Field::Tr1D, -DBL_MAX, DBL_MAX, 2, {Field::LaD}),
         "的步长超出了数的表示范围"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString why = engine::CheckSweep(d, c.request);
        EXPECT_TRUE(why.startsWith(QStringLiteral("参数分析："))) << why.toStdString();
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.message))) << why.toStdString();
        EXPECT_THROW(Sweep(d, c.request), Error);
    }
    EXPECT_EQ(engine::CheckSweep(d, Request(Field::WrD, 1, 2, 2, {Field::LaD})), QString());
}

TEST(Sweep, TakesAnyNumberOfColumns) {
    const model::CaseData d = WaterWater();
    const std::vector<Field> columns = {Field::LaD,  Field::KaD, Field::QaD, Field::DpsD,
                                        Field::DptD, Field::AcD, Field::WtD, Field::UrD};
    const SweepRequest r = Request(Field::WrD, 1, 2, 2, columns);
    EXPECT_EQ(engine::CheckSweep(d, r), QString());
    const std::vector<SweepRow> rows = Sweep(d, r);
    ASSERT_EQ(rows.size(), 2u);
    // Each column holds what a sweep of that column alone gives.
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const std::vector<SweepRow> alone = Sweep(d, Request(Field::WrD, 1, 2, 2, {columns[c]}));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            ASSERT_EQ(rows[i].values.size(), columns.size());
            EXPECT_TRUE(std::isfinite(rows[i].values[c])) << model::Name(columns[c]);
            EXPECT_EQ(rows[i].values[c], alone[i].values[0]) << model::Name(columns[c]);
        }
    }
    // The header: the input, eight columns, the message.
    EXPECT_EQ(engine::SweepCsv(r, rows).section('\n', 0, 0).count(','), 9);
}

TEST(Sweep, OffersTheCaseInputsOnly) {
    const model::CaseData d = WaterWater();
    const std::vector<Field> inputs = engine::SweepInputs(d);
    const auto has = [&](Field f) {
        return std::find(inputs.begin(), inputs.end(), f) != inputs.end();
    };
    EXPECT_TRUE(has(Field::WrD));
    EXPECT_TRUE(has(Field::Tr1D));
    EXPECT_TRUE(has(Field::SlD));
    EXPECT_FALSE(has(Field::WtD));  // solved
    EXPECT_FALSE(has(Field::LaD));  // a result
    EXPECT_FALSE(has(Field::DrvD)); // disabled while the annulus does not condense
    for (const Field f : inputs)
        EXPECT_EQ(engine::CheckSweep(d, Request(f, 1, 2, 2, {Field::LaD})), QString())
            << model::Name(f);
}

TEST(Sweep, DefaultColumnsFollowTheCalculationType) {
    EXPECT_EQ(engine::DefaultSweepColumns(WaterWater()),
              (std::vector<Field>{Field::QaD, Field::KaD, Field::LaD, Field::DpsD}));
    EXPECT_EQ(engine::DefaultSweepColumns(WaterWater({"CalTypeD=1"})),
              (std::vector<Field>{Field::QaD, Field::KaD, Field::CsD, Field::DpsD}));
}

TEST(Sweep, ReadsTheCommandLineForms) {
    const struct {
        const char* text;
        const char* error; // empty: read
        Field input;
        double from, to;
        int steps;
    } cases[] = {
        {"WrD=0.5:2:16", "", Field::WrD, 0.5, 2, 16},
        {"Tr1D=-5e1:1E2:2", "", Field::Tr1D, -50, 100, 2},
        {"WrD= 2 : 0.5 : 100000", "", Field::WrD, 2, 0.5, 100000},
        {"WrD", "应写成 名称=起始值:终止值:步数", Field::Count, 0, 0, 0},
        {"WrD=1:2", "应写成", Field::Count, 0, 0, 0},
        {"WrD=1:2:3:4", "应写成", Field::Count, 0, 0, 0},
        {"=1:2:3", "应写成", Field::Count, 0, 0, 0},
        {"NoSuchD=1:2:3", "没有名为“NoSuchD”的数值字段", Field::Count, 0, 0, 0},
        {"WrD=abc:2:3", "起始值“abc”不是有效的数字", Field::Count, 0, 0, 0},
        {"WrD=nan:2:3", "起始值“nan”不是有效的数字", Field::Count, 0, 0, 0},
        {"WrD=1:inf:3", "终止值“inf”不是有效的数字", Field::Count, 0, 0, 0},
        {"WrD=1:1e999:3", "终止值“1e999”不是有效的数字", Field::Count, 0, 0, 0},
        {"WrD=1:2:1", "步数必须是 2 到 1000000 之间的整数", Field::Count, 0, 0, 0},
        {"WrD=1:2:2.5", "“2.5”不是", Field::Count, 0, 0, 0},
        {"WrD=1:2:1000001", "“1000001”不是", Field::Count, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SweepRequest r;
        const QString error = engine::ParseSweepText(QString::fromUtf8(c.text), r);
        if (*c.error) {
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << error.toStdString();
            continue;
        }
        EXPECT_EQ(error, QString());
        EXPECT_EQ(r.input, c.input);
        EXPECT_EQ(r.from, c.from);
        EXPECT_EQ(r.to, c.to);
        EXPECT_EQ(r.steps, c.steps);
    }
    std::vector<Field> columns;
    EXPECT_EQ(engine::ParseSweepColumns("WtD, LaD,KaD", columns), QString());
    EXPECT_EQ(columns, (std::vector<Field>{Field::WtD, Field::LaD, Field::KaD}));
    EXPECT_TRUE(
        engine::ParseSweepColumns("WtD,,LaD", columns).contains(QStringLiteral("空的名称")));
    EXPECT_TRUE(engine::ParseSweepColumns("WtD,Bad", columns).contains(QStringLiteral("“Bad”")));
    EXPECT_EQ(columns.size(), 3u); // a refused list leaves the columns as they were
}

TEST(Sweep, StepValuesAreLinearWithExactEnds) {
    EXPECT_EQ(engine::SweepValue(0.1, 0.7, 0, 7), 0.1);
    EXPECT_EQ(engine::SweepValue(0.1, 0.7, 6, 7), 0.7);
    EXPECT_DOUBLE_EQ(engine::SweepValue(0.1, 0.7, 3, 7), 0.4);
    EXPECT_DOUBLE_EQ(engine::SweepValue(2, -2, 1, 5), 1);
    EXPECT_EQ(engine::SweepValue(5, 5, 2, 4), 5);
    // Ends whose difference overflows: the values between stay finite and in order.
    EXPECT_DOUBLE_EQ(engine::SweepValue(1.7e308, -1.7e308, 1, 5), 8.5e307);
    EXPECT_EQ(engine::SweepValue(1.7e308, -1.7e308, 2, 5), 0);
    EXPECT_DOUBLE_EQ(engine::SweepValue(1.7e308, -1.7e308, 3, 5), -8.5e307);
    EXPECT_EQ(engine::SweepValue(-DBL_MAX, DBL_MAX, 1, 3), 0);
    EXPECT_EQ(engine::SweepValue(-DBL_MAX, DBL_MAX, 2, 3), DBL_MAX);
}

TEST(Sweep, CsvHasSIUnitsEmptyCellsAndQuotedMessages) {
    SweepRequest r =
        Request(Field::WrD, 0.5, 2, 2, {Field::WtD, Field::LaD, Field::KaD, Field::DpsD});
    std::vector<SweepRow> rows(2);
    rows[0].input = 0.5;
    rows[0].values = {0.49885700000000003, 9.025, 1149.29, 16500};
    rows[1].input = 2;
    rows[1].values = {std::nan(""), 1e-20, -3, HUGE_VAL};
    rows[1].message = QStringLiteral("外管：\"a\", b");
    EXPECT_EQ(engine::SweepCsv(r, rows),
              QStringLiteral("WrD [kg/s],WtD [kg/s],LaD [m],KaD [W/(m2.K)],DpsD [Pa],message\n"
                             "0.5,0.498857,9.025,1149.29,16500,\n"
                             "2,,1e-20,-3,,\"外管：\"\"a\"\", b\"\n"));
    const struct {
        Field f;
        const char* unit;
    } units[] = {{Field::Tr1D, "C"}, {Field::DptD, "Pa"},  {Field::QaD, "W"},
                 {Field::AcD, "m2"}, {Field::mD, "程/圈"}, {Field::MrD, "N.S/m2"},
                 {Field::TimeD, "S"}};
    for (const auto& u : units)
        EXPECT_EQ(engine::SIUnitOf(u.f), QString::fromUtf8(u.unit)) << model::Name(u.f);
    // Each number with 15 significant digits, as QString::number(v, 'g', 15) writes it.
    const double numbers[] = {0,
                              -0.0,
                              1,
                              0.1,
                              1.0 / 3,
                              2.0 / 3,
                              123456789012345678.0,
                              1e15,
                              1e14,
                              123456.789e-10,
                              1e-5,
                              0.0001,
                              -9.99999999999999e99,
                              DBL_MAX,
                              DBL_MIN,
                              4.9e-324,
                              0.49885700000000003,
                              16500,
                              1434.45319627246};
    for (const double v : numbers) {
        SweepRow row;
        row.input = v;
        const QString line = engine::SweepCsvLine(Request(Field::WrD, 0, 1, 2, {}), row);
        EXPECT_EQ(line, QString::number(v, 'g', 15) + QStringLiteral(",\n")) << v;
    }
}
