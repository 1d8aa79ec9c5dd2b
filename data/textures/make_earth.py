#!/usr/bin/python3
"""Writes the Earth's surface map (earth.png, 2048 x 1024) and its cloud
cover (earthcld.png, 1024 x 512), both equirectangular: longitude -180 at the
left edge, Greenwich in the middle, north up.

Land and water come from the GSHHG shorelines (Wessel & Smith, LGPL-3+),
rasterised by GMT's grdlandmask; lakes count as water. Everything else is
ours: the colours follow latitude and a handful of well-known climate regions
(the great deserts, the rain forests), varied by deterministic noise, with
shallow shelves along the coasts and ice on Antarctica, Greenland and the
Arctic. The clouds are noise arranged in the planet's cloud belts. Both
pictures are committed; the tools are needed only to make them again:

  apt-get install gmt gmt-gshhg-low python3-numpy python3-pil
  python3 data/textures/make_earth.py
"""
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from mapnoise import blur, fbm, grid, mix, save, smoothstep  # noqa: E402

WIDTH, HEIGHT = 2048, 1024
CLOUD_WIDTH, CLOUD_HEIGHT = 1024, 512
SUPERSAMPLE = 2  # land fraction per pixel from 2 x 2 samples: soft coasts

# Arid regions: centre longitude, latitude, half extents (degrees), strength.
DESERTS = [
    (-3, 22, 17, 8, 1.0),     # Sahara, west
    (22, 24, 14, 8, 1.0),     # Sahara, east (Libyan desert)
    (46, 23, 12, 8, 0.95),    # Arabian
    (62, 30, 13, 6, 0.7),     # Iranian plateau, Baluchistan
    (71, 27, 4, 3, 0.6),      # Thar
    (61, 41, 10, 5, 0.6),     # Karakum, Kyzylkum
    (83, 39, 8, 3, 0.8),      # Taklamakan
    (103, 43, 13, 5, 0.6),    # Gobi
    (132, -25, 15, 8, 0.85),  # Australian interior
    (20, -24, 7, 6, 0.55),    # Kalahari
    (15, -23, 2.5, 6, 0.95),  # Namib
    (46, 7, 6, 5, 0.5),       # Horn of Africa
    (-70, -22, 2.5, 7, 0.95),  # Atacama
    (-68, -45, 4, 6, 0.5),    # Patagonian steppe
    (-113, 32, 8, 5, 0.7),    # Sonoran, Mojave
    (-116, 40, 5, 3, 0.5),    # Great Basin
    (-105, 29, 4, 4, 0.55),   # Chihuahuan
    (-102, 40, 6, 9, 0.3),    # Great Plains
    (-65, -30, 4, 6, 0.35),   # Monte
    (-40, -8, 4, 4, 0.35),    # Caatinga
]
# Humid regions, the same way, with negative strength.
HUMID = [
    (-62, -4, 14, 8, -0.6),   # Amazon
    (20, 0, 11, 6, -0.6),     # Congo basin
    (115, 0, 25, 10, -0.5),   # South-east Asia, Indonesia
    (85, 22, 8, 6, -0.3),     # Bengal, the monsoon coast
    (-82, 37, 10, 10, -0.35),  # eastern North America
    (5, 50, 16, 8, -0.35),    # western Europe
    (112, 27, 10, 7, -0.4),   # southern China
    (-85, 12, 6, 7, -0.35),   # Central America
    (-5, 7, 10, 3, -0.35),    # Guinea coast
    (-48, -24, 6, 6, -0.3),   # Atlantic forest
    (150, -30, 4, 8, -0.3),   # Australian east coast
]


def land_fraction():
  """Share of land in each map pixel (lakes are water), from GSHHG."""
  w, h = WIDTH * SUPERSAMPLE, HEIGHT * SUPERSAMPLE
  with tempfile.TemporaryDirectory() as tmp:
    nc = os.path.join(tmp, "land.nc")
    try:
      # Features under 400 km2 (about one pixel) are left out: they would be
      # single dark or bright specks.
      subprocess.run(["gmt", "grdlandmask", "-R-180/180/-90/90", f"-I{360.0 / w}", "-r", "-Di", "-A400",
                      "-N0/1/0/1/0", f"-G{nc}"], check=True, cwd=tmp)
      raw = subprocess.run(["gmt", "grd2xyz", nc, "-ZTLc"], check=True, cwd=tmp,
                           stdout=subprocess.PIPE).stdout
    except FileNotFoundError:
      sys.exit("make_earth.py: the gmt program is missing (apt-get install gmt gmt-gshhg-low)")
    except subprocess.CalledProcessError as e:
      sys.exit(f"make_earth.py: {e.cmd[0]} {e.cmd[1]} failed (is gmt-gshhg-low installed?)")
  cells = np.frombuffer(raw, dtype=np.int8)
  if cells.size != w * h:
    sys.exit(f"make_earth.py: grd2xyz gave {cells.size} cells, expected {w * h}")
  fine = cells.reshape(h, w).astype(np.float64)
  return fine.reshape(HEIGHT, SUPERSAMPLE, WIDTH, SUPERSAMPLE).mean(axis=(1, 3))


def regions(lon, lat, table, warp):
  """Sum of the soft elliptic regions of `table` at each pixel; `warp` (about
  -0.5..0.5) frays their edges."""
  out = np.zeros_like(lon)
  for lon0, lat0, rlon, rlat, strength in table:
    dlon = (lon - lon0 + 180.0) % 360.0 - 180.0
    d = np.hypot(dlon / rlon, (lat - lat0) / rlat) + warp
    out += strength * smoothstep(1.25, 0.3, d)
  return out


def surface(frac):
  lon, lat, p = grid(WIDTH, HEIGHT)
  alat = np.abs(lat)
  land = frac > 0.5

  n_large = fbm(p * 3.0, 5, seed=1) - 0.5
  n_mid = fbm(p * 11.0, 5, seed=2) - 0.5
  n_fine = fbm(p * 40.0, 4, seed=3) - 0.5
  n_edge = fbm(p * 6.0, 4, seed=4) - 0.5

  # Oceans: deep blue, lighter over the shelves near the coasts (width varies),
  # a little greener in warm waters.
  near = blur(frac, 3)
  shelf = smoothstep(0.04, 0.3, near + 0.25 * n_mid) * (1.0 - frac)
  deep = np.array([0.03, 0.07, 0.17])
  deep_var = deep * (0.9 + 0.35 * n_large)[..., None]
  shelf_col = mix(np.array([0.05, 0.16, 0.28]), np.array([0.06, 0.22, 0.31]), smoothstep(35, 10, alat))
  ocean = mix(deep_var, shelf_col, 0.7 * shelf)

  # Land: aridity from latitude (dry subtropics), distance from the sea, the
  # known deserts and humid regions, and noise.
  interior = smoothstep(0.55, 0.95, blur(frac, 24))
  arid = 0.42 * np.exp(-((alat - 21.0) / 11.0) ** 2) + 0.15 * interior * smoothstep(60, 40, alat)
  fray = 0.8 * n_large + 1.1 * n_edge + 0.5 * n_mid
  arid += 1.2 * regions(lon, lat, DESERTS, fray) + regions(lon, lat, HUMID, fray)
  arid = np.clip(arid + 0.35 * n_mid + 0.15 * n_fine, 0.0, 1.0)

  tropical = np.array([0.07, 0.17, 0.06])
  temperate = np.array([0.14, 0.21, 0.09])
  boreal = np.array([0.08, 0.15, 0.09])
  tundra = np.array([0.38, 0.36, 0.29])
  savanna = np.array([0.40, 0.38, 0.22])
  steppe = np.array([0.55, 0.49, 0.32])
  sand = np.array([0.80, 0.71, 0.56])
  red_sand = np.array([0.70, 0.50, 0.35])

  veg = mix(tropical, temperate, smoothstep(18, 35, alat))
  veg = mix(veg, boreal, smoothstep(48, 58, alat))
  veg = mix(veg, tundra, smoothstep(62, 70, alat + 4.0 * n_mid))
  rock = np.array([0.56, 0.49, 0.41])
  desert = mix(sand, red_sand, smoothstep(0.0, 0.25, n_large + 0.15 * (lat < 0)))
  # Ergs of sand among darker rocky plateaus.
  desert = mix(desert, rock, 0.6 * smoothstep(0.0, 0.2, n_edge + 0.4 * n_mid))
  ground = mix(veg, savanna, smoothstep(0.2, 0.45, arid))
  ground = mix(ground, steppe, smoothstep(0.45, 0.65, arid))
  ground = mix(ground, desert, smoothstep(0.65, 0.85, arid) * smoothstep(55, 40, alat))
  # Tibet and the Himalaya: cold high plateau, snow on the heights.
  tibet = regions(lon, lat, [(88, 33, 13, 5, 1.0)], fray)
  ground = mix(ground, np.array([0.50, 0.45, 0.38]), 0.7 * np.clip(tibet, 0, 1))
  # Patches of farmland, scrub and bare ground among the forests.
  ground = mix(ground, np.array([0.34, 0.32, 0.21]), smoothstep(0.0, 0.3, n_mid + 0.5 * n_fine) * 0.35)
  ground *= (0.9 + 0.35 * n_fine + 0.2 * n_mid)[..., None]

  # Ice: the Antarctic and Greenland sheets (Greenland's rim stays bare), the
  # high Arctic islands, the sea ice of the Arctic Ocean and a fringe around Antarctica.
  greenland = ((lon > -74) & (lon < -11) & (lat > 59) & (lat < 84)).astype(np.float64)
  ice = np.zeros_like(lon)
  ice = np.maximum(ice, smoothstep(-58, -62, lat) * land)
  ice = np.maximum(ice, greenland * smoothstep(0.6, 0.8, blur(frac, 4) + 0.2 * n_mid) * land)
  ice = np.maximum(ice, smoothstep(74, 80, lat + 6.0 * n_mid) * land)
  sea_ice = smoothstep(79, 84, lat + 5.0 * n_mid) + 0.6 * smoothstep(-69, -73, lat + 4.0 * n_mid)
  ice_col = np.array([0.92, 0.94, 0.97]) * (0.95 + 0.1 * n_fine)[..., None]
  ground = mix(ground, ice_col, ice)
  pack = np.clip(sea_ice, 0.0, 1.0) * (0.75 + 0.25 * smoothstep(-0.2, 0.2, n_fine))
  ocean = mix(ocean, ice_col * 0.9, pack)

  return mix(ocean, ground, frac)


def clouds():
  """Cloud cover (0 clear, 1 overcast): streaks along the winds, thick over
  the equatorial rain belt and the storm tracks of the middle latitudes,
  thin over the subtropical highs."""
  _, lat, p = grid(CLOUD_WIDTH, CLOUD_HEIGHT)
  alat = np.abs(lat)
  # Squeezed along the axis: features stretch east-west like the winds; the
  # warp curls them, strongest in the storm tracks.
  q = p * np.array([1.0, 1.0, 2.4])[:, None, None]
  storms = 0.6 + 1.6 * np.exp(-((alat - 50.0) / 14.0) ** 2)
  warp = np.stack([fbm(q * 2.5, 4, seed=11 + k) - 0.5 for k in range(3)]) * storms
  n = fbm(q * 6.0 + 3.0 * warp, 6, seed=20)
  cover = (0.5 * np.exp(-((lat - 6.0) / 7.0) ** 2) + 0.6 * np.exp(-((alat - 55.0) / 12.0) ** 2)
           + 0.22 - 0.2 * np.exp(-((alat - 22.0) / 8.0) ** 2) + 0.15 * smoothstep(65, 85, alat))
  threshold = 0.64 - 0.32 * cover
  c = smoothstep(threshold - 0.06, threshold + 0.2, n)
  # Thin wisps and streaks between the decks.
  wisps = smoothstep(0.52, 0.78, fbm(q * 14.0 + 5.0 * warp, 4, seed=40))
  c = np.maximum(c, 0.45 * wisps * (0.4 + cover))
  # Broken texture inside the decks.
  c *= 0.78 + 0.22 * fbm(p * 30.0, 4, seed=30)
  return np.clip(c, 0.0, 1.0)


def main():
  frac = land_fraction()
  save(os.path.join(HERE, "earth.png"), surface(frac))
  save(os.path.join(HERE, "earthcld.png"), clouds())


if __name__ == "__main__":
  main()
