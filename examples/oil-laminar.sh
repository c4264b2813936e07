#!/usr/bin/env bash
# A light oil, 0.1 kg/s, is heated from 30 to 50 °C in the inner pipe (25×2.5) by 0.3 kg/s of
# hot water entering the annulus (48×3.5) at 90 °C; the water's outlet is solved. The oil flows
# laminar, so its film governs and the pipe comes out long.
# Results: ktD 39.36 W/(m2.K) (laminar, developing over the whole length), krD 2980, KaD 30.68,
# Tr2D 86.50 C (the balance carries the 416 W lost to ambient), AdtD 47.77 K, AcD 2.729 m2,
# LaD 34.8 m in 5.8 passes of 6 m.
# Hand check: oil Re = 4W/(pi mu d) = 4 x 0.1/(pi x 0.02 x 0.02) = 318.3, laminar; Pr = cp mu/lambda
# = 2000 x 0.02/0.13 = 307.7. Over L = 34.8 m: X = Re Pr d/L = 56.29; VDI Heat Atlas G1,
# Nu = [3.66^3 + 0.7^3 + (1.615 X^(1/3) - 0.7)^3 + ((2/(1 + 22 Pr))^(1/6) X^(1/2))^3]^(1/3) = 6.055,
# h = Nu lambda/d = 39.36 W/(m2.K). The turbulent formula of the first releases would give
# 0.027 (lambda/d) Re^0.8 Pr^0.33 x 1.05 = 122.7 W/(m2.K), three times too much.
# Annulus: Re of the annular velocity 4W/(pi mu (Di + do)) = 18373, turbulent; Pr = 1.960,
# de = 16 mm, a = do/Di = 0.6098; Gnielinski's annulus (VDI Heat Atlas G2, see water-water.sh):
# Re* = 12298, xi = 0.02910, k1 = 1.0884, Nu = 86.07, times 1 + (de/L)^(2/3) = 1.0060 and the
# annulus factor 0.75 a^-0.17 = 0.8158: h = 2980 W/(m2.K).
# Heat lost: Kl pi Do La (Tm - Ta) = 1.1614 x pi x 0.048 x 34.8 x (88.25 - 20) = 416 W (Kl as in
# water-water.sh, on the 48 mm outer pipe under 50 mm of rock wool), so 0.3 x 4200 x (90 - Tr2)
# = 4000 + 416 gives Tr2 = 86.50 C; LMTD (56.50 - 40)/ln(56.50/40) = 47.77 K;
# A = 4000/(30.68 x 47.77) = 2.729 m2, L = A/(pi do) = 34.750086 m, rounded up to 34.8 m.
# expect: ktD=39.3602 krD=2979.78 KaD=30.6780 Tr2D=86.4953 LaD=34.8 mD=5.8
tool=${1:-build/stage/bin/tubalon-calc}
shift || true
exec "$tool" --set CBAuto=0 \
  --set WrD=0.3 --set CprD=4200 --set Tr1D=90 \
  --set DenrD=967 --set MrD=0.000315 --set LdrD=0.675 \
  --set WtD=0.1 --set CptD=2000 --set Tt1D=30 --set Tt2D=50 \
  --set DentD=850 --set MtD=0.02 --set LdtD=0.13 \
  --set dooD=0.048 --set doiD=0.041 --set dioD=0.025 --set diiD=0.02 \
  --set SlD=6 --set BpD=0.05 --set TaD=20 --set RsD=0.0002 --set RtD=0.0002 \
  --set ErD=0.0001 --set EtD=0.0001 "$@"
