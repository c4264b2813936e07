#!/usr/bin/env bash
# Hot water cools from 80 to 60 °C in the annulus while 1 kg/s of cold water warms from
# 20 to 40 °C in the inner pipe; the cold flow is left empty and solved from the balance.
# Check: Q = 1 kg/s x 4180 J/(kg.K) x 20 K = 83.6 kW given up by the annulus; counter-current
# with equal end differences gives a mean temperature difference of 40 K.
# Results: QLD 169.7 W lost to ambient, WtD 0.99797 kg/s (solved: the balance carries the loss),
# krD 5334, ktD 8490, KaD 1187.9 W/(m2.K), AdtD 40 K, AcD 1.756 m2, LaD 17.5 m, mD 3 passes,
# DpsD 16.1 kPa, DptD 38.3 kPa. Both sides are turbulent (Gnielinski, VDI Heat Atlas G1/G2).
# Hand check (Gnielinski over the total length L = 17.5 m): inner pipe, VDI G1,
# Nu = (xi/8) Re Pr/(1 + 12.7 (xi/8)^0.5 (Pr^(2/3) - 1)) (1 + (d/L)^(2/3)),
# xi = (1.8 lg Re - 1.5)^-2, Re = 4W/(pi mu d) = 61013, Pr = 5.418, xi = 0.01976,
# Nu = 352.57 x 1.0130 = 357.2, h = 8489 W/(m2.K); annulus, VDI G2 (Gnielinski 2009), de = 18 mm,
# a = do/Di = 0.64, Re of the annular velocity = 4W/(pi mu (Di + do)) = 38434, Pr = 2.528;
# xi of Re* = Re [(1 + a^2) ln a + 1 - a^2]/[(1 - a)^2 ln a] = 25707 is 0.02413, and
# k1 = 1.07 + 900/Re - 0.63/(1 + 10 Pr) = 1.0694 stands for the 1: Nu = 175.85 x 1.0102, times
# the annulus factor 0.75 a^-0.17 = 0.8091, h = 5334; K = 1/(1/hr + Rs + wall + do/(di ht)
# + do Rt/di) = 1187.9. Heat lost: from the annulus water through 50 mm of rock wool,
# 0.057 ln(0.157/0.057)/(2 x 0.033) = 0.8750 m2.K/W per m2 of the outer pipe, to a surface at
# 22.58 C that gives 2.41 W/(m2.K) by natural convection (Churchill-Chu, horizontal cylinder,
# air at the film temperature) and 5.21 by radiation (emissivity 0.9): Kl = 1.0832 W/(m2.K), per
# m2 of the outer pipe's surface, QL = Kl pi Do La (Tm - Ta) = 1.0832 x pi x 0.057 x 17.5 x 50
# = 169.7 W, so Wt = (83600 - 169.7)/83600 = 0.99797 kg/s and Qa = 83430 W;
# A = Qa/(K dtm) = 83430/(1187.9 x 40) = 1.7559 m2, L = A/(pi do) = 17.47 m, taken up to
# 17.5 m, 3 passes of 6 m. Darcy-Weisbach with Churchill's friction factor over 18 m and
# 2 U-bends of 0.35 gives 38.3 kPa.
# expect: QLD=169.721 WtD=0.997970 KaD=1187.87 AcD=1.75589 LaD=17.5 mD=3 ktD=8489.67 krD=5334.22 DptD=38293.6
tool=${1:-build/stage/bin/tubalon-calc}
shift || true
exec "$tool" --set CBAuto=0 \
  --set WrD=1 --set CprD=4180 --set Tr1D=80 --set Tr2D=60 \
  --set DenrD=977.8 --set MrD=0.000404 --set LdrD=0.668 \
  --set CptD=4180 --set Tt1D=20 --set Tt2D=40 \
  --set DentD=995.7 --set MtD=0.000801 --set LdtD=0.618 \
  --set dooD=0.057 --set doiD=0.05 --set dioD=0.032 --set diiD=0.026 \
  --set SlD=6 --set BpD=0.05 --set TaD=20 --set RsD=0.0002 --set RtD=0.0002 \
  --set ErD=0.0001 --set EtD=0.0001 "$@"
