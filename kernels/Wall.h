// Wall, insulation and heat loss (pass steps 6, 10 and 12).
#pragma once

#include "kernels/Fins.h"

#include <optional>

namespace tubalon::kernel {

// Resistance of a tube wall between d_in < d_out per unit of the outer surface, m²·K/W: the
// thickness (d_out − d_in)/2 over λ at the arithmetic mean diameter,
//   R = d_out·(d_out − d_in) ÷ ((d_out + d_in)·λ),
// the thin-wall form of the cylinder's d_out·ln(d_out/d_in)/(2·λ) (Incropera et al.,
// Fundamentals of Heat and Mass Transfer, 6th ed. 2007, section 3.3, per outer area). The
// arithmetic mean exceeds the logarithmic one by less than 4 % for d_out/d_in < 2 (0.1 % at
// 1.11). Worked value (ht library, R_cylinder(0.9, 1, 20, 10) = 8.38432e-5 K/W, after
// Incropera): per outer area 2.6340e-3 m²·K/W; this form gives 2.6316e-3.
double WallResistance(double dOut, double dIn, double conductivity);

// Combined convection and radiation coefficient from the surface of an insulated pipe to still
// air, W/(m²·K): h = 9.4 + 0.052·(T − Ta), for a surface below 150 °C indoors (谭天恩 et al.,
// 化工原理, 3rd ed., 化学工业出版社 2006, vol. 1, chapter 4, the heat loss of equipment: 空气自然
// 对流, 管或圆筒壁保温层外). Values of the formula: 9.4 at T = Ta, 14.6 at T − Ta = 100 K.
double SurfaceCoefficient(double t, double ta);

// Resistance of an insulation layer of thickness δ on a cylinder of outer diameter d_o, per
// unit of d_o's surface, m²·K/W: the conduction through a cylindrical shell,
//   R = d_o·ln(D_s/d_o)/(2·λ),  D_s = d_o + 2·δ
// (Incropera et al., 6th ed., section 3.3.1, eq. 3.28, per outer area of the pipe).
double InsulationResistance(double dOut, double thickness, double conductivity);

// Dry air at 101 325 Pa and t °C, as an ideal gas (R = 287.05 J/(kg·K), β = 1/T): viscosity
// and conductivity by Sutherland's law (White, Viscous Fluid Flow, 3rd ed. 2006, Tables 1-2
// and 1-3: μ_0 = 1.716e-5 Pa·s, S = 111 K; λ_0 = 0.0241 W/(m·K), S = 194 K; T_0 = 273 K;
// a few per cent over a wide range of temperature), c_p = 1007 J/(kg·K) (Incropera et al.,
// 6th ed., Table A.4, 1006 to 1014 from 250 to 400 K). At 300 K: μ 1.847e-5 Pa·s, λ 0.02625
// W/(m·K), Pr 0.709 (Table A.4: 1.846e-5, 0.0263, 0.707).
struct Air {
    double density = 0, viscosity = 0, conductivity = 0, heatCapacity = 0, expansion = 0;
};
Air AirAt(double t);

// Churchill and Chu, Int. J. Heat Mass Transfer 18 (1975) 1049, horizontal isothermal
// cylinder, Ra_D ≤ 1e12: Nu_D = (0.60 + 0.387·Ra_D^(1/6)/(1 + (0.559/Pr)^(9/16))^(8/27))².
// Worked value (ht library, Nu_horizontal_cylinder_Churchill_Chu, after Incropera et al.):
// Pr 0.69, Gr 2.63e9 (Ra 1.8147e9) give Nu_D = 139.135.
double ChurchillChuHorizontalNusselt(double ra, double pr);

// Radiation coefficient of a grey surface at t (°C) to large surroundings at ta (°C), W/(m²·K):
//   h_r = ε·σ·(T² + T_a²)·(T + T_a), kelvin, σ = 5.670374e-8 W/(m²·K⁴) (CODATA 2018)
// (Incropera et al., 6th ed., eq. 1.9). Worked value (Incropera, Example 9.3): ε 0.85, a pipe
// of 0.1 m at 438 K in a room at 296 K radiates 441 W per metre.
double RadiationCoefficient(double emissivity, double t, double ta);

// Outer surface of diameter D at t (°C) to still air at ta (°C), W/(m²·K): natural convection
// with the air's properties at the film temperature (t + ta)/2, Churchill–Chu on a horizontal
// cylinder, or, for height > 0, on a vertical surface of that height (ChurchillChuVerticalNusselt
// of Kettle.h), plus RadiationCoefficient. Uncertainty of the convection about ±20 %.
double NaturalSurfaceCoefficient(double diameter, double height, double emissivity, double t,
                                 double ta);

// NaturalSurfaceCoefficient and its derivative with respect to t, W/(m²·K²), for Newton's method
// on the surface balance (t ≠ ta).
struct CoefficientSlope {
    double value = 0, slope = 0;
};
CoefficientSlope NaturalSurfaceCoefficientSlope(double diameter, double height, double emissivity,
                                                double t, double ta);

// Step 6. Needs dooD krD doiD dioD RsD Tr1D Tr2D TaD (dioD is not read); BpD is read without
// a completeness test (empty: conversion error). Writes tw → TwD, kl → KlD, twa → TwaD.
// "传热计算方法" 0: the insulation by InsulationResistance and the surface by
// NaturalSurfaceCoefficient; 1 (original): the insulation at the arithmetic mean diameter,
// δ·d_o/((d_o + δ)·λ), and the surface by SurfaceCoefficient. The surface temperature solves
// the balance of the two by model::FindRoot, bounded between the ambient and the annulus.
struct InsulationIn {
    double outerOuter = 0;             // dooD, D_o, m
    double outerInner = 0;             // doiD, D_i, m
    double annulusFilm = 0;            // krD, hr
    double rs = 0;                     // RsD
    double shellConductivity = 0;      // λs of SmD
    double thickness = 0;              // BpD, δi, m (0: no insulation)
    double insulationConductivity = 0; // λi of PmD
    double tr1 = 0, tr2 = 0;           // Tr1D, Tr2D
    double ta = 0;                     // TaD
    bool original = false;             // "传热计算方法" 1
    double emissivity = 0.9;           // EmsD, of the outer surface
    double height = 0; // a standing kettle's jacketed height, m; 0: a horizontal cylinder
    bool operator==(const InsulationIn&) const = default;
};
struct InsulationOut {
    double tw = 0;         // insulation surface temperature, °C
    double kl = 0;         // loss coefficient annulus fluid → ambient, W/(m²·K)
    double twa = 0;        // outer wall temperature of the outer pipe, °C
    double resistance = 0; // R, annulus fluid to insulation surface, m²·K/W
    int rounds = 0;
};
// The last answer is kept per thread: a calculation asks again with the same inputs in each
// pass.
InsulationOut InsulationSurface(const InsulationIn& in);

// Step 10. Needs RsD dioD doiD diiD krD ktD RtD (doiD is not read). Result → KaD,
// referred to the outer surface of the inner pipe: resistances in series,
//   1/K = 1/h_r + Rs + WallResistance(d_o, d_i, λw) + d_o/(d_i·h_t) + Rt·d_o/d_i
// (Kern, Process Heat Transfer, 1950, eqs. 6.5, 6.7 and 6.10: h_io = h_i·d_i/d_o,
// U_C = h_io·h_o/(h_io + h_o), 1/U_D = 1/U_C + R_d, here with the wall and each side's dirt
// factor apart). Values of Kern's equations: h_r 1000, h_t 2000, d_i/d_o 0.8 and a wall of
// no resistance give U_C = 615.38; with Rs = 0.0002 and Rt = 0.00016 (R_d 0.0004), 493.83.
// With longitudinal fins on the inner pipe (Kern, ch. 16, Eq. 16.34 and Example 16.1): the fin
// side's fouled film h_f' = 1/(1/h_r + Rs) is referred to the inside surface as
// h_fi' = h_f'·(Ω·A_f + A_o)/A_i, and 1/U_i = 1/h_fi' + R_w·d_i/d_o + 1/h_t + Rt on the inside
// surface; K = U_i·d_i/d_o keeps the bare outer surface π·d_o as without fins (the same
// expression when A_f = 0 and A_o = π·d_o).
struct OverallIn {
    double annulusFilm = 0;            // krD
    double rs = 0;                     // RsD
    double innerOuter = 0;             // dioD, d_o
    double innerInner = 0;             // diiD, d_i
    double wallConductivity = 0;       // λw of TmD
    double innerFilm = 0;              // ktD
    double rt = 0;                     // RtD
    std::optional<FinnedSurface> fins; // NfinD > 0 on a straight double pipe
};
double OverallCoefficient(const OverallIn& in);

// Step 12. Needs KlD dooD LaD Tr1D Tr2D TaD QrD. Kl is the coefficient from the annulus fluid
// to ambient per unit of the outer pipe's outer surface, so QL = Kl·π·D_o·La·(Tm − Ta), Tm the
// annulus fluid's mean temperature; by the surface balance of step 6 this equals
// hl(Tw)·π·(D_o + 2δi)·La·(Tw − Ta). → QLD, then HeatLossShare(QL, QrD) → HLPD (Qr = 0 raises
// after QLD has been written); a rewritten QLD restarts the pass, since step 7 balances with it.
double HeatLoss(double kl, double outerOuter, double totalLength, double tm, double ta);
double HeatLossShare(double heatLoss, double annulusDuty);

} // namespace tubalon::kernel
