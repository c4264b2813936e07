#!/usr/bin/env bash
# The shipped kettle case as saved before the kettle had an agitator and a batch: it opens as
# "无搅拌" with those fields empty and gives the numbers it was saved with, but for the mean
# temperature difference: the contents, well mixed, stand at their outlet, so it is the steam's
# temperature less the outlet's, 121.6 K (it was saved with a pipe's log mean, 122.597 K), and
# the area grows to 6.91189 m2 within the same height; the steam, 0.0198865 kg/s, carries the
# heat loss of the natural-convection and radiation surface (618 W).
# expect: WrD=0.0198865 ktD=52.0953 KaD=49.7331 AdtD=121.6 AcD=6.91189 SlD=2.7 LaD=2.7 mD=1
tool=${1:-build/stage/bin/tubalon-calc}
shift || true
exec "$tool" "$(dirname "$0")/kettle-before-agitator.cdp" "$@"
