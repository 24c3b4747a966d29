#!/usr/bin/env bash
# sort under an address-space limit (run by CTest, outside the sanitizers).
#   sort_memory.sh TOOL SCRATCH_DIR out-of-memory|bounded
# out-of-memory: a budget beyond the limit runs out inside the worker
#   threads: one line "halyx-locale: out of memory", exit status 2.
# bounded: 37 MB of German lines under a 128 MiB limit with -S 8M sort
#   through temporary runs to the bytes sort(1) writes.
# few-files: with -S 64K hundreds of runs, merged 16 at a time, under
#   ulimit -n 64, to sort(1)'s bytes.
# long-line: one 30 MB line among short ones under a 128 MiB limit.
set -u
tool=$1 dir=$2 mode=$3
mkdir -p "$dir"
input=$dir/sort_memory_input.txt
trap 'rm -f "$input" "$dir"/sort_memory_*.out' EXIT
export LC_ALL=de_DE.UTF-8
lines=3200000
[ "$mode" = bounded ] && lines=1600000
[ "$mode" = few-files ] && lines=400000
[ "$mode" = long-line ] && lines=1000
awk -v lines=$lines 'BEGIN { split("Apfel äpfel Äpfel Straße strasse Öl Ofen Zürich zurich Ärger", w, " ");
             for (i = 0; i < lines; i++) printf "%s %d %s-%d\n", w[i % 10 + 1], (i * 7919) % 100003, w[(i * 31) % 10 + 1], i % 977 }' > "$input"
if [ "$mode" = long-line ]; then
  head -c 30000000 /dev/zero | tr '\0' 'x' >> "$input"
  echo >> "$input"
  awk 'BEGIN { for (i = 0; i < 1000; i++) print "Zeile " i }' >> "$input"
fi
case $mode in
out-of-memory)
  err=$( (ulimit -v 200000 && exec "$tool" sort -S 4G de_DE.UTF-8 "$input" > /dev/null) 2>&1 )
  status=$?
  [ "$status" = 2 ] && [ "$err" = "halyx-locale: out of memory" ] || { echo "status $status: $err"; exit 1; }
  ;;
bounded)
  (ulimit -v 131072 && exec "$tool" sort -S 8M -T "$dir" de_DE.UTF-8 "$input" > "$dir/sort_memory_ours.out") || exit 1
  sort -S 64M -T "$dir" "$input" > "$dir/sort_memory_peer.out" || exit 1
  cmp "$dir/sort_memory_ours.out" "$dir/sort_memory_peer.out" || exit 1
  ;;
few-files|long-line)
  (ulimit -n 64 && ulimit -v 131072 && exec "$tool" sort -S 64K -T "$dir" de_DE.UTF-8 "$input" > "$dir/sort_memory_ours.out") || exit 1
  sort -T "$dir" "$input" > "$dir/sort_memory_peer.out" || exit 1
  cmp "$dir/sort_memory_ours.out" "$dir/sort_memory_peer.out" || exit 1
  ;;
esac
