#!/usr/bin/env bash
# A helical double pipe of 0.5 m coil diameter: hot water 80 → 60 °C in the annulus, 1 kg/s
# of cold water 20 → 40 °C inside (its flow solved from the balance), the pipes chosen by the
# program from the pipe table.
# Results: pipes 38x3 inside 57x3.5 chosen from the table, QLD 139.2 W, WtD 0.99834 kg/s,
# ktD 6098, krD 8062, KaD 1221.7, AcD 1.708 m2, LaD 14.35 m in 9.2 turns, DpsD 38.5 kPa,
# DptD 12.6 kPa.
# Hand check: 1 kg/s at the default 1.5 m/s needs 29.2 mm inside, the first row of the
# table with at least that is 38x3 (32 mm). Inside Re = 49592, above 10^4 (Schmidt's critical
# Re of the coil, 2300 (1 + 8.6 (d/Dc)^0.45) = 8041, is lower still): turbulent, straight-pipe
# Dittus-Boelter h = 4982.2 W/(m2.K) times the coil factor 1 + 3.5 (1.5/p) d/Dc = 1.224 gives
# 6098; one turn is sqrt((pi Dc)^2 + (p do)^2) = 1.5718 m, and 14.35 m make 9.13, rounded up to
# 9.2 turns. Heat lost: 1.0833 x pi x 0.057 x 14.35 x 50 = 139.2 W.
# expect: diiD=0.032 dioD=0.038 QLD=139.182 ktD=6098.16 KaD=1221.74 LaD=14.35 mD=9.2
tool=${1:-build/stage/bin/tubalon-calc}
shift || true
exec "$tool" --set ShapeD=1 --set CBAuto=1 \
  --set WrD=1 --set CprD=4180 --set Tr1D=80 --set Tr2D=60 \
  --set DenrD=977.8 --set MrD=0.000404 --set LdrD=0.668 \
  --set CptD=4180 --set Tt1D=20 --set Tt2D=40 \
  --set DentD=995.7 --set MtD=0.000801 --set LdtD=0.618 \
  --set SlD=0.5 --set DspD=1.5 --set BpD=0.05 --set TaD=20 --set RsD=0.0002 --set RtD=0.0002 \
  --set ErD=0.0001 --set EtD=0.0001 "$@"
