#!/usr/bin/env bash
# A standing jacketed kettle of 800 mm inside (816 mm outside, jacket 900 mm inside), stirred
# by a paddle of 400 mm at 60 r/min: steam at 143.6 °C condenses in the jacket and heats
# 1 kg/s of a watery product (ρ 1050 kg/m³, μ 0.002 Pa·s, λ 0.5 W/(m·K), c_p 3900 J/(kg·K))
# from 20 to 80 °C. The program finds the jacketed height, writes it into the kettle height,
# and the time a batch of 750 kg takes from 20 to 80 °C in the kettle so built.
# Results: ktD 1078.31 W/(m2.K) (Chilton-Drew-Jebens), krD 7103.7 on the standing jacket wall,
# KaD 647.23, AdtD 63.6 K, AcD 5.6846 m2, a jacketed height of 2.25 m, TbtD 520.60 s.
# Hand check, the paddle (Chilton, Drew and Jebens 1944; Kern, Process Heat Transfer, eq. 20.1):
# Re = rho N Da^2/mu = 1050 x 1 x 0.16/0.002 = 84 000, Pr = 3900 x 0.002/0.5 = 15.6,
# h = 0.36 Re^(2/3) Pr^(1/3) lambda/D = 0.36 x 1918.02 x 2.49867 x 0.5/0.8 = 1078.31 W/(m2.K).
# K on the outer surface: 1/7103.72 + 0.0001 + 0.816 x 0.016/(1.616 x 52.34) (the wall)
# + (1/1078.31 + 0.0002) x 0.816/0.8 = 0.00154506, K = 647.23 W/(m2.K).
# Q = 1 x 3900 x 60 = 234 kW; the stirred contents are well mixed, so in continuous operation
# they stand at their outlet temperature: dT = Ts - t2 = 143.6 - 80 = 63.6 K;
# A = 234000/(647.23 x 63.6) = 5.6846 m2; height = A/(pi x 0.816) = 2.2175, rounded up to 2.25 m.
# Batch (Kern ch. 18, condensing jacket): A = pi x 0.816 x 2.25 = 5.76796 m2,
# t = M c/(K A) ln((Ts - t1)/(Ts - t2)) = 750 x 3900/(647.23 x 5.76796) x ln(123.6/63.6) = 520.60 s.
# Simulated ("模拟型") with that height and 0.2 kg/s of steam, the contents leave at
# 20 + 123.6 NTU/(1 + NTU) = 80.45 C, NTU = K A/(W c) = 0.9573 (tests/examples/kettle-simulation.sh).
# Unstirred (--set MixtD=0) the product rated as a laminar flow through the 0.8 m section gives
# about 3 W/(m2.K) and a height of 495 m; with its expansion coefficient (--set BetatD=0.0005)
# natural convection at the jacketed wall (Churchill-Chu) gives 784 W/(m2.K) and 2.75 m.
# expect: ktD=1078.31 KaD=647.226 AdtD=63.6 AcD=5.68464 SlD=2.25 LaD=2.25 mD=1 TbtD=520.597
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
