#!/usr/bin/env bash
# Runs every fuzz target of a fuzzing build for a bounded time, one after another, each on a
# working copy of its seed corpus (the seeds themselves stay as they are). Inputs that crash are
# kept as BUILD_DIR/fuzz-crashes/<target>-crash-*; the exit status is 1 when any target failed.
# usage: scripts/fuzz.sh BUILD_DIR SECONDS [TARGET...]
set -uo pipefail
cd "$(dirname "$0")/.."
dir=$1 seconds=$2
shift 2
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(read_game_fuzz static_data_fuzz template_fuzz settings_fuzz web_action_fuzz server_form_fuzz)
  for shape in server_info server server_config player player_data reg player_up load_data copy \
    team_load team_load_new team_merge stope_load mail_svr mail_recv_svr card gift credit_query credit_new \
    team_reward_new ranking; do
    targets+=("reply_${shape}_fuzz")
  done
fi

failed=()
mkdir -p "$dir/fuzz-crashes"
for t in "${targets[@]}"; do
  seeds=tests/fuzz/corpus/${t%_fuzz}
  [ "$t" = read_game_fuzz ] && seeds=tests/persistence/save/corpus
  work=$dir/fuzz-corpus/$t
  mkdir -p "$work"
  echo "== $t: ${seconds}s"
  if ! "$dir/bin/$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 -print_final_stats=1 \
       -artifact_prefix="$dir/fuzz-crashes/$t-" "$work" "$seeds" 2>"$dir/fuzz-corpus/$t.log"; then
    failed+=("$t")
    tail -n 40 "$dir/fuzz-corpus/$t.log"
  fi
  grep -E '^stat::number_of_executed_units' "$dir/fuzz-corpus/$t.log" | sed "s/^/   /"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets with findings: ${failed[*]} (inputs in $dir/fuzz-crashes)"
  exit 1
fi
echo "no findings"
