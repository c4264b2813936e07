#include "kernels/Kettle.h"

#include "kernels/KernelCheck.h"
#include "model/RootFinder.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace tubalon::kernel {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kStandardGravity = 9.80665; // m/s², 3rd CGPM (1901)

// One row of the agitated-film table: Nu = c·Re^a·Pr^(1/3)·(μ/μ_w)^b for lo ≤ Re < hi.
struct AgitatedRow {
    Agitator type;
    double lo, hi, c, a, b;
    const char* name;
};

// The rows of each type in order of Re; see Kettle.h for the sources.
constexpr AgitatedRow kRows[] = {
    {Agitator::Paddle, 20, 4000, 0.415, 2.0 / 3, 0.14, "桨式搅拌（Holland-Chapman）"},
    {Agitator::Paddle, 4000, 3e5, 0.36, 2.0 / 3, 0.14, "桨式搅拌（Chilton-Drew-Jebens）"},
    {Agitator::Turbine, 0, 400, 0.54, 2.0 / 3, 0.14, "涡轮式搅拌（Holland-Chapman）"},
    {Agitator::Turbine, 400, kInf, 0.74, 2.0 / 3, 0.14, "涡轮式搅拌（Holland-Chapman）"},
    {Agitator::Propeller, 5000, kInf, 0.64, 2.0 / 3, 0.14, "推进式搅拌（Holland-Chapman）"},
    {Agitator::Anchor, 12, 100, 0.69, 0.5, 0.14, "锚式搅拌（Penney）"},
    {Agitator::Anchor, 100, kInf, 0.32, 2.0 / 3, 0.14, "锚式搅拌（Penney）"},
};

// Bands of Re over which C goes from the row below to the row above linearly in ln Re, so
// that h is continuous; see Kettle.h.
struct AgitatedBlend {
    Agitator type;
    double lo, hi;
    const char* name;
};
constexpr AgitatedBlend kBlends[] = {
    {Agitator::Paddle, 300, 4000, "桨式搅拌（Holland-Chapman 与 Chilton-Drew-Jebens 间过渡）"},
    {Agitator::Turbine, 200, 800, "涡轮式搅拌（Holland-Chapman，Re 400 两侧过渡）"},
};

// The row of the type whose range holds Re; below the first or above the last, the nearest.
const AgitatedRow* RowAt(Agitator type, double re) {
    const AgitatedRow* row = nullptr;
    for (const AgitatedRow& r : kRows) {
        if (r.type != type) continue;
        row = &r;
        if (re < r.hi) break;
    }
    return row;
}

// "Re=… 超出<name>的适用范围 lo～hi" ("lo 以上" without an upper end).
std::string RangeWarning(double re, const char* name, double lo, double hi) {
    char buffer[200];
    if (std::isinf(hi))
        std::snprintf(buffer, sizeof buffer, "Re=%.4g 超出%s的适用范围 %g 以上", re, name, lo);
    else
        std::snprintf(buffer, sizeof buffer, "Re=%.4g 超出%s的适用范围 %g～%g", re, name, lo, hi);
    return buffer;
}

// The contents' properties must be finite numbers above zero.
void RequireProperties(const char* what, double density, double viscosity, double conductivity,
                       double heatCapacity) {
    RequirePositive(what, "密度", density);
    RequirePositive(what, "动力粘度", viscosity);
    RequirePositive(what, "导热系数", conductivity);
    RequirePositive(what, "比热", heatCapacity);
}

} // namespace

FlowInfo AgitatedFilm(const AgitatedIn& in) {
    const char* what = "搅拌釜内膜系数";
    if (in.type == Agitator::None) Fail(what, "未选搅拌形式");
    RequirePositive(what, "釜内径", in.vesselDiameter);
    RequirePositive(what, "搅拌器直径", in.agitatorDiameter);
    RequirePositive(what, "搅拌转速", in.speed);
    RequireProperties(what, in.density, in.viscosity, in.conductivity, in.heatCapacity);
    if (!(in.wallViscosity >= 0) || !std::isfinite(in.wallViscosity))
        Fail(what, "壁温粘度不能为负");
    if (!(in.agitatorDiameter < in.vesselDiameter)) Fail(what, "搅拌器直径必须小于釜内径");

    FlowInfo f;
    f.re = in.density * in.speed * in.agitatorDiameter * in.agitatorDiameter / in.viscosity;
    f.pr = in.heatCapacity * in.viscosity / in.conductivity;
    f.regime = f.re < 100 ? Regime::Laminar : f.re < 4000 ? Regime::Transition : Regime::Turbulent;
    const AgitatedRow* row = RowAt(in.type, f.re);
    if (!row) Fail(what, "未知的搅拌形式");
    const AgitatedRow* first = RowAt(in.type, -kInf);
    if (f.re < first->lo || f.re >= row->hi)
        f.warnings.push_back(RangeWarning(f.re, row->name, first->lo, row->hi));
    double c = row->c;
    f.correlation = row->name;
    for (const AgitatedBlend& b : kBlends) {
        if (b.type != in.type || !(f.re > b.lo && f.re < b.hi)) continue;
        const double below = RowAt(in.type, b.lo)->c, above = RowAt(in.type, b.hi)->c;
        c = below + (above - below) * std::log(f.re / b.lo) / std::log(b.hi / b.lo);
        f.correlation = b.name;
    }
    const double ratio = in.wallViscosity > 0 ? in.viscosity / in.wallViscosity : 1.0;
    const double nu = c * std::pow(f.re, row->a) * std::cbrt(f.pr) * std::pow(ratio, row->b);
    f.h = CheckResult(what, nu * in.conductivity / in.vesselDiameter);
    f.valid = true;
    return f;
}

double ChurchillChuVerticalNusselt(double ra, double pr) {
    const double shape = std::pow(1 + std::pow(0.492 / pr, 9.0 / 16), 8.0 / 27);
    const double root = 0.825 + 0.387 * std::pow(ra, 1.0 / 6) / shape;
    return root * root;
}

FlowInfo NaturalConvectionWall(const StillIn& in) {
    const char* what = "釜内自然对流膜系数";
    RequirePositive(what, "釜高度", in.height);
    RequireProperties(what, in.density, in.viscosity, in.conductivity, in.heatCapacity);
    RequirePositive(what, "体积膨胀系数", in.expansion);
    RequireFinite(what, "壁面与釜内温差", in.wallDifference);
    FlowInfo f;
    f.pr = in.heatCapacity * in.viscosity / in.conductivity;
    const double nuKinematic = in.viscosity / in.density;
    const double grashof = kStandardGravity * in.expansion * std::fabs(in.wallDifference) *
                           std::pow(in.height, 3) / (nuKinematic * nuKinematic);
    const double ra = grashof * f.pr;
    f.re = std::numeric_limits<double>::quiet_NaN();
    f.regime = ra < 1e9 ? Regime::Laminar : Regime::Turbulent;
    f.h = CheckResult(what, ChurchillChuVerticalNusselt(ra, f.pr) * in.conductivity / in.height);
    f.correlation = "Churchill-Chu 竖壁自然对流";
    f.valid = true;
    return f;
}

FlowInfo StillContentsFilm(StillIn in, double overallDifference, double otherResistance) {
    const char* what = "釜内自然对流膜系数";
    RequireFinite(what, "夹套与釜内温差", overallDifference);
    if (!(otherResistance >= 0) || !std::isfinite(otherResistance)) Fail(what, "热阻不能为负");
    const double dt = std::fabs(overallDifference);
    const auto film = [&](double h) {
        in.wallDifference = dt / (1 + h * otherResistance);
        return NaturalConvectionWall(in);
    };
    const double hMax = film(0).h; // the whole difference at the film
    if (otherResistance == 0) return film(0);
    // g(h) = h − h_nc(ΔT_w(h)) rises and is concave; Newton from a point left of the root
    // (where g ≤ 0) climbs to it without overshooting.
    const double start = film(hMax).h;
    model::NewtonOptions o;
    o.step = 1e-7;
    o.relative = true;
    o.tolerance = 1e-9 * hMax;
    o.lower = 0;
    o.upper = 2 * hMax;
    const model::RootResult r = model::FindRoot([&](double h) { return h - film(h).h; }, start, o);
    if (!r) Fail(what, model::RootMessage(r).c_str());
    return film(r.x);
}

namespace {

// ln((T − t_1)/(T − t_2)) for a batch going from t_1 to t_2 towards the jacket's T.
double Approach(const char* what, double jacket, double start, double end) {
    RequireFinite(what, "批料初温", start);
    RequireFinite(what, "批料终温", end);
    RequireFinite(what, "夹套温度", jacket);
    const double first = jacket - start, last = jacket - end;
    if (!(first != 0 && first * last > 0 && std::fabs(last) < std::fabs(first)))
        Fail(what, "批料终温须介于初温与夹套介质温度之间");
    return std::log(first / last);
}

// θ = M·c/(U·A) · ln((T − t_1)/(T − t_2)) · x/(1 − e^(−x)), x = U·A/(W·C): the liquid jacket's
// K/(K − 1)·W·C/(U·A) written so that it tends to 1, the condensing jacket's, as W·C grows.
double BatchTime(double mass, double heatCapacity, double u, double area, double jacket,
                 double jacketCapacity, double start, double end) {
    const char* what = "间歇时间";
    RequirePositive(what, "批量", mass);
    RequirePositive(what, "比热", heatCapacity);
    RequirePositive(what, "总传热系数", u);
    RequirePositive(what, "传热面积", area);
    const double ln = Approach(what, jacket, start, end);
    const double x = u * area / jacketCapacity;
    const double factor = x > 0 ? x / -std::expm1(-x) : 1.0;
    return CheckResult(what, mass * heatCapacity / (u * area) * ln * factor);
}

} // namespace

double BatchTimeIsothermal(double mass, double heatCapacity, double u, double area, double jacket,
                           double start, double end) {
    return BatchTime(mass, heatCapacity, u, area, jacket, kInf, start, end);
}

double BatchTimeLiquidJacket(double mass, double heatCapacity, double u, double area,
                             double jacketInlet, double jacketFlow, double jacketHeatCapacity,
                             double start, double end) {
    RequirePositive("间歇时间", "夹套流量", jacketFlow);
    RequirePositive("间歇时间", "夹套介质比热", jacketHeatCapacity);
    return BatchTime(mass, heatCapacity, u, area, jacketInlet, jacketFlow * jacketHeatCapacity,
                     start, end);
}

} // namespace tubalon::kernel
