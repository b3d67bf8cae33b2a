#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The first run: builds vfdconfig and vfdsim, starts the simulated display on a
# pseudo-terminal and opens the window, where "Auto-Scan" finds it. Without a display server
# (no DISPLAY or WAYLAND_DISPLAY) it runs a short headless batch against the display instead.
# Arguments go to vfdconfig (for instance: scripts/run.sh /a). The simulated display keeps its
# settings between runs in build/run/display-state.json and stops when vfdconfig ends.
# In a desktop session it offers "Show the display": vfdsim then draws the simulated display in
# a window of its own (VFD_SHOW_DISPLAY=1 or 0 answers without asking).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
build=build/run
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVFD_WITH_TESTS=OFF >/dev/null
cmake --build "$build" --target vfdconfig vfdsim
bin="$build/bin"

desktop=
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then desktop=1; fi

sim_args=(--state "$build/display-state.json")
if [ -n "$desktop" ]; then
  show="${VFD_SHOW_DISPLAY:-}"
  if [ -z "$show" ] && [ -t 0 ]; then
    answer=
    read -r -p "run: Show the display (the simulated display in a window of its own)? [y/N] " \
      answer || true
    case "$answer" in [yY]*) show=1 ;; esac
  fi
  if [ "$show" = 1 ]; then sim_args+=(--window); fi
fi

sim_out=$(mktemp)
"$bin/vfdsim" "${sim_args[@]}" >"$sim_out" &
sim_pid=$!
trap 'kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; rm -f "$sim_out"' EXIT

# vfdsim's first line is its port name (pts/N).
for _ in $(seq 50); do
  [ -s "$sim_out" ] && break
  kill -0 "$sim_pid" 2>/dev/null || { echo "run: vfdsim did not start (see above)" >&2; exit 1; }
  sleep 0.1
done
port=$(head -n 1 "$sim_out")
[ -n "$port" ] || { echo "run: vfdsim printed no port name" >&2; exit 1; }
# Only the simulated display is listed: the machine's own serial ports are not probed.
export VFDCONFIG_PORTS="$port" VFDCONFIG_PORTS_ONLY=1
echo "run: simulated display on /dev/$port (VFDCONFIG_PORTS=$port)"

if [ -n "$desktop" ]; then
  echo "run: opening vfdconfig; press \"Auto-Scan\" on the Scan page to find the display"
  "$bin/vfdconfig" "$@"
elif (($#)); then
  "$bin/vfdconfig" --headless "$@"
else
  echo "run: no display server (DISPLAY and WAYLAND_DISPLAY are unset), so a headless batch:"
  echo "run: \$ vfdconfig --headless /a    (find the display, print its settings)"
  "$bin/vfdconfig" --headless /a
  echo
  echo "run: \$ vfdconfig --headless /p:$port /c:examples/welcome.cfg /v    (configure, verify)"
  "$bin/vfdconfig" --headless "/p:$port" /c:examples/welcome.cfg /v
  echo
  echo "run: to open the window, run scripts/run.sh in a desktop session (or with ssh -X)."
fi
