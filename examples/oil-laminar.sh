#!/usr/bin/env bash
# A light oil, 0.1 kg/s, is heated from 30 to 50 °C in the inner pipe (25×2.5) by 0.3 kg/s of
# hot water entering the annulus (48×3.5) at 90 °C; the water's outlet is solved. The oil flows
# laminar, so its film governs and the pipe comes out long.
# Results: ktD 39.38 W/(m2.K) (laminar, developing over the whole length), krD 3061, KaD 30.70,
# Tr2D 86.50 C (the balance carries the 415 W lost to ambient), AdtD 47.77 K, AcD 2.727 m2,
# LaD 34.75 m in 5.8 passes of 6 m.
# Hand check: oil Re = 4W/(pi mu d) = 4 x 0.1/(pi x 0.02 x 0.02) = 318.3, laminar; Pr = cp mu/lambda
# = 2000 x 0.02/0.13 = 307.7. Over L = 34.75 m: X = Re Pr d/L = 56.37; VDI Heat Atlas G1,
# Nu = [3.66^3 + 0.7^3 + (1.615 X^(1/3) - 0.7)^3 + ((2/(1 + 22 Pr))^(1/6) X^(1/2))^3]^(1/3) = 6.058,
# h = Nu lambda/d = 39.38 W/(m2.K). The turbulent formula of the first releases would give
# 0.027 (lambda/d) Re^0.8 Pr^0.33 x 1.05 = 122.7 W/(m2.K), three times too much.
# Annulus: Re of the annular velocity 4W/(pi mu (Di + do)) = 18373, turbulent; Dittus-Boelter with
# n = 0.3 (hot side), de = 16 mm: 0.023 (lambda/de) Re^0.8 Pr^0.3 = 3061 W/(m2.K).
# Heat lost: Kl pi Do La (Tm - Ta) = 415 W, so 0.3 x 4200 x (90 - Tr2) = 4000 + 415 gives
# Tr2 = 86.50 C; LMTD (56.50 - 40)/ln(56.50/40) = 47.77 K; A = 4000/(30.70 x 47.77) = 2.727 m2,
# L = A/(pi do) = 34.73 m, rounded up to 34.75 m.
# expect: ktD=39.3769 krD=3061.47 KaD=30.6992 Tr2D=86.4958 LaD=34.75 mD=5.8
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
