#!/bin/sh
# Writes the table's refused documents into DIR and runs the program on each
# headless: every run must exit 255 and log the document's receipt line.
# Usage: run_refused_documents.sh WRITER PROGRAM DIR
set -u
writer="$1"; program="$2"; dir="$3"
rm -rf "$dir" && mkdir -p "$dir" || exit 1
"$writer" "$dir" || exit 1
failed=0
count=0
for receipt in "$dir"/*.receipt; do
  document="${receipt%.receipt}.json"
  log="${receipt%.receipt}.log"
  SDL_VIDEODRIVER=offscreen TALVEX_NETWORK_ADVERTISE_IPV4=127.0.0.1 "$program" --replay "$document" 2>"$log"
  status=$?
  count=$((count + 1))
  if [ "$status" -ne 255 ]; then
    echo "$(basename "$document"): exit $status, expected 255"; cat "$log"; failed=1
  else
    # Each expected line must end a logged line (SDL may put a prefix first).
    while IFS= read -r line; do
      if ! awk -v want="$line" 'length($0) >= length(want) && substr($0, length($0) - length(want) + 1) == want \
             { found = 1 } END { exit !found }' "$log"; then
        echo "$(basename "$document"): no line ending in: $line"; echo "log:"; cat "$log"; failed=1
      fi
    done < "$receipt"
  fi
done
echo "$count refused documents run"
[ "$count" -gt 0 ] && [ "$failed" -eq 0 ]
