#!/usr/bin/env bash
# Compares the dynamic symbols the library defines with the functions its
# public header declares: every declared function is exported, nothing else.
set -euo pipefail
lib="$1" header="$2"

expected="$(grep -oE '\b(talvex_network|talvex_realtime)_[a-z0-9_]+\(' "$header" | tr -d '(' | sort -u)"
exported="$(nm -D --defined-only "$lib" | awk '{print $3}' | sort -u)"

if [ "$expected" != "$exported" ]; then
  echo "exported symbols differ from the declared C interface:"
  diff <(echo "$expected") <(echo "$exported") || true
  exit 1
fi
echo "$(echo "$exported" | wc -l) exports match the header"
