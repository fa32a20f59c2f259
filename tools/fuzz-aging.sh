#!/bin/bash
# Whether a fuzz target's process slows down as it lives on.
#
#   tools/fuzz-aging.sh <target> [minutes] [input folder]
#
# One long-lived process runs the same inputs over and over (each many times in a row, the
# whole folder many rounds) and prints its executions per CPU-second every 20 s of CPU
# time; beside it, once a minute, a fresh process runs the folder once the same way and
# prints its own figure for one round. When nothing piles up in the process, the long-lived figures stay
# level with the fresh ones; fuzzing itself cannot show this, since its speed follows the
# inputs it happens to choose. The input folder defaults to what earlier long runs found
# (build-fuzz/fuzz/corpus/<target>), or the seeds when that is empty. KORVA_FUZZ_BUILD
# names another fuzz build folder, for example one configured with
# -DKORVA_FUZZ_SANITIZERS= to see the product without the sanitizers.
set -euo pipefail

target=${1:?usage: $0 <target> [minutes] [input folder]}
minutes=${2:-10}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVA_FUZZ_BUILD:-$root/build-fuzz}
binary=$build/fuzz/fuzz_$target
inputs=${3:-$build/fuzz/corpus/$target}
[ -x "$binary" ] || { echo "no $binary: run ./build.sh fuzz $target 1 first" >&2; exit 2; }
if [ ! -d "$inputs" ] || [ -z "$(ls -A "$inputs")" ]; then inputs=$root/fuzz/corpus/$target; fi
cd "$inputs"
files=(*)
# Some 30,000 executions a round, and each input at least 80 times in a row.
runs=$((30000 / ${#files[@]}))
((runs >= 80)) || runs=80
# As many rounds of the folder as an argument list holds comfortably.
rounds=$((1500000 / (${#files[@]} * 48) + 1))
list=()
for ((i = 0; i < rounds; i++)); do list+=("${files[@]}"); done

export ASAN_OPTIONS=detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}
echo "$target: ${#files[@]} inputs from $inputs, $minutes minutes"
end=$((SECONDS + minutes * 60))

KORVA_FUZZ_RATE_SECONDS=20 timeout "$((minutes * 60))" "$binary" -runs=$runs "${list[@]}" 2>&1 |
    awk '/^RATE/ { printf "long-lived  cpu_s %5d  exec/cpu_s %6d  rss_mb %d\n", $3, $7, $13; fflush() }
         /fuzzing was not performed/ { print "long-lived  ran out of rounds" }' &
long=$!

while ((SECONDS < end)); do
    KORVA_FUZZ_RATE_SECONDS=1 "$binary" -runs=$runs "${files[@]}" 2>&1 |
        awk '/^RATE/ { cpu = $3; execs = $5 }
             END { if (cpu > 0) printf "fresh       at %4d s     exec/cpu_s %6d\n", '"$SECONDS"', execs / cpu }'
    sleep 60
done
wait "$long" || true
