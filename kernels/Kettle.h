// The jacketed kettle's contents: the film coefficient at the jacketed wall for agitated
// contents (by agitator type) and for still contents (natural convection on the vertical
// wall), and the time a batch takes to reach its end temperature with the jacket as given.
// Plain functions of SI numbers; a failure raises KernelError.
#pragma once

#include "kernels/FlowInfo.h"

namespace tubalon::kernel {

// The agitator, in the order of its list ("无搅拌", "桨式", "涡轮式", "推进式", "锚式").
enum class Agitator { None = 0, Paddle = 1, Turbine = 2, Propeller = 3, Anchor = 4 };

struct AgitatedIn {
    Agitator type = Agitator::Paddle;
    double vesselDiameter = 0;   // D_T, the kettle's inner diameter, m
    double agitatorDiameter = 0; // D_a, m
    double speed = 0;            // N, r/s
    double density = 0;          // kg/m³
    double viscosity = 0;        // μ at the bulk temperature, Pa·s
    double conductivity = 0;     // W/(m·K)
    double heatCapacity = 0;     // J/(kg·K)
    double wallViscosity = 0;    // μ_w at the wall, Pa·s; 0 when not known: μ/μ_w = 1
};

// Film coefficient of agitated contents at the jacketed wall:
//   Nu = h·D_T/λ = C·Re^a·Pr^(1/3)·(μ/μ_w)^b,  Re = ρ·N·D_a²/μ,  Pr = c_p·μ/λ.
// Constants and ranges of Re:
//   paddle     C = 0.415 (20 < Re < 4000), 0.36 (4000 < Re < 3·10⁵); a = 2/3, b = 0.14
//   turbine    C = 0.54 (Re < 400), 0.74 (Re > 400, baffled); six flat blades, D_a/D_T = 1/3,
//              liquid height = D_T; a = 2/3, b = 0.14
//   propeller  C = 0.64 (Re > 5000), three blades, baffled; a = 2/3, b = 0.14
// Sources: Coker, Modeling of Chemical Kinetics and Reactor Design (Gulf, 2001), Table 7-14,
// after Holland and Chapman (1966); the paddle above Re 4000 is Chilton, Drew and Jebens, Ind.
// Eng. Chem. 36 (1944) 510, as in Kern, Process Heat Transfer (1950), eq. (20.1).
//   anchor     C = 0.69, a = 1/2 (12 ≤ Re < 100); C = 0.32, a = 2/3 (Re ≥ 100); b = 0.14
// Source: Penney and Atiemo-Obeng, "Heat transfer", in Handbook of Industrial Mixing (Wiley,
// 2004), section 14.4, vessel wall.
// Where the table's rows meet, C steps (the turbine +37 % at Re 400, the paddle −13 % at Re
// 4000); over a band around the step C goes from the lower row's value to the upper one's
// linearly in ln Re, so that h is continuous:
//   paddle     300 < Re < 4000, where both sources hold: Holland and Chapman to 4000, Chilton,
//              Drew and Jebens from 300 (the range of their data, 300 < Re < 3·10⁵);
//   turbine    200 < Re < 800, a factor 2 either side of the source's step (no second source
//              covers it: within the band h lies between the two rows).
// Outside the band the rows hold as published, their scatter about ±20 %. Outside a type's
// range the nearest constants are used and the information carries a warning.
// Worked value (the paddle): D_T 0.8 m, D_a 0.4 m, 60 r/min, ρ 1050 kg/m³, μ 0.002 Pa·s,
// λ 0.5 W/(m·K), c_p 3900 J/(kg·K): Re = 84 000, Pr = 15.6, h = 1 078.3 W/(m²·K).
FlowInfo AgitatedFilm(const AgitatedIn& in);

// Churchill and Chu, Int. J. Heat Mass Transfer 18 (1975) 1323, isothermal vertical plate, every
// Ra: Nu_L = (0.825 + 0.387·Ra^(1/6) / (1 + (0.492/Pr)^(9/16))^(8/27))². Worked value
// (Incropera et al., Fundamentals of Heat and Mass Transfer, 6th ed., Example 9.2): Pr = 0.69,
// Ra = 0.69 × 2.63e9 gives Nu = 147.2.
double ChurchillChuVerticalNusselt(double ra, double pr);

struct StillIn {
    double height = 0;         // L, the jacketed wall's height, m
    double density = 0;        // kg/m³
    double viscosity = 0;      // Pa·s
    double conductivity = 0;   // W/(m·K)
    double heatCapacity = 0;   // J/(kg·K)
    double expansion = 0;      // β, volumetric expansion coefficient, 1/K
    double wallDifference = 0; // |T_wall − T_bulk|, K
};
// Still contents heated or cooled by the jacketed wall: h = Nu_L·λ/L with
// Ra = g·β·ΔT·L³·ρ²·c_p/(μ·λ), g = 9.80665 m/s² (standard gravity).
FlowInfo NaturalConvectionWall(const StillIn& in);

// Still contents whose wall difference follows from their own film: the difference ΔT between
// jacket and contents divides over the contents' film resistance 1/h and the others R (jacket
// film, fouling and wall, referred to the inner surface), so ΔT_w = ΔT/(1 + h·R), and h is
// found with NaturalConvectionWall at that ΔT_w (in.wallDifference is not read).
FlowInfo StillContentsFilm(StillIn in, double overallDifference, double otherResistance);

// The time a batch of mass M (heat capacity c) takes from t_1 to t_2 in a vessel of overall
// coefficient U and area A, its contents well mixed. Kern, Process Heat Transfer (1950),
// chapter 18, batch heating and cooling of agitated vessels:
//   a condensing (isothermal) jacket at T_s:
//     θ = M·c/(U·A) · ln((T_s − t_1)/(T_s − t_2))
//   a liquid jacket entering at T_1 with flow W and heat capacity C:
//     θ = M·c/(W·C) · K/(K − 1) · ln((T_1 − t_1)/(T_1 − t_2)),  K = exp(U·A/(W·C))
// Heating and cooling alike: t_2 must lie between t_1 and the jacket's temperature.
double BatchTimeIsothermal(double mass, double heatCapacity, double u, double area, double jacket,
                           double start, double end);
double BatchTimeLiquidJacket(double mass, double heatCapacity, double u, double area,
                             double jacketInlet, double jacketFlow, double jacketHeatCapacity,
                             double start, double end);

} // namespace tubalon::kernel
