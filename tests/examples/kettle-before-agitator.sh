#!/usr/bin/env bash
# The shipped kettle case as saved before the kettle had an agitator and a batch: it opens as
# "无搅拌" with those fields empty and gives the numbers it was saved with.
# expect: WrD=0.01989 ktD=52.0953 KaD=49.7331 AdtD=122.597 AcD=6.85567 SlD=2.7 LaD=2.7 mD=1
tool=${1:-build/stage/bin/tubalon-calc}
shift || true
exec "$tool" "$(dirname "$0")/kettle-before-agitator.cdp" "$@"
