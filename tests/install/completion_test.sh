#!/usr/bin/env bash
# The generated bash completion offers what zet-batch has: its commands after "zet-batch", each
# command's own options after the command, nothing of another command's, and file names elsewhere.
# Usage: completion_test.sh COMPLETION ZET_BATCH
set -uo pipefail
export LC_ALL=C
completion=$1 zet=$2
# shellcheck disable=SC1090
. "$completion"
fail=0
# offers WORDS... : what _zet_batch proposes for the last of WORDS, one per line, sorted.
offers() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMPREPLY=()
  _zet_batch
  [ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\n' "${COMPREPLY[@]}" | sort
}
expect() {
  local want=$1
  shift
  local got
  got=$(offers "$@" | tr '\n' ' ')
  if [ "$got" != "$want" ]; then
    echo "FAIL: for \"$*\" offered \"$got\", expected \"$want\"" >&2
    fail=1
  fi
}
# Every command "zet-batch --help" lists is offered.
commands=$("$zet" --help | sed -n 's/^  \([a-z-]*\) .*/\1/p')
expect "$(printf '%s\n' $commands --help --version | sort | tr '\n' ' ')" zet-batch ""
expect "periodogram " zet-batch peri
expect "--frequencies " zet-batch periodogram star.dat --freq
expect "--summary " zet-batch periodogram --sum
expect "" zet-batch fold --summary
expect "" zet-batch periodogram sta
expect "--help " zet-batch info --he
# Every option a command's help names is offered after that command (its example may run others).
for command in $commands; do
  for option in $("$zet" "$command" --help | sed '/^Example:/,$d' | grep -o -- '--[a-z][a-z0-9-]*[a-z0-9]' | sort -u); do
    offers zet-batch "$command" "$option" | grep -qx -- "$option" ||
      { echo "FAIL: $command does not offer $option" >&2; fail=1; }
  done
done
exit $fail
