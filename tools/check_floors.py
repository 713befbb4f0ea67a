#!/usr/bin/env python3
"""The guest's floors: a guest source includes only its own floor and those
below it.

The guest's folders are its floors, bottom first:

  guest/snapshot  the generated state (every global, the literal table, the
                  snapshot writer and restore); includes nothing of the guest
                  above it. The generated headers guest/guest_state.h,
                  guest/guest_literals.h and guest/state_snapshot_layout.h
                  sit on this floor.
  guest/core      the kit: UI, draw-command writer, host-frame copy, checked
                  helpers, texts.
  guest/stage     what every game is played in: the contract's rows, the
                  in-game shell, the players' map onto seats, the lockstep
                  ring, page chrome, what a game reads of its seats.
  guest/games     the games.
  guest/shell     sessions, the seat rule, the room's pump, the host's
                  screens outside a game, practice, the quick demo, the bots.
  guest/app       the entries, the tick and its steps, input routing, the
                  registries.

Every `#include "guest/..."` in a source under guest/ is checked against the
floor of the file it names; one that names a higher floor is printed, and the
script exits 1 if there is any. Usage: check_floors.py [source root].
"""
import os
import re
import sys

FLOORS = ["snapshot", "core", "stage", "games", "shell", "app"]
GENERATED = {"guest/guest_state.h", "guest/guest_literals.h", "guest/state_snapshot_layout.h"}
SOURCE_SUFFIXES = (".h", ".cpp", ".cc", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"(guest/[^"]+)"')


def floor_of(path):
    """The floor index of a path under guest/, or None for a path on no floor."""
    if path in GENERATED:
        return 0
    parts = path.split("/")
    if len(parts) >= 3 and parts[0] == "guest" and parts[1] in FLOORS:
        return FLOORS.index(parts[1])
    return None


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    violations = []
    unplaced = []
    checked = 0
    for folder, dirs, files in os.walk(os.path.join(root, "guest")):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
            own = floor_of(path)
            if own is None:
                unplaced.append(path)
                continue
            checked += 1
            with open(os.path.join(root, path), encoding="utf-8") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = match.group(1)
                    theirs = floor_of(target)
                    if theirs is None:
                        unplaced.append(f"{path}:{number}: {target}")
                    elif theirs > own:
                        violations.append(
                            f"{path}:{number}: includes {target} "
                            f"({FLOORS[own]} -> {FLOORS[theirs]})")
    for line in unplaced:
        print(f"on no floor: {line}")
    for line in violations:
        print(line)
    print(f"{checked} guest sources checked, {len(violations)} includes run up the floors, "
          f"{len(unplaced)} paths on no floor")
    # A tree with no guest sources is a wrong root, not a clean one.
    return 1 if violations or unplaced or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
