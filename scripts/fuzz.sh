#!/usr/bin/env bash
# Fuzzes outside input with libFuzzer: the scene reader, the scripted-input
# reader, the preferences store (in a folder whose writes fail half of the
# time), the ISO date parser, every subcommand's command line, the mission
# design through launch and flight, and events files played into the real
# screens. Each target runs SECONDS seconds (default 60; CI uses the default)
# from the minimised corpus kept in fuzz/corpus/ and seeds taken from data/
# and docs/, growing its own corpus in build-asan/fuzz-corpus/. Any crash,
# sanitizer report or broken invariant stops the run; the input that caused
# it is kept in build-asan/fuzz-findings/ and belongs in the test table of
# the code it broke once fixed.
#   bash scripts/fuzz.sh             60 s per target
#   bash scripts/fuzz.sh 3600        an hour per target
#   bash scripts/fuzz.sh 600 Scene   only the targets whose name starts so
# Each run mutates from a new seed, printed first, so that every CI run
# tries new inputs; FUZZ_SEED=N repeats the run that printed N.
set -euo pipefail
cd "$(dirname "$0")/.."
secs="${1:-60}"
only="${2:-}"
bash scripts/sanitize.sh --build >/dev/null
source scripts/sanitizer-env.sh
b=build-asan
seeds="$b/fuzz-seeds"
rm -rf "$seeds"
targets="SceneReaderFuzz EventsReaderFuzz PreferencesFuzz IsoDateFuzz CliArgsFuzz MissionFuzz ScreenEventsFuzz"
for t in $targets; do mkdir -p "$seeds/$t"; done
mkdir -p "$b/fuzz-findings"
seed="${FUZZ_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}"
echo "fuzz seed $seed (FUZZ_SEED=$seed bash scripts/fuzz.sh $secs repeats this run)"

# JSON blocks of a markdown file, one seed file each.
json_blocks() {  # file target-dir
  awk -v dir="$2" -v base="$(basename "$1" .md)" '
    /^```json/ { on = 1; n++; next }
    /^```/ { on = 0; next }
    on { print > (dir "/" base "-" n ".json") }' "$1"
}
find data -name '*.json' -exec cp --backup=numbered -t "$seeds/SceneReaderFuzz" {} +
for f in docs/scene-format.md docs/widgets.md docs/rendering.md; do
  [ -f "$f" ] && json_blocks "$f" "$seeds/SceneReaderFuzz"
done
json_blocks docs/events-format.md "$seeds/EventsReaderFuzz"
cp docs/events/*.json "$seeds/EventsReaderFuzz/"
cp "$seeds"/EventsReaderFuzz/* "$seeds/ScreenEventsFuzz/"
# The store reads an object of integers: seeds are the small JSON objects of
# the data folder and a settings file as the program writes it.
find data -name '*.json' -size -8k -exec cp --backup=numbered -t "$seeds/PreferencesFuzz" {} +
printf '{\n  "music": 1,\n  "orbits": 0\n}\n' >"$seeds/PreferencesFuzz/written.json"
# Its first byte chooses whether and where the writes fail: each seed once
# with writes that work and once with a full disk at the write.
for f in "$seeds"/PreferencesFuzz/*; do
  { printf '\000'; cat "$f"; } >"$f.ok"
  { printf '\003'; cat "$f"; } >"$f.full"
  rm "$f"
done
# Every date the documentation mentions, one per file.
grep -rhoE '[0-9]{4}-[0-9]{2}-[0-9]{2}([Tt ][0-9:.]+)?(Z|[+-][0-9]{2}(:?[0-9]{2})?)?' README.md docs |
  sort -u | awk -v dir="$seeds/IsoDateFuzz" '{ f = dir "/date-" NR; printf "%s", $0 > f; close(f) }'

status=0
for t in $targets; do
  case "$t" in "$only"*) ;; *) continue ;; esac
  corpus="$b/fuzz-corpus/$t"
  mkdir -p "$corpus"
  log="$b/fuzz-findings/$t.log"
  kept="fuzz/corpus/$t"
  mkdir -p "$kept"
  dict=()
  [ -f "fuzz/$t.dict" ] && dict=(-dict="fuzz/$t.dict")
  if "$b/fuzz/$t" -seed="$seed" -max_total_time="$secs" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
      "${dict[@]}" -artifact_prefix="$b/fuzz-findings/$t-" "$corpus" "$kept" "$seeds/$t" >"$log" 2>&1; then
    result=ok
  else
    result="FAILED (see $log)"
    status=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log")
  # A target that fails while it replays its corpus prints no coverage: the
  # line and the other targets must still come (set -e would end here).
  cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 || true)
  echo "fuzz $t: ${runs:-?} runs (${rate:-?}/s) in ${secs}s, ${cov:-cov: ?}, corpus $(ls "$corpus" | wc -l) + $(ls "$kept" | wc -l) kept + $(ls "$seeds/$t" | wc -l) seeds, peak ${rss:-?} MB: $result"
  [ "$result" = ok ] || grep -E 'ERROR|SUMMARY|runtime error|deadly signal|Test unit written' "$log" | head -20 || true
done
exit $status
