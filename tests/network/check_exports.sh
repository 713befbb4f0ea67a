#!/usr/bin/env bash
# Compares the dynamic symbols the library defines with the functions its
# public header declares. Functions of parts not built yet are listed in
# NOT_YET_BUILT below; the list shrinks to nothing as they land.
set -euo pipefail
lib="$1" header="$2"

NOT_YET_BUILT="$(cat <<'LIST'
LIST
)"

declared="$(grep -oE '\b(talvex_network|talvex_realtime)_[a-z0-9_]+\(' "$header" | tr -d '(' | sort -u)"
expected="$(comm -23 <(echo "$declared") <(echo "$NOT_YET_BUILT" | sed '/^$/d' | sort -u))"
exported="$(nm -D --defined-only "$lib" | awk '{print $3}' | sort -u)"

if [ "$expected" != "$exported" ]; then
  echo "exported symbols differ from the declared C interface:"
  diff <(echo "$expected") <(echo "$exported") || true
  exit 1
fi
echo "$(echo "$exported" | wc -l) exports match the header"
