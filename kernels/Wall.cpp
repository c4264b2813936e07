#include "kernels/Wall.h"

#include "kernels/KernelCheck.h"
#include "kernels/Kettle.h"
#include "model/RootFinder.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace tubalon::kernel {

double WallResistance(double dOut, double dIn, double conductivity) {
    return dOut * (dOut - dIn) / ((dOut + dIn) * conductivity);
}

double SurfaceCoefficient(double t, double ta) {
    return 9.4 + 0.052 * (t - ta);
}

double InsulationResistance(double dOut, double thickness, double conductivity) {
    return dOut * std::log1p(2 * thickness / dOut) / (2 * conductivity);
}

namespace {

constexpr double kKelvin = 273.15;
constexpr double kStefanBoltzmann = 5.670374419e-8; // W/(m²·K⁴), CODATA 2018
constexpr double kGravity = 9.80665;                // m/s², standard gravity

// Sutherland's law: a·(T/T_0)^1.5·(T_0 + S)/(T + S).
double Sutherland(double a, double s, double t) {
    constexpr double t0 = 273;
    const double r = t / t0;
    return a * r * std::sqrt(r) * (t0 + s) / (t + s);
}

} // namespace

Air AirAt(double t) {
    const double tk = t + kKelvin;
    if (!(tk > 0) || !std::isfinite(tk)) Fail("空气物性", "温度低于绝对零度");
    Air a;
    a.density = 101325 / (287.05 * tk);
    a.viscosity = Sutherland(1.716e-5, 111, tk);
    a.conductivity = Sutherland(0.0241, 194, tk);
    a.heatCapacity = 1007;
    a.expansion = 1 / tk;
    return a;
}

double ChurchillChuHorizontalNusselt(double ra, double pr) {
    const double shape = std::pow(1 + std::pow(0.559 / pr, 9.0 / 16), 8.0 / 27);
    const double root = 0.60 + 0.387 * std::pow(ra, 1.0 / 6) / shape;
    return root * root;
}

double RadiationCoefficient(double emissivity, double t, double ta) {
    const double tk = t + kKelvin, ak = ta + kKelvin;
    return emissivity * kStefanBoltzmann * (tk * tk + ak * ak) * (tk + ak);
}

double NaturalSurfaceCoefficient(double diameter, double height, double emissivity, double t,
                                 double ta) {
    const Air air = AirAt((t + ta) / 2);
    const double length = height > 0 ? height : diameter;
    const double nu = air.viscosity / air.density;
    const double pr = air.heatCapacity * air.viscosity / air.conductivity;
    const double ra =
        kGravity * air.expansion * std::fabs(t - ta) * length * length * length / (nu * nu) * pr;
    const double nusselt =
        height > 0 ? ChurchillChuVerticalNusselt(ra, pr) : ChurchillChuHorizontalNusselt(ra, pr);
    return nusselt * air.conductivity / length + RadiationCoefficient(emissivity, t, ta);
}

CoefficientSlope NaturalSurfaceCoefficientSlope(double diameter, double height, double emissivity,
                                                double t, double ta) {
    // The value as NaturalSurfaceCoefficient makes it; the slope by logarithmic derivatives with
    // respect to the film temperature T_f = (t + ta)/2, whose own slope is 1/2.
    const Air air = AirAt((t + ta) / 2);
    const double tf = (t + ta) / 2 + kKelvin;
    const double length = height > 0 ? height : diameter;
    const double nu = air.viscosity / air.density;
    const double pr = air.heatCapacity * air.viscosity / air.conductivity;
    const double difference = std::fabs(t - ta);
    const double ra =
        kGravity * air.expansion * difference * length * length * length / (nu * nu) * pr;
    const double lead = height > 0 ? 0.825 : 0.60;
    const double q = std::pow((height > 0 ? 0.492 : 0.559) / pr, 9.0 / 16);
    const double shape = std::pow(1 + q, 8.0 / 27);
    const double c = 0.387 * std::pow(ra, 1.0 / 6) / shape;
    const double nusselt = (lead + c) * (lead + c);
    const double radiation = RadiationCoefficient(emissivity, t, ta);

    const double dViscosity = 1.5 / tf - 1 / (tf + 111); // d ln μ/dT_f (Sutherland)
    const double dConductivity = 1.5 / tf - 1 / (tf + 194);
    const double dPr = dViscosity - dConductivity;
    const double dKinematic = dViscosity + 1 / tf; // ρ ∝ 1/T_f
    // d ln Ra/dt: β = 1/T_f, ν⁻², Pr through T_f; |t − ta| directly.
    const double dRa = 0.5 * (-1 / tf - 2 * dKinematic + dPr) + 1 / (t - ta);
    const double dShape = 0.5 * dPr * (8.0 / 27) * (-9.0 / 16) * q / (1 + q);
    const double dC = c * (dRa / 6 - dShape);
    const double dNusselt = 2 * (lead + c) * dC;
    const double tk = t + kKelvin, ak = ta + kKelvin;
    CoefficientSlope out;
    out.value = nusselt * air.conductivity / length + radiation;
    out.slope = (dNusselt + nusselt * 0.5 * dConductivity) * air.conductivity / length +
                emissivity * kStefanBoltzmann * (3 * tk * tk + 2 * tk * ak + ak * ak);
    return out;
}

namespace {

InsulationOut SolveInsulationSurface(const InsulationIn& in) {
    constexpr const char* what = "保温外壁温";
    const double dO = in.outerOuter, dI = in.outerInner, delta = in.thickness;
    RequirePositive(what, "外管外径", dO);
    RequirePositive(what, "外管内径", dI);
    if (!(dO > dI)) Fail(what, "外管外径必须大于外管内径");
    RequirePositive(what, "环道膜系数", in.annulusFilm);
    RequireFinite(what, "污垢热阻", in.rs);
    RequirePositive(what, "壳体材质导热系数", in.shellConductivity);
    RequireFinite(what, "保温层厚", delta);
    if (delta < 0) Fail(what, "保温层厚不能为负");
    if (delta > 0) RequirePositive(what, "保温材料导热系数", in.insulationConductivity);
    RequireFinite(what, "入口温度", in.tr1);
    RequireFinite(what, "出口温度", in.tr2);
    RequireFinite(what, "环境温度", in.ta);

    if (!in.original) {
        if (!(in.emissivity >= 0 && in.emissivity <= 1)) Fail(what, "外表面发射率必须在 0～1 之间");
        RequireFinite(what, "釜高度", in.height);
    }

    const double r2 =
        dO / (in.annulusFilm * dI) + in.rs * dO / dI + WallResistance(dO, dI, in.shellConductivity);
    double insulation = 0;
    if (delta > 0)
        insulation = in.original ? delta * dO / ((dO + delta) * in.insulationConductivity)
                                 : InsulationResistance(dO, delta, in.insulationConductivity);
    const double r = r2 + insulation;
    if (!(r > 0 && r2 > 0)) Fail(what, "环道至外表面的热阻必须大于零");
    const double k1 = 1.0 / r;
    const double tm = (in.tr1 + in.tr2) / 2.0;
    const double surface = dO + 2.0 * delta;
    const auto coefficient = [&](double t) {
        return in.original ? SurfaceCoefficient(t, in.ta)
                           : NaturalSurfaceCoefficient(surface, in.height, in.emissivity, t, in.ta);
    };

    model::RootResult root;
    if (in.original) {
        auto f = [&](double t) {
            return in.ta + dO * k1 * (tm - t) / (coefficient(t) * surface) - t;
        };
        model::NewtonOptions o;
        o.step = o.tolerance = 0.000001;
        o.maxRounds = kMaxRounds;
        root = model::FindRoot(f, (tm + in.ta) / 2.0, o);
    } else if (tm == in.ta) {
        root.x = tm;
    } else {
        // The surface at t = ta + x·(tm − ta), 0 < x < 1: what reaches it from the annulus less
        // what it gives to the air falls with x, and is concave, so Newton from above the root
        // comes down to it without passing it. The coefficient grows with |t − ta| from its
        // radiation alone at t = ta, so x = A/(A + h(ta)·S) lies above the root, and close.
        const double span = tm - in.ta;
        const double a = dO * k1;
        auto f = [&](double x) {
            const double t = in.ta + x * span;
            const CoefficientSlope h =
                NaturalSurfaceCoefficientSlope(surface, in.height, in.emissivity, t, in.ta);
            return model::ValueSlope{a * (1 - x) - h.value * surface * x,
                                     -a - surface * (h.value + x * span * h.slope)};
        };
        const double start = std::min(
            1 - 1e-6, a / (a + RadiationCoefficient(in.emissivity, in.ta, in.ta) * surface));
        model::NewtonOptions o;
        o.step = 1e-9;
        o.tolerance = 1e-12;
        o.maxRounds = kMaxRounds;
        o.lower = 0;
        o.upper = 1;
        root = model::FindRoot(f, start, o);
        root.x = in.ta + root.x * span;
    }
    if (root.error == model::RootError::NoConvergence)
        Fail(what, WithRounds("外表面温度迭代%1次未收敛"));
    if (!root && in.original) CheckResult(what, std::nan(""));
    if (!root) Fail(what, model::RootMessage(root));
    InsulationOut out;
    out.rounds = root.rounds;
    const double t = root.x;
    const double hl = coefficient(t);
    if (!(hl > 0)) Fail(what, "外表面与环境的膜系数不为正");
    out.tw = t;
    out.resistance = r;
    out.kl = CheckResult("环境膜系数", 1.0 / (dO / (hl * surface) + r));
    out.twa = CheckResult("管外表壁温", tm - (tm - in.ta) * out.kl * r2);
    return out;
}

} // namespace

InsulationOut InsulationSurface(const InsulationIn& in) {
    thread_local std::optional<std::pair<InsulationIn, InsulationOut>> last;
    if (last && last->first == in) return last->second;
    const InsulationOut out = SolveInsulationSurface(in);
    last.emplace(in, out);
    return out;
}

double OverallCoefficient(const OverallIn& in) {
    constexpr const char* what = "总传热系数";
    RequirePositive(what, "环道膜系数", in.annulusFilm);
    RequirePositive(what, "内管膜系数", in.innerFilm);
    RequirePositive(what, "内管外径", in.innerOuter);
    RequirePositive(what, "内管内径", in.innerInner);
    if (!(in.innerOuter > in.innerInner)) Fail(what, "内管外径必须大于内管内径");
    RequirePositive(what, "管子材质导热系数", in.wallConductivity);
    RequireFinite(what, "污垢热阻", in.rs);
    RequireFinite(what, "污垢热阻", in.rt);
    const double dO = in.innerOuter, dI = in.innerInner;
    if (in.fins && in.fins->geometry.finArea > 0) {
        const FinnedFilm f = FinnedFilmOf(in.annulusFilm, in.rs, *in.fins);
        const double inside = 1.0 / f.insideCoefficient +
                              WallResistance(dO, dI, in.wallConductivity) * dI / dO +
                              1.0 / in.innerFilm + in.rt;
        if (!(inside > 0)) Fail(what, "热阻之和必须大于零");
        return CheckResult(what, dI / dO / inside);
    }
    const double sum = 1.0 / in.annulusFilm + in.rs + WallResistance(dO, dI, in.wallConductivity) +
                       dO / (dI * in.innerFilm) + dO * in.rt / dI;
    if (!(sum > 0)) Fail(what, "热阻之和必须大于零");
    return CheckResult(what, 1.0 / sum);
}

double HeatLoss(double kl, double outerOuter, double totalLength, double tm, double ta) {
    constexpr const char* what = "环境热损";
    RequireFinite(what, "环境膜系数", kl);
    RequirePositive(what, "外管外径", outerOuter);
    RequireFinite(what, "总管长", totalLength);
    if (totalLength < 0) Fail(what, "总管长不能为负");
    RequireFinite(what, "环道平均温度", tm);
    RequireFinite(what, "环境温度", ta);
    return CheckResult(what, kl * kPi * outerOuter * totalLength * (tm - ta));
}

double HeatLossShare(double heatLoss, double annulusDuty) {
    constexpr const char* what = "壳程热损";
    RequireFinite(what, "环境热损", heatLoss);
    RequireFinite(what, "环道热量", annulusDuty);
    if (annulusDuty == 0) Fail(what, "环道热量为零");
    return CheckResult(what, 100.0 * heatLoss / std::fabs(annulusDuty));
}

} // namespace tubalon::kernel
