#!/usr/bin/env bash
# Compares the dynamic symbols the library defines with the functions its
# public header declares. Functions of parts not built yet are listed in
# NOT_YET_BUILT below; the list shrinks to nothing as they land.
set -euo pipefail
lib="$1" header="$2"

NOT_YET_BUILT="$(cat <<'LIST'
talvex_network_client_create
talvex_network_client_destroy
talvex_network_client_connect
talvex_network_client_disconnect
talvex_network_client_set_background
talvex_network_client_send
talvex_network_client_poll
talvex_network_client_checkpoint
talvex_network_client_status
talvex_network_client_resume_seat
talvex_network_client_last_sequence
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
