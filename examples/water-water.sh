#!/usr/bin/env bash
# Hot water cools from 80 to 60 °C in the annulus while 1 kg/s of cold water warms from
# 20 to 40 °C in the inner pipe; the cold flow is left empty and solved from the balance.
# Check: Q = 1 kg/s x 4180 J/(kg.K) x 20 K = 83.6 kW given up by the annulus; counter-current
# with equal end differences gives a mean temperature difference of 40 K.
# Results: QLD 175.5 W lost to ambient, WtD 0.99790 kg/s (solved: the balance carries the loss),
# krD 5246, ktD 7237, KaD 1149.3 W/(m2.K), AdtD 40 K, AcD 1.815 m2, LaD 18.1 m, mD 3.1 passes,
# DpsD 16.5 kPa, DptD 39.2 kPa. Both sides are turbulent (Dittus-Boelter).
# Hand check (Dittus-Boelter, Nu = 0.023 Re^0.8 Pr^n): inner pipe Re = 4W/(pi mu d) = 60997,
# Pr = 5.42, h = 7236 W/(m2.K); annulus, hot side n = 0.3, de = 18 mm, Re of the annular
# velocity = 4W/(pi mu (Di + do)) = 38434, h = 5246; K = 1/(1/hr + Rs + wall + do/(di ht) +
# do Rt/di) = 1149.3. Heat lost: from the annulus water through the wall and 50 mm of rock wool,
# 0.057 ln(0.157/0.057)/(2 x 0.033) = 0.8750 m2.K/W per m2 of the outer pipe, to a surface at
# 22.58 C that gives 2.39 W/(m2.K) by natural convection (Churchill-Chu, horizontal cylinder,
# air at the film temperature) and 5.21 by radiation (emissivity 0.9): Kl = 1.0832 W/(m2.K), per
# m2 of the outer pipe's surface, QL = Kl pi Do La (Tm - Ta) = 1.0832 x pi x 0.057 x 18.1 x 50
# = 175.5 W, so Wt = (83600 - 175.5)/83600 = 0.99790 kg/s and Qa = 83424 W;
# A = Qa/(K dtm) = 83424/(1149.3 x 40) = 1.8146 m2, L = A/(pi do) = 18.05 m, rounded up to
# 18.1 m, 3.1 passes of 6 m.
# Darcy-Weisbach with the Colebrook factor over 18.6 m and 2.1 U-bends of 0.35 gives 39.2 kPa.
# expect: QLD=175.539 WtD=0.997900 KaD=1149.33 AcD=1.81464 LaD=18.1 mD=3.1 ktD=7237.43 krD=5246.12 DptD=39195.5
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
