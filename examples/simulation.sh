#!/usr/bin/env bash
# The water-water exchanger as built, simulated ("模拟型"): 4 passes of 6 m (24 m of the
# 32 x 3 mm inner pipe in the 57 x 3.5 mm outer pipe), 1 kg/s of hot water entering the
# annulus at 80 °C and 1 kg/s of cold water the inner pipe at 20 °C, counter-current. The
# program finds both outlets and the duty; the outlets show as solved.
# Results: Tr2D 55.560 C, Tt2D 44.387 C, QaD 101936 W, QLD 222.4 W lost to ambient, KaD 1187.20
# W/(m2.K) (krD 5324, ktD 8483, both turbulent, Gnielinski over the 24 m), AdtD 35.59 K; the
# design of the same duty (examples/water-water.sh) needed 17.5 m, so 24 m carry more heat than
# its 83.4 kW.
# Hand check (effectiveness-NTU, Incropera & DeWitt, 6th ed., Table 11.3, counter-current):
# UA = K pi do L = 1187.20 x pi x 0.032 x 24 = 2864.4 W/K. Both streams carry 4180 W/K; the
# 222.4 W lost from the annulus leaves it acting as 4180 x Q/(Q + QL) = 4170.9 W/K, so Cr =
# 0.99782, NTU = 2864.4/4170.9 = 0.68676, e^(-NTU(1-Cr)) = 0.998506 and
# eps = (1 - 0.998506)/(1 - 0.99782 x 0.998506) = 0.40733; Q = eps Cmin (80 - 20) = 101.94 kW.
# Then Tt2 = 20 + 101936/4180 = 44.387 C, Tr2 = 80 - (101936 + 222.4)/4180 = 55.560 C, and the
# loss QL = Kl pi Do L (Tm - Ta) = 1.08296 x pi x 0.057 x 24 x (67.780 - 20) = 222.4 W (Kl as
# in water-water.sh, at the surface's 22.48 C).
# expect: Tr2D=55.5602878 Tt2D=44.3865114 QaD=101935.62 QLD=222.3794 KaD=1187.203 LaD=24 CsD=0
tool=${1:-build/stage/bin/tubalon-calc}
shift || true
exec "$tool" --set CBAuto=0 --set CalTypeD=2 --set mD=4 --set SlD=6 \
  --set WrD=1 --set CprD=4180 --set Tr1D=80 \
  --set DenrD=977.8 --set MrD=0.000404 --set LdrD=0.668 \
  --set WtD=1 --set CptD=4180 --set Tt1D=20 \
  --set DentD=995.7 --set MtD=0.000801 --set LdtD=0.618 \
  --set dooD=0.057 --set doiD=0.05 --set dioD=0.032 --set diiD=0.026 \
  --set BpD=0.05 --set TaD=20 --set RsD=0.0002 --set RtD=0.0002 \
  --set ErD=0.0001 --set EtD=0.0001 "$@"
