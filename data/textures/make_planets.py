#!/usr/bin/python3
"""Writes the maps of the bodies whose look depends on where things are on
them, from published positions and sizes:

  moon.png     the Moon: the maria of the near side from their outlines,
               the big far-side basins at their selenographic places, craters and the ray
               systems of the young ones (Tycho, Copernicus, Kepler)
  mercury.png  Mercury: craters everywhere, the Caloris basin, the rayed
               craters Hokusai, Kuiper and Debussy
  venus.png    Venus: the pale yellow top of its clouds
  mars.png     Mars: the classical dark albedo regions (Syrtis Major,
               Acidalium, Erythraeum, ...), the bright basins Hellas and
               Argyre, Valles Marineris, the Tharsis volcanoes, the polar caps
  io.png       Io: sulphur plains, frost, its volcanoes (Pele, Loki, ...)
  jupiter.png  Jupiter: its belts and zones at their planetographic
               latitudes, the Great Red Spot and Oval BA
  saturn.png   Saturn: pale gold bands, the north polar hexagon
  uranus.png   Uranus: pale cyan, faint bands, the bright polar hood
  neptune.png  Neptune: blue, darker southern band, bright cirrus streaks
  rings.png    Saturn's rings as a radial strip (RGBA: the particles'
               reflectivity, and sqrt(tau / 5) of the optical depth) from
               the inner edge of the C ring (1.24 Saturn radii) to the outer
               edge of the A ring (2.27), with the published edges and gaps
               (Colombo, Maxwell, Huygens, Encke, Keeler), optical depths and
               reflectivities (SOURCES.md)

All equirectangular (longitude -180 at the left, 0 in the middle, north up)
with deterministic noise; the sizes and places are facts from the IAU
nomenclature and the planetary fact sheets, the pictures are ours.

  apt-get install python3-numpy python3-pil
  python3 data/textures/make_planets.py [NAME ...]
"""
import os
import sys

sys.dont_write_bytecode = True
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from mapnoise import blur, fbm, grid, mix, save, smoothstep  # noqa: E402


def angular(lon, lat, lon0, lat0):
  """Great-circle distance (degrees) from (lon0, lat0)."""
  a, b = np.radians(lat), np.radians(lat0)
  d = np.radians(lon - lon0)
  c = np.sin(a) * np.sin(b) + np.cos(a) * np.cos(b) * np.cos(d)
  return np.degrees(np.arccos(np.clip(c, -1.0, 1.0)))


def patch(lon, lat, lon0, lat0, rlon, rlat, warp=0.0, soft=0.35):
  """Soft elliptic patch (1 inside) of half extents rlon x rlat degrees,
  rlon measured along the surface; `warp` frays the edge."""
  dlon = ((lon - lon0 + 180.0) % 360.0 - 180.0) * np.cos(np.radians(lat0))
  d = np.hypot(dlon / rlon, (lat - lat0) / rlat) + warp
  return smoothstep(1.0 + soft, 1.0 - soft, d)


def crater_field(lon, lat, count, seed, rmin, rmax, power=2.2, weight=None, aged=False):
  """Shading of `count` craters (radii rmin..rmax degrees, the number per
  radius falling as radius^-power): dark floors, bright rims, a faint bright
  halo. `weight(lon, lat)` thins them out where the surface is younger.
  `aged`: each crater has an age; old ones are worn down to faint rings, the
  few young ones keep sharp rims and bright floors and ejecta (as on the
  Moon at full phase, where relief hardly shows and albedo does), and large
  ones have flat floors with central peaks."""
  rng = np.random.default_rng(seed)
  h, w = lon.shape
  shade = np.zeros_like(lon)
  u = rng.random(count)
  radii = (rmin ** (1 - power) + u * (rmax ** (1 - power) - rmin ** (1 - power))) ** (1 / (1 - power))
  cl = rng.random(count) * 360.0 - 180.0
  ct = np.degrees(np.arcsin(rng.random(count) * 2.0 - 1.0))
  keep = rng.random(count)
  ages = rng.random(count) ** 0.35 if aged else np.zeros(count)  # most craters old
  for lon0, lat0, r, k, age in zip(cl, ct, radii, keep, ages):
    if weight is not None and k > weight(lon0, lat0):
      continue
    # Window of rows and columns that can hold the crater.
    span = r * 1.6
    y0 = max(0, int((90.0 - lat0 - span) / 180.0 * h))
    y1 = min(h, int((90.0 - lat0 + span) / 180.0 * h) + 2)
    coslat = max(np.cos(np.radians(min(abs(lat0) + span, 89.0))), 0.02)
    half = min(180.0, span / coslat)
    cols = (np.arange(int((lon0 - half + 180.0) / 360.0 * w), int((lon0 + half + 180.0) / 360.0 * w) + 2)) % w
    cols = np.unique(cols)
    sub_lon, sub_lat = lon[y0:y1][:, cols], lat[y0:y1][:, cols]
    d = angular(sub_lon, sub_lat, lon0, lat0) / r
    if not aged:
      floor = -0.16 * (1.0 - smoothstep(0.6, 1.0, d))
      rim = 0.16 * np.exp(-((d - 1.0) / 0.12) ** 2)
      halo = 0.04 * smoothstep(1.6, 1.05, d) * (d > 1.0)
      shade[y0:y1, cols] += floor + rim + halo
      continue
    fresh = max(0.0, 1.0 - age / 0.25)  # the youngest quarter
    wear = 0.2 + 0.8 * (1.0 - age)      # relief left
    # Walls widen and soften with age; big craters are flat-floored.
    width = 0.10 + 0.25 * age
    flat = 0.55 if r > 1.0 else 0.25
    floor = -0.10 * wear * (1.0 - smoothstep(flat, 1.0, d))
    rim = 0.10 * wear * np.exp(-((d - 1.0) / width) ** 2)
    peak = (0.10 * wear * np.exp(-(d / 0.12) ** 2)) if r > 1.0 else 0.0
    # Fresh craters: bright floors and a bright blanket of ejecta.
    bright = fresh * (0.18 * smoothstep(1.05, 0.8, d) + 0.10 * smoothstep(2.2, 1.0, d))
    shade[y0:y1, cols] += floor + rim + peak + bright
  return shade


def rays(lon, lat, lon0, lat0, r, length, seed, strength):
  """A young crater's bright ray system: streaks along great circles out
  to `length` degrees, and its bright floor."""
  rng = np.random.default_rng(seed)
  d = angular(lon, lat, lon0, lat0)
  # Bearing of each point seen from the crater.
  a, b = np.radians(lat), np.radians(lat0)
  dl = np.radians(lon - lon0)
  bearing = np.arctan2(np.sin(dl) * np.cos(a), np.cos(b) * np.sin(a) - np.sin(b) * np.cos(a) * np.cos(dl))
  streaks = np.zeros_like(lon)
  for ang, width, reach in zip(rng.random(28) * 2 * np.pi, 0.02 + 0.05 * rng.random(28), 0.4 + 0.6 * rng.random(28)):
    delta = np.angle(np.exp(1j * (bearing - ang)))
    streaks = np.maximum(streaks, np.exp(-(delta / width) ** 2) * smoothstep(length * reach, 0.0, d))
  glow = smoothstep(r * 3.0, r * 0.8, d)
  return strength * np.clip(streaks * smoothstep(r * 0.8, r * 1.5, d) + glow, 0.0, 1.0)


# ------------------------------------------------------------------ the Moon
# The near side's maria as outlines: the main lobes of each mare's shore as
# longitude/latitude points (degrees, east and north positive), about 2 to 3
# degrees true, placed after published near-side maps around the IAU
# Gazetteer's centre and diameter of each (SOURCES.md). Overlapping outlines
# merge, as Imbrium, Procellarum and Insularum do. Last value: how dark the
# mare is against the others (its albedo's share of the maria's contrast).
MARE_OUTLINES = {
    "Oceanus Procellarum": (0.75, [(-33, -5), (-40, -12), (-47, -16), (-55, -13), (-62, -8), (-67, -2), (-70, 5),
                                  (-72, 15), (-72, 25), (-70, 33), (-66, 40), (-60, 47), (-52, 52), (-45, 55),
                                  (-38, 52), (-33, 45), (-28, 38), (-23, 30), (-21, 22), (-24, 16), (-28, 10),
                                  (-30, 3)]),
    "Mare Imbrium": (1.0, [(-10, 15), (-20, 14.5), (-27, 16), (-31, 22), (-34, 30), (-35, 39), (-31, 45),
                           (-22, 47), (-12, 48), (-3, 48), (1, 45), (5, 40), (6, 35), (10, 30), (3, 25), (-1, 20),
                           (-5, 17)]),
    "Mare Serenitatis": (1.0, [(9, 19), (14, 16), (21, 16), (27, 20), (29, 27), (28, 33), (24, 38), (17, 40),
                               (11, 37), (8, 32), (7, 25)]),
    "Mare Tranquillitatis": (1.0, [(19, 12), (22, 18), (25, 22), (29, 19), (33, 16), (38, 17), (43, 14), (46, 9), (47, 1), (44, 3),
                                   (40, 0), (36, -3), (30, -5), (25, -4), (22, 0), (18, 4), (16, 8)]),
    "Mare Crisium": (1.0, [(52, 17), (54, 12), (58, 10), (64, 10), (68, 13), (70, 17), (68, 22), (63, 25),
                           (57, 24), (53, 21)]),
    "Mare Fecunditatis": (0.9, [(45, 2), (50, 4), (55, 2), (58, -2), (61, -6), (60, -11), (56, -16), (52, -20),
                                (48, -18), (46, -12), (44, -7), (42, -3)]),
    "Mare Nectaris": (0.9, [(31, -10), (36, -10), (40, -13), (40, -18), (37, -21), (33, -20), (30, -16),
                            (30, -12)]),
    "Mare Nubium": (0.85, [(-5, -15), (-8, -22), (-10, -28), (-15, -30), (-21, -29), (-26, -26), (-28, -20),
                           (-25, -15), (-20, -13), (-13, -14), (-8, -12)]),
    "Mare Cognitum": (0.85, [(-18, -6), (-22, -2), (-27, -3), (-30, -8), (-30, -13), (-26, -17), (-19, -16), (-16, -10)]),
    "Mare Humorum": (0.95, [(-34, -19), (-40, -18), (-44, -21), (-45, -26), (-42, -30), (-37, -30), (-33, -27),
                            (-32, -22)]),
    "Mare Insularum": (0.8, [(-20, 5), (-25, 2), (-28, -3), (-32, 0), (-38, 3), (-40, 8), (-37, 14), (-30, 15), (-24, 14),
                             (-18, 11), (-16, 8)]),
    "Sinus Aestuum": (0.85, [(-13, 9), (-6, 9), (-4, 13), (-8, 15), (-13, 14)]),
    "Mare Vaporum": (0.85, [(0, 10), (5, 10), (8, 13), (6, 17), (2, 17), (-1, 14)]),
    "Sinus Medii": (0.75, [(-4, 0), (2, -1), (6, 1), (5, 5), (0, 5), (-4, 3)]),
    "Mare Frigoris": (0.8, [(-47, 56), (-30, 55), (-15, 54), (0, 52), (10, 52), (20, 54), (35, 56), (46, 57),
                            (46, 61), (30, 60), (15, 59), (0, 58), (-15, 59), (-30, 60), (-45, 61)]),
    "Lacus Somniorum": (0.7, [(26, 35), (32, 33), (36, 36), (33, 40), (28, 39)]),
}
# Maria off the near side's face, and small dark floors, as ellipses:
# centre longitude, latitude, half extents (degrees along the surface), darkness.
MARIA = [
    (-68.3, -5.5, 2.6, 2.6, 0.9),  # Grimaldi's floor
    (86, 13, 4, 6, 0.6),      # Mare Marginis
    (86, 2, 4, 6, 0.7),       # Mare Smythii
    (147, 27, 4, 4, 0.9),     # Mare Moscoviense
    (-93, -19, 4, 4, 0.8),    # Mare Orientale
    (163, -34, 6, 5, 0.5),    # Mare Ingenii and Apollo
]


def rounded(points, passes=2):
  """The closed outline `points` with its corners cut (Chaikin), so that
  its lobes are round as a shore is, not a polygon's."""
  pts = np.asarray(points, dtype=float)
  for _ in range(passes):
    nxt = np.roll(pts, -1, axis=0)
    pts = np.stack([0.75 * pts + 0.25 * nxt, 0.25 * pts + 0.75 * nxt], axis=1).reshape(-1, 2)
  return pts


def outline_patch(lon, lat, points, soft, warp):
  """1 inside the closed outline, 0 outside, with a shore `soft` degrees
  wide (along the surface) frayed by `warp` degrees."""
  pts = rounded(points)
  lo0, la0 = pts.min(axis=0) - soft - 4
  lo1, la1 = pts.max(axis=0) + soft + 4
  out = np.zeros_like(lon)
  box = (lon >= lo0) & (lon <= lo1) & (lat >= la0) & (lat <= la1)
  x, y, w = lon[box], lat[box], warp[box]
  inside = np.zeros(x.shape, dtype=bool)
  dist = np.full(x.shape, 1e9)
  scale = np.cos(np.radians(y))  # degrees of longitude along the surface
  for (ax, ay), (bx, by) in zip(pts, np.roll(pts, -1, axis=0)):
    crosses = (ay > y) != (by > y)
    xc = ax + (y - ay) * (bx - ax) / np.where(by == ay, 1e-9, by - ay)
    inside ^= crosses & (x < xc)
    ex, ey = (bx - ax) * scale, by - ay
    px, py = (x - ax) * scale, y - ay
    t = np.clip((px * ex + py * ey) / np.maximum(ex * ex + ey * ey, 1e-9), 0.0, 1.0)
    dist = np.minimum(dist, np.hypot(px - t * ex, py - t * ey))
  signed = np.where(inside, dist, -dist) + w
  out[box] = smoothstep(-soft, soft, signed)
  return out


def moon(width=1024, height=512):
  lon, lat, p = grid(width, height)
  n1, n2, n3 = fbm(p * 4.0, 5, seed=51) - 0.5, fbm(p * 16.0, 5, seed=52) - 0.5, fbm(p * 60.0, 3, seed=53) - 0.5
  # Overlapping maria merge into one another, as Imbrium and Procellarum do.
  clear = np.ones_like(lon)
  for dark, points in MARE_OUTLINES.values():
    clear *= 1.0 - dark * outline_patch(lon, lat, points, 1.8, 3.0 * n1 + 2.0 * n2 + 1.0 * n3)
  for lon0, lat0, rl, rt, dark in MARIA:
    clear *= 1.0 - dark * patch(lon, lat, lon0, lat0, rl * 1.1, rt * 1.1, warp=0.9 * n1 + 0.5 * n2, soft=0.45)
  maria = 1.0 - clear
  # The South Pole-Aitken basin: a faintly darker, older floor on the far side.
  spa = 0.25 * patch(lon, lat, 169, -53, 38, 30, warp=0.3 * n1, soft=0.5)
  highland = 0.62 + 0.18 * n1 + 0.14 * n2 + 0.08 * n3
  # Lava flows of different ages: the maria are not one flat tone.
  mare = 0.30 + 0.10 * n1 + 0.07 * n2 + 0.03 * n3
  g = mix(highland - 0.12 * spa, mare, maria)
  # Fewer craters on the young maria.
  young = lambda lo, la: 1.0 - 0.8 * float(maria[int((90 - la) / 180 * (height - 1)), int((lo + 180) / 360 * (width - 1))])
  # Crater sizes as counted on the Moon: the number larger than D falls
  # about as D^-2 (a differential power of 3) from a few to a few hundred km,
  # here 18 km (0.3 deg) to 300 km (5 deg) across.
  g += crater_field(lon, lat, 4000, 5, 0.3, 5.0, power=3.0, weight=young, aged=True) * (0.6 + 0.4 * (1 - maria))
  for lon0, lat0, r, length, seed, s in [(-11.2, -43.3, 1.4, 40, 1, 0.16), (-20.1, 9.6, 1.5, 18, 2, 0.12),
                                          (-38.0, 8.1, 0.9, 10, 3, 0.1), (-47.4, 23.7, 0.7, 6, 4, 0.18)]:
    g += rays(lon, lat, lon0, lat0, r, length, seed, s)
  g = np.clip(g, 0.05, 1.0)
  return np.stack([g * 1.0, g * 0.985, g * 0.96], axis=-1)


# ------------------------------------------------------------------ Mercury
def mercury(width=1024, height=512):
  """Grey-brown and cratered all over: the Caloris basin, the smooth northern
  plains, and the bright rays of Hokusai, Kuiper and Debussy."""
  lon, lat, p = grid(width, height)
  n1, n2, n3 = fbm(p * 4.0, 5, seed=71) - 0.5, fbm(p * 16.0, 5, seed=72) - 0.5, fbm(p * 60.0, 3, seed=73) - 0.5
  g = 0.36 + 0.08 * n1 + 0.07 * n2 + 0.05 * n3
  plains = np.maximum(patch(lon, lat, 170.2, 30.5, 18, 18, warp=0.4 * n1, soft=0.3),
                      smoothstep(55, 70, lat + 12.0 * n1))
  g = mix(g, 0.31 + 0.04 * n2, 0.6 * plains)
  few = lambda lo, la: 1.0 - 0.7 * float(plains[int((90 - la) / 180 * (height - 1)), int((lo + 180) / 360 * (width - 1))])
  g += 0.45 * crater_field(lon, lat, 3500, 9, 0.25, 6.0, power=2.4, weight=few)
  for lon0, lat0, r, length, seed, s in [(16.8, 57.8, 1.5, 35, 11, 0.14), (-31.5, -11.4, 0.9, 12, 12, 0.12),
                                          (-12.5, -33.9, 1.0, 15, 13, 0.12)]:
    g += rays(lon, lat, lon0, lat0, r, length, seed, s)
  g = np.clip(g, 0.05, 1.0)
  return np.stack([g * 1.0, g * 0.95, g * 0.89], axis=-1)


# ------------------------------------------------------------------ Mars
# Dark albedo regions: longitude (east), latitude, half extents, darkness.
MARS_DARK = [
    (69, 8, 8, 13, 1.0),      # Syrtis Major
    (-30, 46, 22, 12, 0.9),   # Mare Acidalium
    (-40, -25, 25, 10, 0.85),  # Mare Erythraeum
    (0, -3, 16, 4, 0.9),      # Sinus Meridiani
    (20, -8, 22, 5, 0.9),     # Sinus Sabaeus
    (105, -18, 20, 9, 0.85),  # Mare Tyrrhenum
    (145, -24, 20, 9, 0.85),  # Mare Cimmerium
    (-155, -30, 20, 8, 0.8),  # Mare Sirenum
    (-85, -27, 6, 4, 0.8),    # Solis Lacus
    (-50, -14, 10, 7, 0.75),  # Margaritifer, Aurorae Sinus
    (110, 47, 22, 10, 0.45),  # Utopia
    (60, -55, 25, 6, 0.5),    # Mare Australe side
    (-120, -55, 40, 6, 0.45),  # southern dark band
    (0, 70, 180, 5, 0.55),    # dark collar round the north cap
]
MARS_BRIGHT = [
    (70, -42, 18, 11, 1.0),   # Hellas
    (-43, -50, 9, 7, 0.8),    # Argyre
    (-110, 5, 30, 25, 0.5),   # Tharsis
    (20, 20, 25, 15, 0.4),    # Arabia Terra
    (145, 25, 20, 12, 0.35),  # Elysium
]


def mars(width=1024, height=512):
  lon, lat, p = grid(width, height)
  n1, n2, n3 = fbm(p * 3.5, 5, seed=61) - 0.5, fbm(p * 14.0, 5, seed=62) - 0.5, fbm(p * 50.0, 3, seed=63) - 0.5
  dark = np.zeros_like(lon)
  for r in MARS_DARK:
    dark = np.maximum(dark, r[4] * patch(lon, lat, *r[:4], warp=0.7 * n1 + 0.5 * n2, soft=0.35))
  bright = np.zeros_like(lon)
  for r in MARS_BRIGHT:
    bright = np.maximum(bright, r[4] * patch(lon, lat, *r[:4], warp=0.5 * n1, soft=0.5))
  ochre = np.array([0.76, 0.47, 0.27]) * (1.0 + 0.25 * n1 + 0.15 * n2)[..., None]
  dusty = np.array([0.86, 0.62, 0.40])
  basalt = np.array([0.36, 0.25, 0.18]) * (1.0 + 0.3 * n2)[..., None]
  c = mix(ochre, dusty, 0.6 * bright)
  c = mix(c, basalt, 0.9 * dark)
  # Valles Marineris: a dark canyon along 8 deg south from 90 to 40 west.
  canyon = smoothstep(1.2, 0.3, np.abs(lat + 8 + 2.0 * np.sin(np.radians(lon) * 6.0) + 1.5 * n2) / 1.3)
  canyon *= smoothstep(-92, -88, lon) * smoothstep(-38, -44, lon)
  c = mix(c, basalt * 0.9, 0.7 * canyon)
  # The Tharsis volcanoes and Olympus Mons: bright cones with dark summit calderas.
  for lon0, lat0, r in [(-134, 18.6, 5.0), (-112.6, -0.9, 2.5), (-104.5, 1.8, 2.2),
                        (-101, 9, 2.2), (-120.5, -8.3, 2.5)]:
    d = angular(lon, lat, lon0, lat0) / r
    c = mix(c, dusty * 1.05, 0.5 * smoothstep(1.0, 0.3, d))
    c = mix(c, basalt, 0.5 * smoothstep(0.25, 0.1, d))
  # Craters, many more in the old southern highlands than in the northern plains.
  south = lambda lo, la: 0.25 + 0.75 * float(smoothstep(20, -10, la))
  c *= (1.0 + 0.8 * crater_field(lon, lat, 900, 7, 0.3, 4.0, power=2.6, weight=south))[..., None]
  c *= (0.92 + 0.16 * n3)[..., None]
  # Polar caps: the northern cap is larger; the southern sits off the pole;
  # dark spiral troughs cross them.
  north = smoothstep(80.5, 82.5, lat + 1.8 * n1 * 4)
  south_cap = smoothstep(5.5, 3.5, angular(lon, lat, -40, -87) + 3.0 * n1)
  troughs = 1.0 - 0.25 * smoothstep(0.1, 0.3, np.sin(np.radians(lon) * 1.0 + np.radians(90 - lat) * 40.0) + n2)
  ice = np.array([0.95, 0.94, 0.92])
  c = mix(c, ice * troughs[..., None], np.clip(north + south_cap, 0.0, 1.0))
  return np.clip(c, 0.0, 1.0)


# ------------------------------------------------------------------ Io
# Named volcanic centres: east longitude, latitude, radius of the plume deposit
# (degrees; 0 for none).
IO_VOLCANOES = [
    (104.7, -18.7, 9.0),   # Pele, its red ring
    (51.0, 13.0, 0.0),     # Loki Patera
    (-153.0, -1.5, 3.5),   # Prometheus
    (-124.0, 63.0, 4.0),   # Tvashtar
    (34.7, -8.6, 3.0),     # Ra Patera
    (-55.0, -45.0, 3.0),   # Masubi
    (150.0, -27.0, 3.0),   # Marduk
    (-114.0, 24.0, 3.0),   # Amirani
    (-160.0, -20.0, 3.0),  # Culann
]


def io(width=1024, height=512):
  """Sulphur plains in yellows and oranges, white sulphur-dioxide frost,
  reddish-brown poles and the dark paterae of the volcanoes, some with the
  rings their plumes lay down."""
  lon, lat, p = grid(width, height)
  n1, n2, n3 = fbm(p * 3.0, 5, seed=141) - 0.5, fbm(p * 12.0, 5, seed=142) - 0.5, fbm(p * 40.0, 3, seed=143) - 0.5
  sulphur = np.array([0.88, 0.80, 0.42])
  orange = np.array([0.82, 0.56, 0.28])
  frost = np.array([0.93, 0.91, 0.82])
  c = mix(sulphur, orange, smoothstep(-0.05, 0.2, n1 + 0.4 * n2))
  c = mix(c, frost, 0.8 * smoothstep(0.08, 0.25, n2 - 0.3 * n1) * smoothstep(45, 20, np.abs(lat)))
  c = mix(c, np.array([0.62, 0.50, 0.36]), 0.8 * smoothstep(50, 78, np.abs(lat) + 10.0 * n1))
  rng = np.random.default_rng(144)
  spots = [(l, t, r) for l, t, r in IO_VOLCANOES]
  spots += [(x, y, 0.0) for x, y in zip(rng.random(70) * 360 - 180, np.degrees(np.arcsin(rng.random(70) * 2 - 1)))]
  for k, (lon0, lat0, plume) in enumerate(spots):
    d = angular(lon, lat, lon0, lat0)
    if plume > 0:
      ring = np.exp(-((d - plume) / (0.3 * plume)) ** 2)
      c = mix(c, np.array([0.72, 0.30, 0.18]) if k == 0 else frost, 0.6 * ring)
    size = 0.8 + 1.8 * ((k * 0.618) % 1.0) if k >= len(IO_VOLCANOES) else 2.0
    c = mix(c, np.array([0.16, 0.12, 0.10]), 0.85 * smoothstep(size, size * 0.5, d + 0.6 * size * n3))
    c = mix(c, orange * 0.8, 0.4 * smoothstep(size * 2.2, size, d))
  c *= (0.93 + 0.14 * n3)[..., None]
  return np.clip(c, 0.0, 1.0)


# ------------------------------------------------------------------ banded giants
def bands(lat, table, width):
  """Colour of each latitude from (lat_from, lat_to, rgb) bands, blended over
  `width` degrees at their edges."""
  out = np.zeros(lat.shape + (3,))
  total = np.zeros(lat.shape)
  for lo, hi, rgb in table:
    w = smoothstep(lo - width, lo + width, lat) * smoothstep(hi + width, hi - width, lat)
    out += w[..., None] * np.array(rgb)
    total += w
  return out / np.maximum(total, 1e-6)[..., None]


def banded(lon, lat, p, table, seed, turbulence, width, streak=2.5, grain=0.3):
  """A giant's bands, their edges rippled by turbulence that stretches along
  the zonal winds."""
  q = p * np.array([1.0, 1.0, 3.0])[:, None, None]
  warp = np.stack([fbm(q * 3.0, 4, seed=seed + k) - 0.5 for k in range(3)])
  wobble = (fbm(q * streak + 2.0 * warp, 5, seed=seed + 10) - 0.5) * turbulence
  c = bands(lat + wobble, table, width)
  fine = fbm(q * 12.0 + 3.0 * warp, 4, seed=seed + 20) - 0.5
  return c * (1.0 + grain * fine)[..., None]


def oval(lon, lat, lon0, lat0, rlon, rlat, core, rim, c):
  """A storm: its core colour inside a paler collar."""
  d = np.hypot(((lon - lon0 + 180) % 360 - 180) / rlon, (lat - lat0) / rlat)
  c = mix(c, np.array(rim), smoothstep(1.3, 1.0, d) * 0.6)
  return mix(c, np.array(core), smoothstep(1.0, 0.6, d))


JUPITER_BANDS = [
    (60, 90, [0.58, 0.56, 0.52]),  # north polar region
    (43, 60, [0.70, 0.64, 0.56]),
    (36, 43, [0.62, 0.52, 0.42]),  # north north temperate belt
    (31, 36, [0.86, 0.80, 0.70]),
    (24, 31, [0.70, 0.59, 0.48]),  # north temperate belt
    (18, 24, [0.93, 0.89, 0.80]),  # north tropical zone
    (7, 18, [0.64, 0.49, 0.37]),   # north equatorial belt
    (-7, 7, [0.92, 0.85, 0.70]),   # equatorial zone
    (-20, -7, [0.67, 0.52, 0.40]),  # south equatorial belt
    (-27, -20, [0.94, 0.90, 0.81]),  # south tropical zone
    (-33, -27, [0.70, 0.60, 0.49]),  # south temperate belt
    (-39, -33, [0.87, 0.82, 0.72]),
    (-45, -39, [0.64, 0.55, 0.45]),  # south south temperate belt
    (-60, -45, [0.72, 0.66, 0.57]),
    (-90, -60, [0.57, 0.55, 0.51]),  # south polar region
]


def jupiter(width=1024, height=512):
  lon, lat, p = grid(width, height)
  c = banded(lon, lat, p, JUPITER_BANDS, 70, 7.0, 2.2, streak=4.0, grain=0.12)
  # Festoons: dark blue-grey plumes trailing from the north equatorial belt.
  fest = smoothstep(0.62, 0.75, fbm(p * np.array([6.0, 6.0, 20.0])[:, None, None], 4, seed=80))
  c = mix(c, np.array([0.45, 0.45, 0.50]), fest * smoothstep(9, 6, lat) * smoothstep(2, 5, lat) * 0.6)
  # The Great Red Spot in the south tropical zone, at 22 S, brick red, about
  # 16 400 by 10 600 km (HST 2017; it was 23 000 km long in 1979): 14 by 9
  # degrees at its latitude. Oval BA below it.
  c = oval(lon, lat, 60, -22, 7.1, 4.5, [0.74, 0.36, 0.22], [0.95, 0.90, 0.82], c)
  c = oval(lon, lat, 150, -33, 3.5, 2.5, [0.88, 0.78, 0.70], [0.80, 0.72, 0.62], c)
  # A few white ovals in the southern temperate latitudes.
  for k, lo in enumerate([-150, -100, -30, 110]):
    c = oval(lon, lat, lo, -41, 3.0, 2.0, [0.95, 0.93, 0.88], [0.70, 0.62, 0.52], c)
  return np.clip(c, 0.0, 1.0)


SATURN_BANDS = [
    (74, 90, [0.62, 0.64, 0.64]),  # inside the polar hexagon
    (62, 74, [0.80, 0.74, 0.56]),
    (45, 62, [0.88, 0.79, 0.55]),
    (35, 45, [0.84, 0.72, 0.46]),
    (20, 35, [0.91, 0.81, 0.55]),
    (10, 20, [0.83, 0.70, 0.44]),  # north equatorial belt
    (-10, 10, [0.96, 0.88, 0.62]),  # equatorial zone
    (-20, -10, [0.84, 0.71, 0.45]),  # south equatorial belt
    (-35, -20, [0.91, 0.81, 0.55]),
    (-45, -35, [0.85, 0.73, 0.48]),
    (-62, -45, [0.89, 0.80, 0.56]),
    (-90, -62, [0.80, 0.73, 0.56]),
]


def saturn(width=512, height=256):
  lon, lat, p = grid(width, height)
  c = banded(lon, lat, p, SATURN_BANDS, 90, 1.5, 2.5, grain=0.12)
  # The hexagon round the north pole at about 78 deg: a six-sided dark line.
  edge = 77.5 + 1.2 * np.cos(np.radians(lon) * 6.0)
  c = mix(c, np.array([0.55, 0.55, 0.52]), smoothstep(1.2, 0.2, np.abs(lat - edge)) * 0.6)
  return np.clip(c, 0.0, 1.0)


def venus(width=512, height=256):
  """The top of the cloud deck: nearly featureless pale yellow, with the
  faint sideways Y of the four-day winds and brighter polar collars."""
  lon, lat, p = grid(width, height)
  table = [(-90, -55, [0.95, 0.92, 0.80]), (-55, -20, [0.90, 0.84, 0.66]), (-20, 20, [0.92, 0.86, 0.68]),
           (20, 55, [0.90, 0.84, 0.66]), (55, 90, [0.95, 0.92, 0.80])]
  c = banded(lon, lat, p, table, 130, 4.0, 8.0)
  y = np.abs(lat) - 25.0 * smoothstep(-90, 60, lon) * smoothstep(150, 60, lon)
  c = mix(c, c * np.array([0.88, 0.86, 0.80]), 0.5 * smoothstep(10.0, 2.0, np.abs(y - 8.0)))
  return np.clip(c, 0.0, 1.0)


def uranus(width=512, height=256):
  lon, lat, p = grid(width, height)
  table = [(-90, -40, [0.64, 0.84, 0.88]), (-40, -10, [0.66, 0.86, 0.90]), (-10, 10, [0.63, 0.83, 0.88]),
           (10, 40, [0.67, 0.87, 0.91]), (40, 60, [0.72, 0.90, 0.93]), (60, 90, [0.78, 0.93, 0.95])]
  return np.clip(banded(lon, lat, p, table, 100, 1.0, 5.0, grain=0.05), 0.0, 1.0)


def neptune(width=512, height=256):
  lon, lat, p = grid(width, height)
  table = [(-90, -60, [0.32, 0.45, 0.78]), (-60, -45, [0.22, 0.34, 0.72]), (-45, -20, [0.26, 0.40, 0.80]),
           (-20, 20, [0.30, 0.46, 0.85]), (20, 50, [0.28, 0.43, 0.82]), (50, 90, [0.32, 0.46, 0.80])]
  c = banded(lon, lat, p, table, 110, 2.0, 4.0, grain=0.15)
  # Bright methane cirrus streaks at middle latitudes.
  q = p * np.array([1.0, 1.0, 8.0])[:, None, None]
  streaks = smoothstep(0.62, 0.8, fbm(q * 3.0, 4, seed=111))
  belt = np.exp(-((np.abs(lat) - 33.0) / 8.0) ** 2) + 0.6 * np.exp(-((lat + 68.0) / 4.0) ** 2)
  c = mix(c, np.array([0.85, 0.90, 0.98]), streaks * belt * 0.8)
  # A dark spot with a bright companion cloud in the south.
  c = oval(lon, lat, 40, -22, 7.0, 4.0, [0.14, 0.20, 0.50], [0.24, 0.36, 0.76], c)
  c = mix(c, np.array([0.9, 0.93, 0.98]), smoothstep(1.0, 0.4, np.hypot((lon - 40) / 5.0, (lat + 28.5) / 1.2)) * 0.7)
  return np.clip(c, 0.0, 1.0)


# ------------------------------------------------------------------ Saturn's rings
SATURN_RADIUS_KM = 60268.0
RING_INNER, RING_OUTER = 1.24, 2.27  # the strip's span, Saturn radii (the ring mesh's)
# (from km, to km, normal optical depth, I/F): the ring regions outwards. I/F
# is the reflectivity of the lit face at small phase angles with the Sun and
# the eye about 26 degrees above the rings (sources: SOURCES.md).
RING_REGIONS = [
    (66900, 74658, 0.0, 0.0),       # D ring: too faint to show
    (74658, 84000, 0.08, 0.08),     # C ring
    (84000, 90600, 0.25, 0.13),     # C ring plateaus
    (90600, 91975, 0.12, 0.10),
    (91975, 99000, 1.2, 0.45),      # B ring, inner part
    (99000, 104500, 2.2, 0.55),
    (104500, 110000, 4.0, 0.57),    # the opaque core of the B ring
    (110000, 117507, 2.0, 0.55),
    (117507, 122053, 0.12, 0.10),   # Cassini division
    (122053, 126000, 0.55, 0.45),   # A ring
    (126000, 133400, 0.7, 0.42),
    (133400, 136775, 0.45, 0.35),
]
# Gaps: centre km, width km.
RING_GAPS = [(77870, 150), (87491, 270), (88700, 30), (90200, 20), (117680, 350), (119940, 240),
             (133589, 325), (136505, 42)]
# The elevation of the Sun and the eye above the rings at which the I/F above
# were measured (sin 26 degrees).
RING_MU_MEASURED = 0.44
# The optical depth of the strip's alpha 1.
RING_STRIP_TAU = 5.0
# Saturn's own I/F at the centre of its disc at small phase angles (its
# geometric albedo, 0.499 in V): the globe's map is drawn at this I/F, so the
# strip is scaled by the map's mean over the bands (0.80) over it.
SATURN_DISC_IF = 0.50
SATURN_MAP_MEAN = 0.80


def rings(width=1024, samples=8):
  """The strip's alpha is the square root of the normal optical depth tau over
  RING_STRIP_TAU; its colour the particles' reflectivity w: the I/F of an opaque stretch of
  ring with the light and the eye at one elevation. A layer of optical depth
  tau seen that way shows w (1 - e^(-2 tau / mu)), which gives w from the
  measured I/F; the renderer finds the I/F at every other elevation."""
  n = width * samples
  r = RING_INNER + (np.arange(n) + 0.5) / n * (RING_OUTER - RING_INNER)
  km = r * SATURN_RADIUS_KM
  tau = np.zeros(n)
  reflect = np.zeros(n)
  for lo, hi, t, i_f in RING_REGIONS:
    inside = (km >= lo) & (km < hi)
    tau[inside] = t
    reflect[inside] = i_f / (1.0 - np.exp(-2.0 * t / RING_MU_MEASURED)) if t > 0 else 0.0
  # Ringlets: fine radial structure of deterministic noise.
  rng = np.random.default_rng(120)
  ripple = np.convolve(rng.standard_normal(n + 64), np.ones(48) / 48.0, mode="same")[32:n + 32]
  ripple = ripple / max(np.abs(ripple).max(), 1e-9)
  tau *= np.clip(1.0 + 0.35 * ripple, 0.2, None)
  reflect *= 1.0 + 0.05 * ripple
  for centre, w in RING_GAPS:
    tau[np.abs(km - centre) < w / 2] = 0.0
  # Alpha is sqrt(tau / 5) (the renderer's kRingStripTau): 8 bits keep the
  # C ring's thin depths to a few percent and the B ring's opaque core.
  alpha = np.sqrt(np.clip(tau / RING_STRIP_TAU, 0.0, 1.0))
  # Colours of the particles, of unit brightness: the C ring and the Cassini
  # division greyer, the B ring the warmest.
  c_ring = np.array([0.92, 0.88, 0.82])
  b_ring = np.array([1.08, 1.00, 0.86])
  a_ring = np.array([1.03, 0.99, 0.92])
  tint = np.where((km < 91975)[:, None], c_ring, np.where((km < 120000)[:, None], b_ring, a_ring))
  tint = tint / (tint @ np.array([0.2126, 0.7152, 0.0722]))[:, None]
  scale = SATURN_MAP_MEAN / SATURN_DISC_IF
  rgb = np.clip(tint * (reflect * scale)[:, None], 0.0, 1.0)
  rgba = np.concatenate([rgb, alpha[:, None]], axis=1)
  rgba = rgba.reshape(width, samples, 4).mean(axis=1)
  return np.repeat(rgba[None], 4, axis=0)


MAKERS = {"mercury": mercury, "venus": venus, "moon": moon, "io": io, "mars": mars, "jupiter": jupiter, "saturn": saturn, "uranus": uranus,
          "neptune": neptune, "rings": rings}


def main(names):
  unknown = [n for n in names if n not in MAKERS]
  if unknown:
    sys.exit(f"make_planets.py: unknown map {', '.join(unknown)} (expected {', '.join(MAKERS)})")
  for name in names or MAKERS:
    save(os.path.join(HERE, name + ".png"), MAKERS[name]())


if __name__ == "__main__":
  main(sys.argv[1:])
