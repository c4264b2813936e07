// Shape of the exchanger and the helical coil's curvature factor, shared by the kernels.
#pragma once

namespace tubalon::kernel {

// Index of ShapeD.
enum class Shape { Straight = 0, Helical = 1, Kettle = 2 };

// A helical coil: on when ShapeD = 1 and both SlD (coil diameter Dc) and DspD (pitch ratio p)
// are filled; otherwise no curvature factor applies.
struct Coil {
    bool on = false;
    double diameter = 0;  // Dc, m (SlD)
    double pitch = 0;     // p, multiples of the pipe diameter (DspD)
    double pipeOuter = 0; // d_o of the inner pipe (dioD), m; 0 when empty
};

// 1 + 3.5·(1.5 ÷ p)·d ÷ Dc when the coil is on, else 1. what names the result for errors.
// The factor 1 + 3.5·d/Dc is Jeschke's for turbulent flow in coils (Z. VDI Beiheft
// Forschungsarb. 1925; quoted in McAdams, Heat Transmission, 1954, and Perry's Chemical
// Engineers' Handbook, heat-transfer section); the pitch term 1.5 ÷ p, 1 at the usual pitch of
// 1.5 pipe diameters, is the first releases' own.
double CoilFactor(const Coil& coil, double d, const char* what);

// Mean curvature diameter of the coil with its pitch h = p·d_o (Gnielinski, VDI Heat Atlas,
// 2nd ed. 2010, G3 §1; VDI-Wärmeatlas 2002 p. Gc 1):
//   D = Dc·[1 + (h/(π·Dc))²].
// Dc itself while d_o is not known (0); at the usual pitches the term is below 0.1 %.
// Worked value: Dc 0.5 m, p 1.5, d_o 0.032 m gives 0.5·(1 + (0.048/(π·0.5))²) = 0.500467 m.
double CurvatureDiameter(const Coil& coil, const char* what);

// Developed length of one coil turn √(π²·Dc² + p²·d_o²), with d_o the inner pipe's outer
// diameter.
double TurnLength(const Coil& coil, double innerPipeOuter, const char* what);

} // namespace tubalon::kernel
