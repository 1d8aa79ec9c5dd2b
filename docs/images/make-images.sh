#!/usr/bin/env bash
# Makes every picture of the README again from the program itself, offscreen
# at 1280x720. Run it from the project root after a build, and again whenever
# the look of the program changes:
#
#   bash docs/images/make-images.sh [path/to/cosmodrome]
#
# The universe view shows the date of the day it is made; everything else
# comes out the same on every run.
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=${1:-build/cosmodrome}
out=docs/images
# The pictures show the interface as a machine with sound has it (the music
# switch reads "音乐: 开", not "无声音"), whatever this machine has.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# The main menu's "进入宇宙" clicked, then the Earth as the universe view opens on it.
"$bin" render --frames 160 --events "$out/enter-universe.json" --out "$out/universe-view.png"
# Saturn from its day side, with the rings lit from the north (2017) and from the south (2032).
"$bin" render --target Saturn --distance 2.6e8 --date 2017-06-01T00:00:00Z --frames 3 --out "$out/saturn-2017.png"
"$bin" render --target Saturn --distance 2.6e8 --date 2032-06-01T00:00:00Z --frames 3 --out "$out/saturn-2032.png"
# A mission to Mars through the screens: the design screen with the plan, the
# lift-off followed by the camera, the transfer with its lines and the orbit
# at Mars, from a fixed start date (the frames of the lift-off and the flight
# follow from it). Every 25th frame is kept; four of them are the pictures.
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
"$bin" render --date 2026-12-25T15:00:00Z --frames 8050 --events docs/events/mars-mission.json --out-dir "$frames" --every 25
cp "$frames/frame-000005.png" "$out/mission-design.png"    # frame 125
cp "$frames/frame-000072.png" "$out/mission-liftoff.png"   # frame 1800
cp "$frames/frame-000197.png" "$out/mission-transfer.png"  # frame 4925
cp "$frames/frame-000322.png" "$out/mission-arrival.png"   # frame 8050
# A lift-off from the command line.
"$bin" render --follow-launch --from Earth --to Mars --at 30 --frames 3 --out "$out/launch-liftoff.png"
# An Earth-Moon landing flight from the command line: its lift-off 5 s and 60 s after the engines
# light, by day (designed on 2027-01-08, the Sun 36 degrees over the pad) and by night (on
# 2027-01-16, the Sun 63 degrees under it); the landing 10 s before touchdown and a minute after
# it, on the Moon's day side (the 2027-01-16 flight) and on its night side (designed on
# 2027-01-04 at 22:35:55). --at is in seconds after lift-off; touchdown is the plan's arrivalDate.
moon="--follow-launch --from Earth --to Moon --mission landing --frames 3"
"$bin" render $moon --date 2027-01-08T12:00:00Z --at 5 --out "$out/liftoff-day-5s.png"
"$bin" render $moon --date 2027-01-08T12:00:00Z --at 60 --out "$out/liftoff-day-60s.png"
"$bin" render $moon --date 2027-01-16T12:00:00Z --at 5 --out "$out/liftoff-night-5s.png"
"$bin" render $moon --date 2027-01-16T12:00:00Z --at 60 --out "$out/liftoff-night-60s.png"
"$bin" render $moon --date 2027-01-16T12:00:00Z --at 565148.8 --distance 90 --out "$out/moon-landing-10s.png"
"$bin" render $moon --date 2027-01-16T12:00:00Z --at 565218.8 --distance 90 --out "$out/moon-landed.png"
"$bin" render $moon --date 2027-01-04T22:35:55Z --at 579640.3 --distance 90 --out "$out/moon-landing-night-10s.png"
"$bin" render $moon --date 2027-01-04T22:35:55Z --at 579710.3 --distance 90 --out "$out/moon-landed-night.png"
# Free flights, played on a fixed date (the taps on bodies depend on the sky): the path line
# after the prograde burn, the orbit about the Moon, and a Bussard ramjet at 0.9 c.
"$bin" render --date 2030-01-01T00:00:00 --frames 350 --events docs/events/free-flight-moon.json \
  --out "$out/free-flight-path.png"
"$bin" render --date 2030-01-01T00:00:00 --frames 1425 --events docs/events/free-flight-moon.json \
  --out "$out/free-flight-moon-orbit.png"
"$bin" render --date 2030-01-01T00:00:00 --frames 700 --events docs/events/free-flight-near-light.json \
  --out "$out/free-flight-0.9c.png"
# The ISS followed from 2000 km over the Earth's day side: too small to see,
# it is found by its marker on its orbit line.
"$bin" render --target ISS --satellites --distance 2e6 --alt 20 --az 270 --date 2027-01-05T00:46:00Z --frames 3 \
  --out "$out/iss-marker-2000km.png"
# The Earth seen from the Sun on the March equinox of 2027 (the azimuth is the Sun's direction from
# the Earth that day, from `cosmodrome positions`): at 12:00 UTC Africa and Europe face the Sun,
# at 00:00 UTC the Pacific.
"$bin" render --target Earth --distance 3.5e7 --alt 0 --az -0.726 --date 2027-03-20T12:00:00 \
  --out "$out/earth-from-sun-1200.png"
"$bin" render --target Earth --distance 3.5e7 --alt 0 --az -1.223 --date 2027-03-20T00:00:00 \
  --out "$out/earth-from-sun-0000.png"
# The Moon's five Lagrange points: the Moon tapped, 拉格朗日 pressed (the camera
# on L1), then zoomed out and turned to look down on the Earth-Moon system.
"$bin" render --date 2030-01-01T00:00:00 --frames 440 --events docs/events/lagrange-earth-moon.json \
  --out "$out/lagrange-earth-moon.png"
# The Earth-Mars porkchop map.
"$bin" porkchop --from Earth --to Mars --depart 2026-01-01..2029-12-31 --tof 100..450 --grid 300 \
  --contours c3,vinf --out "$out/porkchop-earth-mars.png"
echo "made: $(ls "$out"/*.png | tr '\n' ' ')"
