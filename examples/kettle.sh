#!/usr/bin/env bash
# A standing jacketed kettle of 800 mm inside (816 mm outside, jacket 900 mm inside), stirred
# by a paddle of 400 mm at 60 r/min: steam at 143.6 °C condenses in the jacket and heats
# 1 kg/s of a watery product (ρ 1050 kg/m³, μ 0.002 Pa·s, λ 0.5 W/(m·K), c_p 3900 J/(kg·K))
# from 20 to 80 °C. The program finds the jacketed height, writes it into the kettle height,
# and the time a batch of 750 kg takes from 20 to 80 °C in the kettle so built.
# Results: ktD 1078.31 W/(m2.K) (Chilton-Drew-Jebens), krD 8015.5 on the standing jacket wall,
# KaD 654.00, AdtD 90.302 K, AcD 3.9622 m2, a jacketed height of 1.55 m, TbtD 747.87 s.
# Hand check, the paddle (Chilton, Drew and Jebens 1944; Kern, Process Heat Transfer, eq. 20.1):
# Re = rho N Da^2/mu = 1050 x 1 x 0.16/0.002 = 84 000, Pr = 3900 x 0.002/0.5 = 15.6,
# h = 0.36 Re^(2/3) Pr^(1/3) lambda/D = 0.36 x 1918.02 x 2.49867 x 0.5/0.8 = 1078.31 W/(m2.K).
# K on the outer surface: 1/8015.46 + 0.0001 + 0.816 x 0.016/(1.616 x 52.34) (the wall)
# + (1/1078.31 + 0.0002) x 0.816/0.8 = 0.00152905, K = 654.00 W/(m2.K).
# Q = 1 x 3900 x 60 = 234 kW; LMTD = (123.6 - 63.6)/ln(123.6/63.6) = 90.302 K;
# A = 234000/(654.00 x 90.302) = 3.9622 m2; height = A/(pi x 0.816) = 1.5456, rounded up to 1.55 m.
# Batch (Kern ch. 18, condensing jacket): A = pi x 0.816 x 1.55 = 3.97349 m2,
# t = M c/(K A) ln((Ts - t1)/(Ts - t2)) = 750 x 3900/(654.00 x 3.97349) x ln(123.6/63.6) = 747.87 s.
# Unstirred (--set MixtD=0) the product rated as a laminar flow through the 0.8 m section gives
# about 3 W/(m2.K) and a height of 311 m; with its expansion coefficient (--set BetatD=0.0005)
# natural convection at the jacketed wall (Churchill-Chu) gives 790 W/(m2.K) and 1.9 m.
# expect: ktD=1078.31 KaD=654.003 AdtD=90.302 AcD=3.96222 SlD=1.55 LaD=1.55 mD=1 TbtD=747.873
tool=${1:-build/stage/bin/tubalon-calc}
shift || true
exec "$tool" --set ShapeD=2 --set CBAuto=0 --set LayType=0 --set PhrD=1 --set RsD=0.0001 --set RtD=0.0002 \
  --set Tr1D=143.6 --set Tr2D=143.6 --set DHrD=2133000 \
  --set DenrD=923 --set MrD=0.000191 --set LdrD=0.685 --set DrvD=2.16 --set MrvD=0.0000142 \
  --set WtD=1 --set CptD=3900 --set Tt1D=20 --set Tt2D=80 \
  --set DentD=1050 --set MtD=0.002 --set LdtD=0.5 \
  --set MixtD=1 --set DmixtD=0.4 --set NmixtD=60 --set MbtD=750 \
  --set dooD=0.912 --set doiD=0.9 --set dioD=0.816 --set diiD=0.8 \
  --set SlD=1 --set BpD=0.05 --set TaD=20 \
  --set ErD=0.0001 --set EtD=0.0001 "$@"
