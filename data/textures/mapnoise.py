"""Shared pieces of the map generators in this folder: the pixel grid of an
equirectangular map, deterministic value noise on the unit sphere (no seam at
the date line, no pinching at the poles) and a few image helpers.

Everything here depends only on its arguments, so a generator run twice
writes the same bytes.
"""
import numpy as np
from PIL import Image


def grid(width, height):
  """Longitude and latitude (degrees) of the pixel centres, and the unit
  vectors they point to. Row 0 is the north edge, column 0 longitude -180."""
  lon = (np.arange(width) + 0.5) / width * 360.0 - 180.0
  lat = 90.0 - (np.arange(height) + 0.5) / height * 180.0
  lon, lat = np.meshgrid(lon, lat)
  lo, la = np.radians(lon), np.radians(lat)
  xyz = np.stack([np.cos(la) * np.cos(lo), np.cos(la) * np.sin(lo), np.sin(la)])
  return lon, lat, xyz


def _hash(ix, iy, iz, seed):
  # A 32-bit integer mix of the lattice point; wraps on purpose.
  h = (ix * 73856093) ^ (iy * 19349663) ^ (iz * 83492791) ^ (seed * 2654435761)
  h = h & 0xFFFFFFFF
  h ^= h >> 13
  h = (h * 1274126177) & 0xFFFFFFFF
  h ^= h >> 16
  return (h & 0xFFFFFF).astype(np.float64) / float(0x1000000)


def value_noise(p, seed=0):
  """Smooth noise in [0, 1) at the points p (3 x ...)."""
  f = np.floor(p)
  t = p - f
  t = t * t * (3.0 - 2.0 * t)
  i = f.astype(np.int64)
  out = 0.0
  for dx in (0, 1):
    wx = t[0] if dx else 1.0 - t[0]
    for dy in (0, 1):
      wy = t[1] if dy else 1.0 - t[1]
      for dz in (0, 1):
        wz = t[2] if dz else 1.0 - t[2]
        out = out + wx * wy * wz * _hash(i[0] + dx, i[1] + dy, i[2] + dz, seed)
  return out


def fbm(p, octaves=5, seed=0, gain=0.5, lacunarity=2.03):
  """Fractal sum of value noise, about 0..1 with mean 0.5."""
  total, amp, norm = 0.0, 0.5, 0.0
  q = p
  for k in range(octaves):
    total = total + amp * value_noise(q, seed + 101 * k)
    norm += amp
    amp *= gain
    q = q * lacunarity + 17.0
  return total / norm


def smoothstep(a, b, x):
  t = np.clip((x - a) / (b - a), 0.0, 1.0)
  return t * t * (3.0 - 2.0 * t)


def mix(a, b, t):
  """a to b by t; a weight map (rows x cols) blends colours (... x 3) too."""
  a, b, t = np.asarray(a), np.asarray(b), np.asarray(t, dtype=np.float64)
  if t.ndim >= 1 and t.shape[-1:] != (3,) and (a.shape[-1:] == (3,) or b.shape[-1:] == (3,)):
    t = t[..., None]
  return a * (1.0 - t) + b * t


def blur(img, radius):
  """Box blur applied three times (close to a Gaussian), wrapping around in
  longitude and clamped at the poles. `radius` in pixels."""
  out = img.astype(np.float64)
  r = int(radius)
  if r < 1:
    return out
  for _ in range(3):
    # Along longitude, wrapping.
    padded = np.concatenate([out[:, -r:], out, out[:, :r]], axis=1)
    c = np.cumsum(np.pad(padded, ((0, 0), (1, 0))), axis=1)
    out = (c[:, 2 * r + 1:] - c[:, :-2 * r - 1]) / (2 * r + 1)
    # Along latitude, edge rows repeated.
    padded = np.concatenate([np.repeat(out[:1], r, 0), out, np.repeat(out[-1:], r, 0)], axis=0)
    c = np.cumsum(np.pad(padded, ((1, 0), (0, 0))), axis=0)
    out = (c[2 * r + 1:] - c[:-2 * r - 1]) / (2 * r + 1)
  return out


def save(path, rgb):
  """Writes a float image (rows x cols [x 3], 0..1) as an 8-bit PNG."""
  data = np.clip(np.rint(np.asarray(rgb) * 255.0), 0, 255).astype(np.uint8)
  Image.fromarray(data).save(path, optimize=True)
