# Shared by the shell benchmarks: `measure COMMAND...` runs the command once, its output thrown
# away, and prints "seconds peak_kb" of the whole process.
measure() {
  local log
  log=$(mktemp)
  /usr/bin/time -o "$log" -f '%e %M' "$@" >/dev/null
  cat "$log"
  rm -f "$log"
}
