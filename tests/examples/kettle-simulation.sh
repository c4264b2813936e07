#!/usr/bin/env bash
# The kettle example simulated ("模拟型") with the height its design gives, 2.25 m, and 0.2 kg/s
# of steam (more than condenses): the contents, well mixed, leave at t2 with
# Q = K A (Ts - t2) = W c (t2 - t1), that is t2 = t1 + (Ts - t1) NTU/(1 + NTU), NTU = K A/(W c)
# = 647.272 x 5.76796/3900 = 0.95729, t2 = 20 + 123.6 x 0.48909 = 80.4515 C; the area that
# outlet needs is the height's own (AcD = ArD). The design for 80 C needed 2.2175 m, rounded up.
# expect: Tt2D=80.4515 KaD=647.272 AdtD=63.1485 AcD=5.76796 ArD=5.76796 SlD=2.25 CsD=0
tool=${1:-build/stage/bin/tubalon-calc}
shift || true
exec bash "$(dirname "$0")/../../examples/kettle.sh" "$tool" --set Tt2D= --set CalTypeD=2 \
  --set WrD=0.2 --set SlD=2.25 "$@"
