#!/bin/sh
# Runs every libFuzzer target of the fuzz build over its committed corpus,
# with the options its source names, and says which ended clean:
#   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANTA_FUZZ=ON
#   ninja -C build-fuzz -j 4 $(scripts/fuzz-all.sh --targets)
#   scripts/fuzz-all.sh [SECONDS] [JOBS]
# (--targets lists the 31 targets and the six programs that write seeds.)
# SECONDS (default 0) is each target's fuzzing time after the corpus is
# replayed; 0 replays the corpus only. JOBS targets run at once (default 2).
# Each target works in build-fuzz/fuzz-work/<target> (new inputs go there,
# never into the committed corpora) and logs to build-fuzz/fuzz-work/<target>.log.
# fontconfig's font scan runs with fast unwinding (docs/build.md); the fuzz
# build's leak suppressions allow for it (cmake/lsan-suppressions-fuzz.txt).
set -u
cd "$(dirname "$0")/.."
F=document/fileformat/formats
# target | corpus | options besides -max_total_time
TABLE="
fuzz_png|$F/png/fuzz/corpus|-close_fd_mask=3
fuzz_jpeg|$F/jpeg/fuzz/corpus|-close_fd_mask=3
fuzz_bmp|$F/bmp/fuzz/corpus|-rss_limit_mb=2048
fuzz_hdr|$F/hdr/fuzz/corpus|-rss_limit_mb=2048
fuzz_tiff|$F/tiff/fuzz/corpus|-rss_limit_mb=2048 -close_fd_mask=3
fuzz_psd|$F/psd/fuzz/corpus|-rss_limit_mb=2048 -timeout=25 -close_fd_mask=3
fuzz_psd_merged|$F/psd/fuzz/corpus|-rss_limit_mb=2048 -timeout=20 -close_fd_mask=3
fuzz_psd_layers|$F/psd/fuzz/corpus|-rss_limit_mb=2048 -timeout=25 -close_fd_mask=3
fuzz_psd_thumbnail|$F/psd/fuzz/corpus|-rss_limit_mb=2048 -timeout=20 -close_fd_mask=3
fuzz_dng|$F/dng/fuzz/corpus|-rss_limit_mb=2048 -timeout=10 -close_fd_mask=3
fuzz_rw2|$F/rw2/fuzz/corpus|-rss_limit_mb=2048 -timeout=10 -close_fd_mask=3
fuzz_srw|$F/srw/fuzz/corpus|-rss_limit_mb=2048 -timeout=10 -close_fd_mask=3
fuzz_cr2|$F/cr2/fuzz/corpus|-rss_limit_mb=2048 -timeout=10 -close_fd_mask=3
fuzz_arw|$F/arw/fuzz/corpus|-rss_limit_mb=2048 -timeout=10 -close_fd_mask=3
fuzz_arw_blocks|$F/arw/fuzz/corpus-blocks|-rss_limit_mb=2048 -timeout=10 -close_fd_mask=3
fuzz_raf|$F/raf/fuzz/corpus|-rss_limit_mb=2048 -timeout=10 -close_fd_mask=3
fuzz_orf|$F/orf/fuzz/corpus|-rss_limit_mb=2048 -timeout=10 -close_fd_mask=3
fuzz_orf_makernote|$F/orf/fuzz/corpus-makernote|-rss_limit_mb=2048 -timeout=10 -close_fd_mask=3
fuzz_pef|$F/pef/fuzz/corpus|-rss_limit_mb=2048 -timeout=10 -close_fd_mask=3
fuzz_pef_makernote|$F/pef/fuzz/corpus-makernote|-rss_limit_mb=2048 -timeout=10 -close_fd_mask=3
fuzz_crw|$F/crw/fuzz/corpus|-rss_limit_mb=2048 -timeout=10 -close_fd_mask=3
fuzz_ciff|$F/crw/fuzz/corpus|-rss_limit_mb=2048 -timeout=10 -close_fd_mask=3
fuzz_nuvel|$F/nuvel/fuzz/corpus|-rss_limit_mb=2048 -timeout=120
fuzz_nuvel_document|$F/nuvel/fuzz/corpus-document|-rss_limit_mb=2048 -timeout=25
fuzz_raw_codecs|document/fileformat/raw/fuzz/corpus|-rss_limit_mb=2048 -timeout=10
fuzz_tag_engine|document/fileformat/fuzz/corpus|-rss_limit_mb=1024
cmm_profile_fuzz|cmm/fuzz/corpus|-rss_limit_mb=1024
effect_files_fuzz|effect/fuzz/corpus|-rss_limit_mb=2048 -timeout=25
palette_fuzz|style/fuzz/corpus|-rss_limit_mb=2048 -timeout=25
zip_skin_fuzz|style/fuzz/zip-corpus|-rss_limit_mb=2048 -timeout=25
rpc_message_fuzz|RPC/fuzz/corpus|-rss_limit_mb=2048 -timeout=25
"
SEED_PROGRAMS="fuzz_cr2_seeds fuzz_crw_seeds fuzz_dng_seeds fuzz_orf_seeds fuzz_pef_seeds fuzz_raw_codecs_seeds"
if [ "${1:-}" = "--targets" ]; then
  echo "$TABLE" | cut -d'|' -f1 | grep . | tr '\n' ' '
  echo "$SEED_PROGRAMS"
  exit 0
fi
SECONDS_EACH=${1:-0}
JOBS=${2:-2}
WORK=build-fuzz/fuzz-work
mkdir -p "$WORK"
export ASAN_OPTIONS="${ASAN_OPTIONS:-fast_unwind_on_malloc=1}"
export QT_QPA_PLATFORM=offscreen

run_one() {
  target=$1 corpus=$2 options=$3
  if [ ! -x "build-fuzz/bin/$target" ]; then
    echo "$target: not built"
    return 1
  fi
  rm -rf "$WORK/$target" && mkdir -p "$WORK/$target"
  if [ "$SECONDS_EACH" -gt 0 ]; then
    limit="-max_total_time=$SECONDS_EACH"
  else
    limit="-runs=0"
  fi
  # shellcheck disable=SC2086  # the options are words
  if "build-fuzz/bin/$target" $limit $options -print_final_stats=1 -artifact_prefix="$WORK/$target-" \
      "$WORK/$target" "$corpus" > "$WORK/$target.log" 2>&1; then
    echo "$target: clean ($(grep -o 'stat::number_of_executed_units: [0-9]*' "$WORK/$target.log" | cut -d' ' -f2) inputs)"
  else
    echo "$target: FAILED, see $WORK/$target.log"
    return 1
  fi
}

failed=0
running=0
echo "$TABLE" | grep . > "$WORK/table"
while IFS='|' read -r target corpus options; do
  (run_one "$target" "$corpus" "$options" || touch "$WORK/failed-$target") &
  running=$((running + 1))
  if [ "$running" -ge "$JOBS" ]; then
    wait
    running=0
  fi
done < "$WORK/table"
wait
for f in "$WORK"/failed-*; do
  [ -e "$f" ] && failed=$((failed + 1)) && rm -f "$f"
done
echo "$(grep -c . "$WORK/table") targets, $failed failed"
[ "$failed" -eq 0 ]
