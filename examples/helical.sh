#!/usr/bin/env bash
# A helical double pipe of 0.5 m coil diameter: hot water 80 → 60 °C in the annulus, 1 kg/s
# of cold water 20 → 40 °C inside (its flow solved from the balance), the pipes chosen by the
# program from the pipe table.
# Results: pipes 38x3 inside 57x3.5 chosen from the table, QLD 129.0 W, WtD 0.99846 kg/s,
# ktD 7215, krD 10627, KaD 1318.5, AcD 1.582 m2, LaD 13.3 m in 8.5 turns, DpsD 24.2 kPa,
# DptD 9.2 kPa.
# Hand check: 1 kg/s at the default 1.5 m/s needs 29.2 mm inside, the first row of the
# table with at least that is 38x3 (32 mm). The pitch h = 1.5 x 0.038 m corrects the coil
# diameter to D = 0.5 (1 + (h/(pi 0.5))^2) = 0.50066 m (VDI G3), d/D = 0.06392. Inside
# Re = 49597, above VDI G3's 2.2 10^4 (Schmidt's critical Re 2300 (1 + 8.6 (d/D)^0.45) = 8038):
# turbulent, xi = 0.3164 Re^-0.25 + 0.03 (d/D)^0.5 = 0.028787, Pr 5.418,
# Nu = (xi/8) Re Pr / (1 + 12.7 (xi/8)^0.5 (Pr^(2/3) - 1)) = 373.58, h = 7215 W/(m2.K).
# One turn is sqrt((pi Dc)^2 + (p do)^2) = 1.5718 m, and 13.3 m make 8.46, rounded up to
# 8.5 turns. Heat lost: 1.0833 x pi x 0.057 x 13.3 x 50 = 129.0 W (Kl as in water-water.sh).
# expect: diiD=0.032 dioD=0.038 QLD=129.002 ktD=7214.71 KaD=1318.52 LaD=13.3 mD=8.5
tool=${1:-build/stage/bin/tubalon-calc}
shift || true
exec "$tool" --set ShapeD=1 --set CBAuto=1 \
  --set WrD=1 --set CprD=4180 --set Tr1D=80 --set Tr2D=60 \
  --set DenrD=977.8 --set MrD=0.000404 --set LdrD=0.668 \
  --set CptD=4180 --set Tt1D=20 --set Tt2D=40 \
  --set DentD=995.7 --set MtD=0.000801 --set LdtD=0.618 \
  --set SlD=0.5 --set DspD=1.5 --set BpD=0.05 --set TaD=20 --set RsD=0.0002 --set RtD=0.0002 \
  --set ErD=0.0001 --set EtD=0.0001 "$@"
