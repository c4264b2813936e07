#include "kernels/Film.h"

#include "kernels/Condensation.h"
#include "kernels/KernelCheck.h"
#include "kernels/Wall.h"

#include <charconv>
#include <cmath>

namespace tubalon::kernel {

namespace {

constexpr const char* kAnnulusFilm = "环道膜系数";
constexpr const char* kInnerFilm = "内管膜系数";

// Upper end of a coil's transition (VDI Heat Atlas, 2nd ed. 2010, G3: the coil's transition runs
// from the critical Re to 2.2·10⁴); the original method takes it only when the critical Re is
// not below 10⁴.
constexpr double kCoilTurbulentLimit = 2.2e4;
// Upper end of Schmidt's measurements behind the coil's turbulent formulas.
constexpr double kCoilUpperRe = 1.5e5;

void RequireAnnulus(const char* what, double outerInner, double innerOuter) {
    RequirePositive(what, "外管内径", outerInner);
    RequirePositive(what, "内管外径", innerOuter);
    if (!(outerInner > innerOuter)) Fail(what, "外管内径必须大于内管外径");
}

void RequireFluid(const char* what, const SinglePhaseFluid& in) {
    RequirePositive(what, "质量流量", in.w);
    RequirePositive(what, "平均比热", in.cp);
    RequirePositive(what, "密度", in.density);
    RequirePositive(what, "动力粘度", in.viscosity);
    RequirePositive(what, "导热系数", in.conductivity);
}

// "Pr=… 超出<name>的适用范围 lo～hi" when pr lies outside [lo, hi].
void CheckPrandtl(FlowInfo& f, const char* name, double lo, double hi) {
    if (f.pr < lo || f.pr > hi)
        f.warnings.push_back(Format("Pr=%.3g 超出%s的适用范围 %g～%g", f.pr, name, lo, hi));
}

// One single-phase side: its Reynolds and Prandtl numbers, the diameter the coefficient refers
// to and what the regimes method needs besides.
struct Side {
    double re = 0, pr = 0, n = 0.4, viscosity = 0, conductivity = 0;
    double d = 0;          // d_i of the tube, de of the annulus
    bool annulus = false;  // the laminar formula of the annulus
    double ratio = 0;      // annulus: d_o/D_i
    double length = 0;     // LaD, 0 when not known
    double passLength = 0; // SlD, 0 when not known
    Shape shape = Shape::Straight;
    Coil coil;
    FilmMethod method = FilmMethod::Regimes;
    const char* what = "";
};

double TurbulentH(const Side& s, double re) {
    return FilmCoefficient(s.n, s.viscosity, s.pr, re, s.d, s.conductivity) *
           CoilFactor(s.coil, s.d, s.what);
}

std::string TurbulentName(const Side& s) {
    std::string name = s.viscosity < 0.003 ? "Dittus-Boelter 0.023·Re^0.8·Pr^n"
                                           : "Sieder-Tate 型 0.027·Re^0.8·Pr^0.33（粘性流体）";
    if (s.coil.on) name += "×盘管系数";
    return name;
}

void CheckTurbulentRange(FlowInfo& f, const Side& s) {
    if (s.viscosity < 0.003)
        CheckPrandtl(f, "Dittus-Boelter 式", 0.6, 160);
    else
        CheckPrandtl(f, "Sieder-Tate 式", 0.7, 16700);
    if (s.length > 0 && !s.coil.on && s.length / s.d < 10)
        f.warnings.push_back(
            Format("管长与当量直径之比 L/d=%.3g 小于 10，湍流关联式未计入口段", s.length / s.d));
}

// The straight double pipe's turbulent film is Gnielinski's, the coil's and the kettle's keep
// FilmCoefficient.
bool Gnielinski(const Side& s) {
    return s.method == FilmMethod::Regimes && s.shape == Shape::Straight && !s.coil.on;
}

// The length of Gnielinski's entrance term: LaD, the pass length SlD before LaD is known.
double EntranceLength(const Side& s) {
    return s.length > 0 ? s.length : s.passLength;
}

double GnielinskiH(const Side& s, double re) {
    const double l = EntranceLength(s);
    const double dOverL = l > 0 ? s.d / l : 0.0;
    const double nu = s.annulus ? AnnulusGnielinskiNusselt(re, s.pr, s.ratio, dOverL)
                                : GnielinskiNusselt(re, s.pr, GnielinskiXi(re), dOverL);
    return nu * s.conductivity / s.d;
}

std::string GnielinskiName(const Side& s) {
    std::string name =
        s.annulus ? "Gnielinski 环隙湍流（VDI G2）" : "Gnielinski 管内湍流（VDI G1）";
    if (EntranceLength(s) > 0) name += "，含入口段";
    return name;
}

void CheckGnielinskiRange(FlowInfo& f, const Side& s) {
    CheckPrandtl(f, "Gnielinski 式", 0.1, 1000);
    if (f.re > 1e6)
        f.warnings.push_back(Format("Re=%.3g 超出Gnielinski 式的适用范围 Re≤10⁶", f.re));
    const double l = EntranceLength(s);
    if (l > 0 && l < s.d)
        f.warnings.push_back(
            Format("管长与当量直径之比 L/d=%.3g 小于 1，超出Gnielinski 式的适用范围", l / s.d));
}

void CheckTurbulent(FlowInfo& f, const Side& s) {
    if (Gnielinski(s))
        CheckGnielinskiRange(f, s);
    else
        CheckTurbulentRange(f, s);
}

// A side of the helical coil under the regimes method: VDI G3 on d/D, the annulus on de.
FlowInfo CoilFilm(const Side& s, FlowInfo& f, double dOverD, double laminarEnd) {
    const double k = s.conductivity / s.d;
    const std::string suffix = s.annulus ? "，按环隙当量直径近似" : "";
    const std::string laminarName = "VDI G3 盘管层流（Gnielinski/Schmidt）" + suffix;
    const std::string turbulentName = "VDI G3 盘管湍流（Gnielinski）" + suffix;
    if (f.regime == Regime::Laminar) {
        f.h = CoilVdiLaminarNusselt(s.re, s.pr, dOverD) * k;
        f.correlation = laminarName;
    } else if (f.regime == Regime::Transition) {
        const double g = (kCoilTurbulentLimit - s.re) / (kCoilTurbulentLimit - laminarEnd);
        f.h = (g * CoilVdiLaminarNusselt(laminarEnd, s.pr, dOverD) +
               (1.0 - g) * CoilVdiTurbulentNusselt(kCoilTurbulentLimit, s.pr, dOverD)) *
              k;
        f.correlation = Format("VDI G3 过渡区插值：盘管层流(Re=%.0f) 与 盘管湍流(Re=%.0f)%s",
                               laminarEnd, kCoilTurbulentLimit, suffix.c_str());
    } else {
        f.h = CoilVdiTurbulentNusselt(s.re, s.pr, dOverD) * k;
        f.correlation = turbulentName;
        if (s.re > kCoilUpperRe)
            f.warnings.push_back(
                Format("Re=%.3g 超出VDI G3 盘管湍流式的适用范围 Re≤1.5×10⁵", s.re));
    }
    return f;
}

// The coefficient of one side and what it rests on.
FlowInfo SinglePhaseFilm(const Side& s) {
    FlowInfo f;
    f.valid = true;
    f.re = s.re;
    f.pr = s.pr;
    double laminarEnd = kLaminarLimit, turbulentStart = kTurbulentLimit;
    const bool coil = s.coil.on;
    const bool vdiCoil = coil && s.method == FilmMethod::Regimes;
    // d/D of VDI G3, with the pitch's correction of the coil diameter.
    const double dOverD = vdiCoil ? s.d / CurvatureDiameter(s.coil, s.what) : 0.0;
    if (vdiCoil) {
        laminarEnd = CoilCriticalReynolds(dOverD);
        turbulentStart = kCoilTurbulentLimit;
    } else if (coil) {
        laminarEnd = CoilCriticalReynolds(s.d / s.coil.diameter);
        if (laminarEnd >= kTurbulentLimit) turbulentStart = kCoilTurbulentLimit;
    }
    f.regime = s.re < laminarEnd       ? Regime::Laminar
               : s.re < turbulentStart ? Regime::Transition
                                       : Regime::Turbulent;

    if (s.method == FilmMethod::Original) {
        f.h = TurbulentH(s, s.re);
        f.correlation = TurbulentName(s) + "（原方法，各流态通用）";
        if (s.re < kTurbulentLimit)
            f.warnings.push_back(
                Format("湍流关联式用于 Re=%.0f，适用范围为 Re≥10000（原方法）", s.re));
        CheckTurbulentRange(f, s);
        return f;
    }

    if (vdiCoil) return CoilFilm(s, f, dOverD, laminarEnd);

    // Every other side takes the developing-flow formulas over the total length.
    const double dOverL = s.length > 0 ? s.d / s.length : 0.0;
    auto laminarH = [&](double re) {
        const double nu = s.annulus ? AnnulusLaminarNusselt(re, s.pr, s.ratio, dOverL)
                                    : TubeLaminarNusselt(re, s.pr, dOverL);
        return nu * s.conductivity / s.d;
    };
    const char* laminarName =
        s.annulus ? (dOverL > 0 ? "VDI G2 环隙层流（入口段）" : "VDI G2 环隙层流（充分发展）")
                  : (dOverL > 0 ? "VDI G1 管内层流（入口段）" : "VDI G1 管内层流（充分发展）");
    const bool gnielinski = Gnielinski(s);
    auto turbulentH = [&](double re) {
        return gnielinski ? GnielinskiH(s, re) : TurbulentH(s, re);
    };
    auto turbulentName = [&] { return gnielinski ? GnielinskiName(s) : TurbulentName(s); };
    const bool turbulentLength = gnielinski && EntranceLength(s) > 0;

    if (f.regime == Regime::Laminar) {
        f.h = laminarH(s.re);
        f.correlation = laminarName;
        f.usesLength = dOverL > 0;
        CheckPrandtl(f, "VDI 层流关联式", 0.6, 1000);
    } else if (f.regime == Regime::Transition) {
        const double g = (s.re - laminarEnd) / (turbulentStart - laminarEnd);
        f.h = (1.0 - g) * laminarH(laminarEnd) + g * turbulentH(turbulentStart);
        f.correlation = Format("过渡区插值：%s(Re=%.0f) 与 %s(Re=%.0f)", laminarName, laminarEnd,
                               turbulentName().c_str(), turbulentStart);
        f.usesLength = dOverL > 0 || turbulentLength;
        CheckPrandtl(f, "VDI 层流关联式", 0.6, 1000);
        CheckTurbulent(f, s);
    } else {
        f.h = turbulentH(s.re);
        f.correlation = turbulentName();
        f.usesLength = turbulentLength;
        CheckTurbulent(f, s);
    }
    return f;
}

} // namespace

const char* RegimeName(Regime r) {
    switch (r) {
    case Regime::Laminar:
        return "层流";
    case Regime::Transition:
        return "过渡流";
    case Regime::Condensing:
        return "冷凝";
    case Regime::Turbulent:
        break;
    }
    return "湍流";
}

double ReynoldsNumber(double w, double mu, double d) {
    return 4.0 * w / (kPi * mu * d);
}

double PrandtlNumber(double cp, double mu, double lambda) {
    return cp * mu / lambda;
}

double FilmCoefficient(double n, double mu, double pr, double re, double d, double lambda) {
    if (mu < 0.003) return 0.023 * (lambda / d) * std::pow(re, 0.8) * std::pow(pr, n);
    const double c = n <= 0.35 ? 0.95 : 1.05;
    return 0.027 * (lambda / d) * std::pow(re, 0.8) * std::pow(pr, 0.33) * c;
}

double GnielinskiXi(double re) {
    const double x = 1.8 * std::log10(re) - 1.5;
    return 1.0 / (x * x);
}

double GnielinskiNusselt(double re, double pr, double xi, double dOverL) {
    const double k = std::sqrt(xi / 8.0);
    return xi / 8.0 * re * pr / (1.0 + 12.7 * k * (std::pow(pr, 2.0 / 3.0) - 1.0)) *
           (1.0 + std::pow(dOverL, 2.0 / 3.0));
}

double AnnulusTurbulentFactor(double a) {
    return 0.75 * std::pow(a, -0.17);
}

double AnnulusGnielinskiNusselt(double re, double pr, double a, double dhOverL) {
    // Re* tends to Re as a → 0; a gap with a ≥ 1 is refused before any film is worked.
    double reStar = re;
    if (a > 0 && a < 1) {
        const double ln = std::log(a);
        reStar = re * ((1 + a * a) * ln + 1 - a * a) / ((1 - a) * (1 - a) * ln);
    }
    const double xi = GnielinskiXi(reStar);
    const double k1 = 1.07 + 900 / re - 0.63 / (1 + 10 * pr);
    const double k = std::sqrt(xi / 8.0);
    return xi / 8.0 * re * pr / (k1 + 12.7 * k * (std::pow(pr, 2.0 / 3.0) - 1.0)) *
           (1.0 + std::pow(dhOverL, 2.0 / 3.0)) * AnnulusTurbulentFactor(a);
}

double PrandtlExponent(double density, bool hotFluid) {
    return density >= 100.0 && hotFluid ? 0.3 : 0.4;
}

double VapourVelocity(double liquidVelocity, double liquidDensity, double vapourDensity) {
    constexpr const char* what = "蒸汽流速";
    RequireFinite(what, "流速", liquidVelocity);
    RequirePositive(what, "密度", liquidDensity);
    RequirePositive(what, "蒸汽密度", vapourDensity);
    return CheckResult(what, liquidVelocity * liquidDensity / vapourDensity);
}

double TubeLaminarNusselt(double re, double pr, double dOverL) {
    constexpr double nu1 = 3.66;
    if (!(dOverL > 0)) return nu1;
    const double x = re * pr * dOverL;
    const double nu2 = 1.615 * std::cbrt(x);
    const double nu3 = std::pow(2.0 / (1.0 + 22.0 * pr), 1.0 / 6.0) * std::sqrt(x);
    return std::cbrt(nu1 * nu1 * nu1 + 0.7 * 0.7 * 0.7 + std::pow(nu2 - 0.7, 3) + nu3 * nu3 * nu3);
}

double AnnulusLaminarNusselt(double re, double pr, double a, double dhOverL) {
    const double nu1 = 3.66 + 1.2 * std::pow(a, -0.8);
    if (!(dhOverL > 0)) return nu1;
    const double x = re * pr * dhOverL;
    const double nu2 = 1.615 * (1.0 + 0.14 / std::sqrt(a)) * std::cbrt(x);
    const double nu3 = std::pow(2.0 / (1.0 + 22.0 * pr), 1.0 / 6.0) * std::sqrt(x);
    return std::cbrt(nu1 * nu1 * nu1 + nu2 * nu2 * nu2 + nu3 * nu3 * nu3);
}

double CoilCriticalReynolds(double dOverDc) {
    return 2300.0 * (1.0 + 8.6 * std::pow(dOverDc, 0.45));
}

double CoilVdiLaminarNusselt(double re, double pr, double dOverD) {
    const double m = 0.5 + 0.2903 * std::pow(dOverD, 0.194);
    return 3.66 + 0.08 * (1.0 + 0.8 * std::pow(dOverD, 0.9)) * std::pow(re, m) * std::cbrt(pr);
}

double CoilVdiXi(double re, double dOverD) {
    return 0.3164 / std::pow(re, 0.25) + 0.03 * std::sqrt(dOverD);
}

double CoilVdiTurbulentNusselt(double re, double pr, double dOverD) {
    const double k = CoilVdiXi(re, dOverD) / 8.0;
    return k * re * pr / (1.0 + 12.7 * std::sqrt(k) * (std::pow(pr, 2.0 / 3.0) - 1.0));
}

namespace {

double LiquidOnly(double w, double conductivity, double viscosity, double cp, double d) {
    const double reLo = ReynoldsNumber(w, viscosity, d);
    const double pr = PrandtlNumber(cp, viscosity, conductivity);
    return 0.021 * conductivity / d * std::pow(reLo, 0.8) * std::pow(pr, 0.43);
}

} // namespace

double BoykoKruzhilin(double w, double vapourDensity, double liquidDensity, double conductivity,
                      double viscosity, double cp, double d, double quality) {
    return LiquidOnly(w, conductivity, viscosity, cp, d) *
           std::sqrt(1.0 + quality * (liquidDensity / vapourDensity - 1.0));
}

double BoykoKruzhilinMean(double w, double vapourDensity, double liquidDensity, double conductivity,
                          double viscosity, double cp, double d) {
    return LiquidOnly(w, conductivity, viscosity, cp, d) *
           (std::sqrt(liquidDensity / vapourDensity) + 1.0) / 2.0;
}

std::string VelocityWarning(double u, bool gas) {
    const double lo = gas ? 5.0 : 0.3, hi = gas ? 30.0 : 3.0;
    if (u >= lo && u <= hi) return {};
    // As printf's %.3g writes it (to_chars' general form is specified so), without printf's
    // cost on every pass of a study.
    char number[32];
    const auto end =
        std::to_chars(number, number + sizeof number, u, std::chars_format::general, 3);
    std::string w = gas ? "气体流速 " : "液体流速 ";
    w.append(number, end.ptr);
    w += gas ? " m/s 超出常用范围 5～30 m/s" : " m/s 超出常用范围 0.3～3 m/s";
    return w;
}

namespace {

// The film and velocity of a single-phase side whose geometry s holds (its diameter d, and
// the annulus's ratio), Re on reDiameter, the velocity through area·π/4.
FilmResult SinglePhase(const SinglePhaseFluid& in, Side s, double reDiameter, double area,
                       const char* velocityName) {
    RequireFinite(s.what, "总管长", in.length);
    s.n = PrandtlExponent(in.density, in.hotFluid);
    s.re = ReynoldsNumber(in.w, in.viscosity, reDiameter);
    s.pr = PrandtlNumber(in.cp, in.viscosity, in.conductivity);
    s.viscosity = in.viscosity;
    s.conductivity = in.conductivity;
    s.length = in.length;
    RequireFinite(s.what, "单程管长", in.passLength);
    s.passLength = in.passLength;
    s.shape = in.shape;
    s.coil = in.coil;
    s.method = in.method;
    FilmResult r;
    r.flow = SinglePhaseFilm(s);
    r.h = CheckResult(s.what, r.flow.h);
    r.u = 4.0 * in.w / (kPi * in.density * area);
    CheckResult(velocityName, r.u);
    return r;
}

} // namespace

FilmResult AnnulusSinglePhase(const AnnulusSinglePhaseIn& in) {
    RequireFluid(kAnnulusFilm, in);
    RequireAnnulus(kAnnulusFilm, in.outerInner, in.innerOuter);
    Side s;
    s.what = kAnnulusFilm;
    s.d = in.outerInner - in.innerOuter;
    s.annulus = true;
    s.ratio = in.innerOuter / in.outerInner;
    return SinglePhase(in, s, in.outerInner + in.innerOuter,
                       in.outerInner * in.outerInner - in.innerOuter * in.innerOuter, "环道流速");
}

FilmResult FinnedAnnulusSinglePhase(const SinglePhaseFluid& in, const FinnedAnnulus& g) {
    RequireFluid(kAnnulusFilm, in);
    RequirePositive(kAnnulusFilm, "环隙流通面积", g.flowArea);
    RequirePositive(kAnnulusFilm, "传热当量直径", g.deHeat);
    Side s;
    s.what = kAnnulusFilm;
    s.d = g.deHeat;
    // Re on P_h/π gives 4·W/(μ·P_h); the velocity W/(ρ·a) through a·4/π.
    FilmResult r = SinglePhase(in, s, g.heatedPerimeter / kPi, 4 * g.flowArea / kPi, "环道流速");
    r.flow.correlation += "，翅片环隙按传热当量直径";
    return r;
}

FilmResult InnerSinglePhase(const InnerSinglePhaseIn& in) {
    RequireFluid(kInnerFilm, in);
    RequirePositive(kInnerFilm, "内管内径", in.innerInner);
    Side s;
    s.what = kInnerFilm;
    s.d = in.innerInner;
    return SinglePhase(in, s, s.d, s.d * s.d, "内管流速");
}

CondensingResult AnnulusCondensing(const AnnulusCondensingIn& in) {
    const char* what = kAnnulusFilm;
    RequirePositive(what, "质量流量", in.w);
    RequirePositive(what, "密度", in.density);
    RequirePositive(what, "动力粘度", in.viscosity);
    RequirePositive(what, "导热系数", in.conductivity);
    RequirePositive(what, "相变热", in.latentHeat);
    RequireAnnulus(what, in.outerInner, in.innerOuter);
    RequirePositive(what, "内管内径", in.innerInner);
    if (!(in.innerOuter > in.innerInner)) Fail(what, "内管外径必须大于内管内径");
    RequirePositive(what, "内管膜系数", in.innerFilm);
    RequirePositive(what, "管子材质导热系数", in.wallConductivity);
    for (double t : {in.tr1, in.tr2, in.tt1, in.tt2})
        RequireFinite(what, "温度", t);
    RequireFinite(what, "污垢热阻", in.rs);
    RequireFinite(what, "污垢热阻", in.rt);
    const double yr = in.nonCondensable;
    RequireFinite(what, "不凝气体含量", yr);
    if (yr >= 1.0) Fail(what, "不凝气体含量必须小于100%");

    const double dOut = in.innerOuter, dIn = in.innerInner;
    // Film Reynolds number of the condensate, only for the choice of the correlation.
    const double ref = 4.0 * in.w / (kPi * (in.outerInner + in.innerOuter) * in.viscosity);
    double a = 0.25, c = 0.72, lc = dOut;
    const char* name = "Nusselt 水平管外膜状冷凝";
    if (in.shape == Shape::Kettle && !in.kettleLying) {
        RequirePositive(what, "釜高度", in.length);
        lc = in.length;
        if (ref < 2100) {
            c = 1.13;
            name = "Nusselt 竖壁膜状冷凝（层流液膜）";
        } else {
            a = 1.0 / 3.0;
            c = 0.068;
            name = "竖壁膜状冷凝（湍流液膜）";
        }
    }

    const double tmr = (in.tr1 + in.tr2) / 2.0;
    const double tmt = (in.tt1 + in.tt2) / 2.0;
    const double path = WallResistance(dOut, dIn, in.wallConductivity) + in.rs +
                        dOut / (dIn * in.innerFilm) + dOut * in.rt / dIn;
    if (!(std::isfinite(path) && path > 0)) Fail(what, "壁面与内管侧热阻之和必须大于零");

    // g = 9.8 m/s² as the first releases have it (standard gravity 9.80665 m/s², 3rd CGPM
    // 1901; the difference is 0.02 % in h).
    const double gasFactor = NonCondensableFactor(yr);
    const auto film = [&](double dt) {
        return FilmCondensation(c, a, 9.8, in.density, 0.0, in.conductivity, in.latentHeat,
                                in.viscosity, lc, dt) *
               gasFactor;
    };
    const CondensingWall wall = CondensingWallTemperature(film, tmr, tmt, path, what);
    CondensingResult r;
    r.h = wall.h;
    r.rounds = wall.rounds;
    r.wallTemperature = wall.temperature;
    r.h *= CoilFactor(in.coil, in.outerInner - in.innerOuter, what);
    r.u = 4.0 * in.w /
          (kPi * in.density * (in.outerInner * in.outerInner - in.innerOuter * in.innerOuter));
    CheckResult(what, r.h);
    CheckResult("环道流速", r.u);
    r.flow.valid = true;
    r.flow.h = r.h;
    r.flow.re = ref;
    if (in.cp > 0) r.flow.pr = PrandtlNumber(in.cp, in.viscosity, in.conductivity);
    r.flow.regime = Regime::Condensing;
    r.flow.correlation = name;
    if (yr > 0.001) r.flow.correlation += "，不凝气体修正";
    if (in.coil.on) r.flow.correlation += "×盘管系数";
    return r;
}

FilmResult InnerCondensing(const InnerCondensingIn& in) {
    const char* what = kInnerFilm;
    RequirePositive(what, "质量流量", in.w);
    RequirePositive(what, "密度", in.density);
    RequirePositive(what, "内管内径", in.innerInner);
    const double d = in.innerInner;
    FilmResult r;
    r.flow.valid = true;
    r.flow.regime = Regime::Condensing;
    if (in.method == FilmMethod::Regimes) {
        RequirePositive(what, "平均比热", in.cp);
        RequirePositive(what, "动力粘度", in.viscosity);
        RequirePositive(what, "导热系数", in.conductivity);
        RequirePositive(what, "蒸汽密度", in.vapourDensity);
        r.h = BoykoKruzhilinMean(in.w, in.vapourDensity, in.density, in.conductivity, in.viscosity,
                                 in.cp, d) *
              CoilFactor(in.coil, d, what);
        r.flow.re = ReynoldsNumber(in.w, in.viscosity, d);
        r.flow.pr = PrandtlNumber(in.cp, in.viscosity, in.conductivity);
        r.flow.correlation = "Boyko-Kruzhilin 管内冷凝（x=1 与 x=0 平均）";
        if (in.coil.on) r.flow.correlation += "×盘管系数";
        if (r.flow.re < 1e4)
            r.flow.warnings.push_back(
                Format("全液相雷诺数 Re=%.0f 低于 10000，Boyko-Kruzhilin 式的液相项超出适用范围",
                       r.flow.re));
        CheckPrandtl(r.flow, "Boyko-Kruzhilin 式的液相项", 0.6, 2500);
    } else {
        RequireFinite(what, "入口温度", in.tt1);
        double q = 50000.0, la = 5.0;
        if (in.haveDuty) {
            RequirePositive(what, "总管长", in.length);
            RequireFinite(what, "内管热量", in.duty);
            la = in.length;
            q = -in.duty / (kPi * d * la);
            if (!(q > 0)) Fail(what, "内管热量须为负（冷凝放热），热流密度不为正");
        }
        const double b = 11.8333 - 0.0333333 * in.tt1;
        r.h = 1.36 * b * std::sqrt(q) * std::pow(la, 0.35) * std::pow(d, -0.25) *
              CoilFactor(in.coil, d, what);
        if (!(std::isfinite(r.h) && r.h > 0)) Fail(what, "入口温度过高，冷凝膜系数不为正");
        if (in.viscosity > 0) r.flow.re = ReynoldsNumber(in.w, in.viscosity, d);
        if (in.viscosity > 0 && in.cp > 0 && in.conductivity > 0)
            r.flow.pr = PrandtlNumber(in.cp, in.viscosity, in.conductivity);
        r.flow.correlation = "水蒸气管内冷凝经验式（原方法，只适用于水蒸气）";
        if (in.coil.on) r.flow.correlation += "×盘管系数";
        r.flow.usesLength = true;
    }
    CheckResult(what, r.h);
    r.flow.h = r.h;
    r.u = 4.0 * in.w / (kPi * in.density * d * d);
    CheckResult("内管流速", r.u);
    return r;
}

} // namespace tubalon::kernel
