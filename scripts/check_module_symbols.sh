#!/usr/bin/env bash
# Checks that the program exports every symbol its modules need that none of their own
# libraries define (their C++ runtime, which they take from the program), so that a missing
# one fails the build instead of the first window.
#   scripts/check_module_symbols.sh PROGRAM MODULE...
set -euo pipefail
program=$1; shift
defined() { nm -D --defined-only "$@" 2>/dev/null | awk 'NF == 3 { sub(/@.*/, "", $3); print $3 }'; }
from_program=$(defined "$program" | sort -u)
status=0
for module in "$@"; do
  libraries=$(ldd "$module" | awk '$2 == "=>" && $3 ~ /^\// { print $3 }')
  # shellcheck disable=SC2086
  from_libraries=$(defined $libraries | sort -u)
  needed=$(nm -D --undefined-only "$module" | awk '$1 == "U" { sub(/@.*/, "", $2); print $2 }' | sort -u)
  missing=$(comm -23 <(echo "$needed") <(printf '%s\n%s\n' "$from_program" "$from_libraries" | sort -u))
  if [ -n "$missing" ]; then
    echo "$program does not export what $(basename "$module") needs:" >&2
    echo "$missing" | sed 's/^/  /' >&2
    status=1
  fi
done
exit $status
