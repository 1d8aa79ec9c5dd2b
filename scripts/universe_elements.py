#!/usr/bin/env python3
"""Builds the universe scene files (data/universe/*.json) from published values.

The tables below hold the published figures (sources in data/universe/SOURCES.md).
This script turns them into the values the scene stores:

* meanAnomaly2000 is the mean anomaly at simulation millisecond 0
  (0001-01-01 00:00, JD 1721425.5), so each mean anomaly at its epoch is run
  back with the same millisecond wrap the program uses.
* Orbits are authored relative to the parent's folded frame: at start-up each
  body adds its parent's axial tilt to its inclination and its parent's node
  to its own node, and then its own inclination to its axial tilt. The script
  works out the target (universe-frame) values first and subtracts the
  parent's folded values.
* The universe frame is the J2000 ecliptic: x towards the equinox, y towards
  the ecliptic north pole, z towards ecliptic longitude 90 degrees.

Everything in those files comes from here, including the surface additions
(maps, atmospheres, clouds, rings: SURFACE_EXTRAS), the templates and the galaxy
layers; edit this script and rerun it rather than editing the JSON.

Usage:  scripts/universe_elements.py            writes data/universe/
        scripts/universe_elements.py --check    only prints the derived values
        scripts/universe_elements.py --compare  writes nothing; lists the files that
                                                differ from what it would write
                                                (exit status 1 if any)
        scripts/universe_elements.py --long-range  every planet from JPL's 3000 BC -
                                                3000 AD table (for dates far from
                                                today; the files then differ from
                                                the checked-in ones)
"""
import json
import urllib.parse
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "data", "universe")

JD_SIM0 = 1721425.5     # 0001-01-01 00:00, proleptic Gregorian
JD_J2000 = 2451545.0
JD_EPOCH = 2461041.5    # 2026-01-01 00:00: moons without rates (other than the Moon) are evaluated here
OBLIQUITY = 23.4392911  # J2000
AU = 1.495978707e11
MEARTH = 5.9722e24
MJUP = 1.89813e27
RSUN = 6.957e8
MS_PER_DAY = 86400000


# ------------------------------------------------------------------ time
def sim_ms(jd):
  return round((jd - JD_SIM0) * MS_PER_DAY)


def mean_anomaly_at_sim0(m_deg, jd, period_days):
  """Mean anomaly (deg) at simulation ms 0 that gives m_deg at `jd` with the
  program's formula M(t) = M0 + w * (t mod Pms)."""
  if period_days == 0:
    return m_deg % 360.0
  # The program's own arithmetic: the truncated period in whole milliseconds.
  p_ms = int(period_days * 24.0 * 3600.0 * 1000.0)
  w = 360.0 / (period_days * MS_PER_DAY)
  return (m_deg - w * (sim_ms(jd) % p_ms)) % 360.0


# ------------------------------------------------------------------ vectors
def vec(a, b, c):
  return [a, b, c]


def dot(a, b):
  return sum(x * y for x, y in zip(a, b))


def cross(a, b):
  return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def scale(a, s):
  return [x * s for x in a]


def add(*vs):
  return [sum(c) for c in zip(*vs)]


def norm(a):
  n = math.sqrt(dot(a, a))
  return [x / n for x in a]


def angle(a, b):
  return math.degrees(math.acos(max(-1.0, min(1.0, dot(norm(a), norm(b))))))


def d2r(x):
  return math.radians(x)


def radec(ra, dec):
  """Unit vector of equatorial coordinates (ICRF)."""
  ra, dec = d2r(ra), d2r(dec)
  return [math.cos(dec) * math.cos(ra), math.cos(dec) * math.sin(ra), math.sin(dec)]


def equ_to_universe(v):
  """ICRF equatorial vector -> universe frame (ecliptic X, Z, Y)."""
  e = d2r(OBLIQUITY)
  x = v[0]
  y = v[1] * math.cos(e) + v[2] * math.sin(e)
  z = -v[1] * math.sin(e) + v[2] * math.cos(e)
  return [x, z, y]


def plane_axes(inc, node):
  """Node direction and in-plane 90-degree direction of the program's orbit formula."""
  i, o = d2r(inc), d2r(node)
  n = [math.cos(o), 0.0, math.sin(o)]
  m = [-math.sin(o) * math.cos(i), math.sin(i), math.cos(o) * math.cos(i)]
  return n, m


def pole(inc, node):
  """Up direction of a plane in the program's formula (also a surface's rotation axis)."""
  i, o = d2r(inc), d2r(node)
  return [math.sin(i) * math.sin(o), math.cos(i), -math.sin(i) * math.cos(o)]


def elements_from_axes(p_hat, q_hat):
  """(inclination, node, argument of periapsis) in the program's formula for an
  orbit whose periapsis is p_hat and whose motion at periapsis is q_hat."""
  k = norm(cross(p_hat, q_hat))
  inc = math.degrees(math.acos(max(-1.0, min(1.0, -k[1]))))
  if abs(k[1]) > 1 - 1e-12:
    node = 0.0
  else:
    node = math.degrees(math.atan2(-k[0], k[2])) % 360.0
  n, m = plane_axes(inc, node)
  argp = math.degrees(math.atan2(dot(p_hat, m), dot(p_hat, n))) % 360.0
  return inc, node, argp


def true_to_mean(nu_deg, e):
  nu = d2r(nu_deg)
  ecc = 2 * math.atan2(math.sqrt(1 - e) * math.sin(nu / 2), math.sqrt(1 + e) * math.cos(nu / 2))
  return math.degrees(ecc - e * math.sin(ecc)) % 360.0


def mean_to_true(m_deg, e):
  m = d2r(m_deg)
  ecc = m
  for _ in range(30):
    ecc -= (ecc - e * math.sin(ecc) - m) / (1 - e * math.cos(ecc))
  return math.degrees(math.atan2(math.sqrt(1 - e * e) * math.sin(ecc), math.cos(ecc) - e)) % 360.0


# ------------------------------------------------------------------ folding
class Frame:
  """Folded (universe-frame) tilt and node of a body, in degrees."""

  def __init__(self, tilt=0.0, node=0.0):
    self.tilt, self.node = tilt, node


def author(parent, inc, node, tilt):
  """Scene values that fold into the target inclination/node/tilt below `parent`.
  Returns (fields, folded frame)."""
  fields = {
      "inclination": round(inc - parent.tilt, 6),
      "longAscendingNode": round((node - parent.node + 180.0) % 360.0 - 180.0, 6),
      "axialTilt": round(tilt - inc, 6),
  }
  return fields, Frame(tilt, node)


# ------------------------------------------------------------------ colours
def star_color(t):
  """Approximate black-body colour for a photosphere temperature (0..1 rgb)."""
  tp = t * 0.10352
  if tp < 650:
    r = 255
  elif tp < 1000:
    r = 255 - 70 * (tp - 650) / 350
  elif tp < 5000:
    r = 185 - 40 * (tp - 1000) / 4000
  else:
    r = 144
  if 500 < tp < 650:
    g = 250 - 15 * (650 - tp) / 150
  elif 400 < tp <= 500:
    g = 235 - 35 * (500 - tp) / 100
  elif 200 < tp <= 400:
    g = 200
  elif tp <= 200:
    g = 80 + 120 * tp / 200
  elif tp < 1000:
    g = 250 - 50 * (tp - 650) / 350
  else:
    g = 200 - 35 * (tp - 1000) / 4000
  if tp > 650:
    b = 255
  elif tp > 525:
    b = 255 - 35 * (650 - tp) / 125
  elif tp > 400:
    b = 220 - 75 * (525 - tp) / 125
  elif tp > 200:
    b = 145 - 35 * (400 - tp) / 200
  else:
    b = 110 * tp / 200
  return [round(r / 255, 3), round(g / 255, 3), round(b / 255, 3)]


# ------------------------------------------------------------------ nodes
def label(text):
  return {"name": "Label", "components": [{"type": "TextLabel", "text": text}]}


_surfaces_used = set()  # SURFACE_EXTRAS entries that found their body


def surface(name, color, star=False, extra=None):
  """A body's copy of the Surface template: its colour, then its SURFACE_EXTRAS
  entry (or `extra`, the look derived for bodies without one)."""
  comps = [{"type": "MeshRenderer", "color": color}]
  if star:
    comps[0]["shader"] = "unlit"
  node = {"name": "Surface", "components": comps}
  if name in SURFACE_EXTRAS:
    _surfaces_used.add(name)
    extra = SURFACE_EXTRAS[name]
  extra = extra or {}
  node["components"] += extra.get("components", [])
  if extra.get("children"):
    node["children"] = list(extra["children"])
  return node


def space_object(kind, values):
  c = {"type": "SpaceObject", "objectType": kind}
  c.update(values)
  return c


def wiki(title):
  return "https://en.wikipedia.org/wiki/" + title


# Chinese Wikipedia articles of the bodies, by the title of the English one
# (its part before any "#"). The interface is Chinese, so the encyclopedia
# button opens these (as "infoUrlZh") and the English page only for bodies
# missing here. Only articles known to exist are listed; the zh-cn path shows
# them in simplified characters, and the titles are percent-encoded so that
# the links are plain ASCII.
ZH_WIKI = {
    "Solar_System": "太阳系", "Sun": "太阳", "Mercury_(planet)": "水星", "Venus": "金星", "Earth": "地球",
    "Moon": "月球", "Mars": "火星", "Jupiter": "木星", "Saturn": "土星", "Uranus": "天王星", "Neptune": "海王星",
    "Pluto": "冥王星", "Ceres_(dwarf_planet)": "谷神星", "Eris_(dwarf_planet)": "阋神星", "Haumea": "妊神星",
    "Makemake": "鸟神星",
    "Phobos_(moon)": "火卫一", "Deimos_(moon)": "火卫二",
    "Io_(moon)": "木卫一", "Europa_(moon)": "木卫二", "Ganymede_(moon)": "木卫三", "Callisto_(moon)": "木卫四",
    "Mimas_(moon)": "土卫一", "Enceladus": "土卫二", "Tethys_(moon)": "土卫三", "Dione_(moon)": "土卫四",
    "Rhea_(moon)": "土卫五", "Titan_(moon)": "土卫六", "Iapetus_(moon)": "土卫八",
    "Ariel_(moon)": "天卫一", "Umbriel": "天卫二", "Titania_(moon)": "天卫三", "Oberon_(moon)": "天卫四",
    "Miranda_(moon)": "天卫五", "Triton_(moon)": "海卫一", "Charon_(moon)": "冥卫一",
    "Alpha_Centauri": "南门二", "Proxima_Centauri": "比邻星", "Proxima_Centauri_b": "比邻星b",
    "Sirius": "天狼星", "Tau_Ceti": "天仓五", "Epsilon_Eridani": "天苑四", "Pollux_(star)": "北河三",
    "Fomalhaut": "北落师门", "TRAPPIST-1": "TRAPPIST-1", "Kapteyn%27s_Star": "卡普坦星",
    "55_Cancri": "巨蟹座55", "Upsilon_Andromedae": "仙女座υ", "47_Ursae_Majoris": "大熊座47",
    "61_Virginis": "室女座61", "82_Eridani": "波江座82",
}
_zh_used = set()


def add_zh_links(value):
  """Puts "infoUrlZh" beside every English encyclopedia link that has a Chinese article."""
  if isinstance(value, list):
    return [add_zh_links(v) for v in value]
  if not isinstance(value, dict):
    return value
  out = {}
  for k, v in value.items():
    out[k] = add_zh_links(v)
    if k == "infoUrl" and isinstance(v, str) and v.startswith("https://en.wikipedia.org/wiki/"):
      title = v[len("https://en.wikipedia.org/wiki/"):].split("#")[0]
      if title in ZH_WIKI:
        _zh_used.add(title)
        out["infoUrlZh"] = "https://zh.wikipedia.org/zh-cn/" + urllib.parse.quote(ZH_WIKI[title], safe="-_()")
  return out


# ------------------------------------------------------------------ Solar System
# JPL "Keplerian Elements for Approximate Positions of the Major Planets"
# (E. M. Standish), mean ecliptic and equinox of J2000: a (AU), e, I, L, varpi,
# Omega (degrees) at J2000 and their rates per Julian century.
# Table 1 is fitted to 1800-2050.
PLANET_ELEMENTS = {
    "Mercury": ((0.38709927, 0.20563593, 7.00497902, 252.25032350, 77.45779628, 48.33076593),
                (0.00000037, 0.00001906, -0.00594749, 149472.67411175, 0.16047689, -0.12534081)),
    "Venus": ((0.72333566, 0.00677672, 3.39467605, 181.97909950, 131.60246718, 76.67984255),
              (0.00000390, -0.00004107, -0.00078890, 58517.81538729, 0.00268329, -0.27769418)),
    "Earth": ((1.00000261, 0.01671123, -0.00001531, 100.46457166, 102.93768193, 0.0),
              (0.00000562, -0.00004392, -0.01294668, 35999.37244981, 0.32327364, 0.0)),
    "Mars": ((1.52371034, 0.09339410, 1.84969142, -4.55343205, -23.94362959, 49.55953891),
             (0.00001847, 0.00007882, -0.00813131, 19140.30268499, 0.44441088, -0.29257343)),
    "Jupiter": ((5.20288700, 0.04838624, 1.30439695, 34.39644051, 14.72847983, 100.47390909),
                (-0.00011607, -0.00013253, -0.00183714, 3034.74612775, 0.21252668, 0.20469106)),
    "Saturn": ((9.53667594, 0.05386179, 2.48599187, 49.95424423, 92.59887831, 113.66242448),
               (-0.00125060, -0.00050991, 0.00193609, 1222.49362201, -0.41897216, -0.28867794)),
    "Uranus": ((19.18916464, 0.04725744, 0.77263783, 313.23810451, 170.95427630, 74.01692503),
               (-0.00196176, -0.00004397, -0.00242939, 428.48202785, 0.40805281, 0.04240589)),
    "Neptune": ((30.06992276, 0.00859048, 1.77004347, -55.12002969, 44.96476227, 131.78422574),
                (0.00026291, 0.00005105, 0.00035372, 218.45945325, -0.32241464, -0.00508664)),
    "Pluto": ((39.48211675, 0.24882730, 17.14001206, 238.92903833, 224.06891629, 110.30393684),
              (-0.00031596, 0.00005170, 0.00004818, 145.20780515, -0.04062942, -0.01183482)),
}
# Table 2a, fitted to 3000 BC - 3000 AD, and Table 2b: the terms b T^2 + c cos(f T)
# + s sin(f T) (b deg/cy^2, c and s deg, f deg/cy) that its mean anomalies of
# Jupiter to Pluto need.
PLANET_ELEMENTS_LONG = {
    "Mercury": ((0.38709843, 0.20563661, 7.00559432, 252.25166724, 77.45771895, 48.33961819),
                (0.00000000, 0.00002123, -0.00590158, 149472.67486623, 0.15940013, -0.12214182)),
    "Venus": ((0.72332102, 0.00676399, 3.39777545, 181.97970850, 131.76755713, 76.67261496),
              (-0.00000026, -0.00005107, 0.00043494, 58517.81560260, 0.05679648, -0.27274174)),
    "Earth": ((1.00000018, 0.01673163, -0.00054346, 100.46691572, 102.93005885, -5.11260389),
              (-0.00000003, -0.00003661, -0.01337178, 35999.37306329, 0.31795260, -0.24123856)),
    "Mars": ((1.52371243, 0.09336511, 1.85181869, -4.56813164, -23.91744784, 49.71320984),
             (0.00000097, 0.00009149, -0.00724757, 19140.29934243, 0.45223625, -0.26852431)),
    "Jupiter": ((5.20248019, 0.04853590, 1.29861416, 34.33479152, 14.27495244, 100.29282654),
                (-0.00002864, 0.00018026, -0.00322699, 3034.90371757, 0.18199196, 0.13024619)),
    "Saturn": ((9.54149883, 0.05550825, 2.49424102, 50.07571329, 92.86136063, 113.63998702),
               (-0.00003065, -0.00032044, 0.00451969, 1222.11494724, 0.54179478, -0.25015002)),
    "Uranus": ((19.18797948, 0.04685740, 0.77298127, 314.20276625, 172.43404441, 73.96250215),
               (-0.00020455, -0.00001550, -0.00180155, 428.49512595, 0.09266985, 0.05739699)),
    "Neptune": ((30.06952752, 0.00895439, 1.77005520, 304.22289287, 46.68158724, 131.78635853),
                (0.00006447, 0.00000818, 0.00022400, 218.46515314, 0.01009938, -0.00606302)),
    "Pluto": ((39.48686035, 0.24885238, 17.14104260, 238.96535011, 224.09702598, 110.30167986),
              (0.00449751, 0.00006016, 0.00000501, 145.18042903, -0.00968827, -0.00809981)),
}
PLANET_EXTRA_TERMS_LONG = {
    "Jupiter": (-0.00012452, 0.06064060, -0.35635438, 38.35125000),
    "Saturn": (0.00025899, -0.13434469, 0.87320147, 38.35125000),
    "Uranus": (0.00058331, -0.97731848, 0.17689245, 7.67025000),
    "Neptune": (-0.00041348, 0.68346318, -0.10162547, 7.67025000),
    "Pluto": (-0.01262724, 0.0, 0.0, 0.0),
}
# Which table each planet takes: the one nearer the JPL Horizons ephemeris over
# 1900-2100 (SOURCES.md). For Jupiter and Saturn the long-range table wins: its
# periodic term is their great inequality, which a straight line over 1800-2050
# leaves out (0.13 and 0.23 degrees against 0.08 and 0.16 at the dates checked).
# --long-range takes Table 2 for every planet (years far from today).
# The planets' Kepler elements serve only outside the years the program's
# planetary series covers (1000-3000), so they come from the long-range table.
LONG_RANGE_PLANETS = {"Mercury", "Venus", "Earth", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune"}
# Bodies the program places by its planetary and lunar series (ERFA) in the
# years 1000-3000: the value names the series.
SERIES_BODIES = {"Mercury", "Venus", "Earth", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Moon"}

# JPL SBDB osculating elements at JD 2461200.5: a (AU), e, i, Omega, omega, M, n (deg/day).
DWARF_ELEMENTS = {
    "Ceres": (2.765552595, 0.079692295, 10.5880278, 80.24862682, 73.29421453, 274.41934638, 0.2143044506),
    "Haumea": (43.060290237, 0.194443015, 28.20847393, 121.78605613, 240.69054725, 223.21041188, 0.0034880977),
    "Makemake": (45.570933173, 0.158888995, 29.02785604, 79.29483382, 297.09227334, 169.9379962, 0.0032038501),
    "Eris": (67.933946879, 0.438238535, 43.92582795, 36.00477044, 150.79492358, 211.77443428, 0.0017602478),
}
JD_SBDB = 2461200.5

# Physical data: mass kg, equatorial radius m, sidereal rotation d (positive; retrograde
# spin is carried by an obliquity above 90), obliquity to the orbit deg, geometric albedo,
# mean temperature K, surface pressure atm (-1: deep atmosphere), pole RA/Dec of the
# angular-momentum pole (None: unknown), rings, colour, NASA page.
PLANETS = [
    ("Mercury", 3.3011e23, 2.4405e6, 58.6462, 0.034, 0.142, 440, 0.0, (281.0103, 61.4155), False,
     [0.40, 0.38, 0.36], "Mercury_(planet)", "https://science.nasa.gov/mercury/"),
    ("Venus", 4.8673e24, 6.0518e6, 243.025, 177.36, 0.689, 737, 90.8, (92.76, -67.16), False,
     [0.90, 0.84, 0.68], "Venus", "https://science.nasa.gov/venus/"),
    ("Earth", 5.9722e24, 6.378137e6, 0.99726968, 23.44, 0.434, 288, 1.0, (0.0, 90.0), False,
     [0.32, 0.45, 0.70], "Earth", "https://science.nasa.gov/earth/"),
    ("Mars", 6.4169e23, 3.3962e6, 1.02595676, 25.19, 0.170, 208, 0.0063, (317.269, 54.433), False,
     [0.76, 0.42, 0.26], "Mars", "https://science.nasa.gov/mars/"),
    ("Ceres", 9.3835e20, 4.821e5, 0.37809, 4.0, 0.090, 168, 0.0, (291.42, 66.76), False,
     [0.45, 0.44, 0.42], "Ceres_(dwarf_planet)", "https://science.nasa.gov/dwarf-planets/ceres/"),
    ("Jupiter", 1.89813e27, 7.1492e7, 0.41354, 3.13, 0.538, 165, -1.0, (268.057, 64.495), True,
     [0.80, 0.70, 0.56], "Jupiter", "https://science.nasa.gov/jupiter/"),
    ("Saturn", 5.6832e26, 6.0268e7, 0.44401, 26.73, 0.499, 134, -1.0, (40.589, 83.537), True,
     [0.86, 0.78, 0.58], "Saturn", "https://science.nasa.gov/saturn/"),
    ("Uranus", 8.6811e25, 2.5559e7, 0.71833, 97.77, 0.488, 76, -1.0, (77.311, 15.175), True,
     [0.62, 0.82, 0.86], "Uranus", "https://science.nasa.gov/uranus/"),
    ("Neptune", 1.02409e26, 2.4764e7, 0.67125, 28.32, 0.442, 72, -1.0, (299.36, 43.46), True,
     [0.36, 0.52, 0.86], "Neptune", "https://science.nasa.gov/neptune/"),
    ("Pluto", 1.3030e22, 1.1883e6, 6.38723, 122.53, 0.52, 44, 1.1e-5, (132.993, -6.163), False,
     [0.80, 0.70, 0.60], "Pluto", "https://science.nasa.gov/dwarf-planets/pluto/"),
    ("Haumea", 4.006e21, 1.05e6, 0.163139, 0.0, 0.51, 50, 0.0, None, True,
     [0.85, 0.85, 0.85], "Haumea", "https://science.nasa.gov/dwarf-planets/haumea/"),
    ("Makemake", 3.1e21, 7.15e5, 0.9511, 0.0, 0.82, 40, 0.0, None, False,
     [0.82, 0.66, 0.55], "Makemake", "https://science.nasa.gov/dwarf-planets/makemake/"),
    ("Eris", 1.6466e22, 1.163e6, 15.786, 0.0, 0.96, 43, 0.0, None, False,
     [0.90, 0.90, 0.90], "Eris_(dwarf_planet)", "https://science.nasa.gov/dwarf-planets/eris/"),
]

# Moons with JPL mean elements referred to a Laplace plane (or the parent's equator):
# name, parent, pole RA/Dec of the reference plane, epoch JD, a m, e, i, Omega, omega,
# M at epoch, n deg/day, P_omega yr, P_node yr (None: not propagated).
MOON_ELEMENTS = [
    ("Phobos", "Mars", (317.671, 52.893), 2433282.5, 9.376e6, 0.0151, 1.075, 207.784, 150.057, 91.059,
     1128.8447569, 1.1316, 2.2617),
    ("Deimos", "Mars", (316.657, 53.529), 2433282.5, 2.3458e7, 0.0002, 1.788, 24.525, 260.729, 325.329,
     285.1618790, 27.3703, 54.5367),
    ("Io", "Jupiter", (268.057, 64.495), 2450464.5, 4.218e8, 0.0041, 0.036, 43.977, 84.129, 342.021,
     203.4889583, 1.625, 7.420),
    ("Europa", "Jupiter", (268.084, 64.506), 2450464.5, 6.711e8, 0.0094, 0.466, 219.106, 88.970, 171.016,
     101.3747242, 1.394, 30.184),
    ("Ganymede", "Jupiter", (268.168, 64.543), 2450464.5, 1.0704e9, 0.0013, 0.177, 63.552, 192.417, 317.540,
     50.3176072, 63.549, 132.654),
    ("Callisto", "Jupiter", (268.639, 64.749), 2450464.5, 1.8827e9, 0.0074, 0.192, 298.848, 52.643, 181.408,
     21.5710728, 205.75, 338.82),
    ("Mimas", "Saturn", (40.59, 83.54), 2451545.0, 1.85539e8, 0.0196, 1.574, 173.027, 332.499, 14.848,
     381.9945550, None, None),
    ("Enceladus", "Saturn", (40.59, 83.54), 2451545.0, 2.38042e8, 0.0047, 0.003, 342.507, 0.076, 199.686,
     262.7318996, None, None),
    ("Tethys", "Saturn", (40.59, 83.54), 2451545.0, 2.94672e8, 0.0001, 1.091, 259.842, 45.202, 243.367,
     190.6979085, None, None),
    ("Dione", "Saturn", (40.59, 83.54), 2451545.0, 3.77415e8, 0.0022, 0.028, 290.415, 284.315, 322.232,
     131.5349316, None, None),
    ("Rhea", "Saturn", (40.59, 83.54), 2451545.0, 5.27068e8, 0.0002, 0.333, 351.042, 241.619, 179.781,
     79.6900478, None, None),
    ("Titan", "Saturn", (40.59, 83.54), 2451545.0, 1.221865e9, 0.0288, 0.306, 28.060, 180.532, 163.310,
     22.5769768, None, None),
    # Iapetus: its Laplace plane lies about 15 degrees from Saturn's equator towards
    # Saturn's orbit; the equator-relative inclination is used (see SOURCES.md).
    ("Iapetus", "Saturn", (40.59, 83.54), 2451545.0, 3.560854e9, 0.0293, -15.47, 81.105, 271.606, 201.789,
     4.5379572, None, None),
    ("Miranda", "Uranus", (77.311, 15.175), 2444239.5, 1.299e8, 0.0013, 4.338, 326.438, 68.312, 311.330,
     254.6906892, None, None),
    ("Ariel", "Uranus", (77.311, 15.175), 2444239.5, 1.909e8, 0.0012, 0.041, 22.394, 115.349, 39.481,
     142.8356681, None, None),
    ("Umbriel", "Uranus", (77.311, 15.175), 2444239.5, 2.660e8, 0.0039, 0.128, 33.485, 84.709, 12.469,
     86.8688923, None, None),
    ("Titania", "Uranus", (77.311, 15.175), 2444239.5, 4.363e8, 0.0011, 0.079, 99.771, 284.400, 24.614,
     41.3514246, 161.525, 195.369),
    ("Oberon", "Uranus", (77.311, 15.175), 2444239.5, 5.835e8, 0.0014, 0.068, 279.771, 104.400, 283.088,
     26.7394932, None, None),
    ("Triton", "Neptune", (299.456, 43.414), 2451545.0, 3.54759e8, 0.0, 156.865, 177.608, 66.142, 352.257,
     61.2572638, 386.371, 687.446),
    ("Charon", "Pluto", (132.993, -6.163), 2451545.0, 1.9591e7, 0.0002, 0.080, 26.928, 146.106, 131.070,
     56.3625210, None, None),
]
# Moons whose true orbit (rather than one in the parent's modelled equator) is authored.
# Every moon on its published orbit (its Laplace plane, which for the regular
# moons is their planet's equator): the planets are turned to their IAU poles,
# so their rings and moons share that equator.
TRUE_ORBIT_MOONS = {"Phobos", "Deimos", "Io", "Europa", "Ganymede", "Callisto", "Amalthea", "Mimas", "Enceladus",
                    "Tethys", "Dione", "Rhea", "Titan", "Hyperion", "Iapetus", "Miranda", "Ariel", "Umbriel",
                    "Titania", "Oberon", "Triton", "Charon"}

# Moon physical data: mass kg, mean radius m, albedo, temperature K, pressure atm,
# irregular, colour, encyclopedia title, NASA page.
MOON_PHYSICAL = {
    "Moon": (7.346e22, 1.7374e6, 0.12, 220, 0.0, False, [0.58, 0.57, 0.55], "Moon", "https://science.nasa.gov/moon/"),
    "Phobos": (1.0659e16, 1.108e4, 0.071, 233, 0.0, True, [0.40, 0.37, 0.34], "Phobos_(moon)",
               "https://science.nasa.gov/mars/moons/phobos/"),
    "Deimos": (1.4762e15, 6.2e3, 0.068, 233, 0.0, True, [0.45, 0.42, 0.38], "Deimos_(moon)",
               "https://science.nasa.gov/mars/moons/deimos/"),
    "Io": (8.9319e22, 1.8216e6, 0.63, 110, 0.0, False, [0.90, 0.82, 0.45], "Io_(moon)",
           "https://science.nasa.gov/jupiter/moons/io/"),
    "Europa": (4.7998e22, 1.5608e6, 0.67, 102, 0.0, False, [0.85, 0.80, 0.72], "Europa_(moon)",
               "https://science.nasa.gov/jupiter/moons/europa/"),
    "Ganymede": (1.4819e23, 2.6312e6, 0.43, 110, 0.0, False, [0.62, 0.58, 0.54], "Ganymede_(moon)",
                 "https://science.nasa.gov/jupiter/moons/ganymede/"),
    "Callisto": (1.0759e23, 2.4103e6, 0.22, 134, 0.0, False, [0.45, 0.40, 0.35], "Callisto_(moon)",
                 "https://science.nasa.gov/jupiter/moons/callisto/"),
    "Mimas": (3.75e19, 1.982e5, 0.962, 64, 0.0, False, [0.80, 0.80, 0.80], "Mimas_(moon)",
              "https://science.nasa.gov/saturn/moons/mimas/"),
    "Enceladus": (1.080e20, 2.521e5, 1.375, 75, 0.0, False, [0.95, 0.95, 0.97], "Enceladus",
                  "https://science.nasa.gov/saturn/moons/enceladus/"),
    "Tethys": (6.174e20, 5.311e5, 1.229, 86, 0.0, False, [0.90, 0.90, 0.90], "Tethys_(moon)",
               "https://science.nasa.gov/saturn/moons/tethys/"),
    "Dione": (1.0955e21, 5.614e5, 0.998, 87, 0.0, False, [0.85, 0.85, 0.85], "Dione_(moon)",
              "https://science.nasa.gov/saturn/moons/dione/"),
    "Rhea": (2.3065e21, 7.638e5, 0.949, 76, 0.0, False, [0.82, 0.82, 0.80], "Rhea_(moon)",
             "https://science.nasa.gov/saturn/moons/rhea/"),
    "Titan": (1.3452e23, 2.5747e6, 0.22, 93.7, 1.45, False, [0.85, 0.65, 0.35], "Titan_(moon)",
              "https://science.nasa.gov/saturn/moons/titan/"),
    "Iapetus": (1.8056e21, 7.345e5, 0.25, 110, 0.0, False, [0.55, 0.50, 0.45], "Iapetus_(moon)",
                "https://science.nasa.gov/saturn/moons/iapetus/"),
    "Miranda": (6.4e19, 2.358e5, 0.32, 60, 0.0, False, [0.65, 0.65, 0.65], "Miranda_(moon)",
                "https://science.nasa.gov/uranus/moons/miranda/"),
    "Ariel": (1.251e21, 5.789e5, 0.53, 60, 0.0, False, [0.70, 0.70, 0.70], "Ariel_(moon)",
              "https://science.nasa.gov/uranus/moons/ariel/"),
    "Umbriel": (1.275e21, 5.847e5, 0.26, 75, 0.0, False, [0.45, 0.45, 0.45], "Umbriel",
                "https://science.nasa.gov/uranus/moons/umbriel/"),
    "Titania": (3.400e21, 7.884e5, 0.35, 70, 0.0, False, [0.65, 0.62, 0.60], "Titania_(moon)",
                "https://science.nasa.gov/uranus/moons/titania/"),
    "Oberon": (3.076e21, 7.614e5, 0.31, 75, 0.0, False, [0.60, 0.56, 0.54], "Oberon_(moon)",
               "https://science.nasa.gov/uranus/moons/oberon/"),
    "Triton": (2.139e22, 1.3526e6, 0.76, 38, 1.4e-5, False, [0.85, 0.80, 0.78], "Triton_(moon)",
               "https://science.nasa.gov/neptune/moons/triton/"),
    "Charon": (1.586e21, 6.06e5, 0.41, 53, 0.0, False, [0.60, 0.58, 0.56], "Charon_(moon)",
               "https://science.nasa.gov/dwarf-planets/pluto/moons/charon/"),
}

# ------------------------------------------------------------------ surface additions
def maps(**names):
  """The surface's SpaceSurface fields: map, cloudMap and ringMap are relative
  picture names in the data folder (data/textures, written by the make_*.py
  scripts there); surfaceStyle picks the procedural look of a body without a map;
  groundColor is the ground's colour seen from just above it."""
  return {"type": "SpaceSurface", **names}


def shell(name, component):
  # Shells are children of the Surface node, whose scale of 2 turns the unit mesh
  # (radius 0.5) into the body's radius; their scale of 0.5 undoes it, so their
  # sizes are in body radii.
  return {"name": name, "scale": 0.5, "components": [component]}


def atmosphere(color, brightness):
  return shell("Atmosphere", {"type": "Atmosphere", "color": color, "brightness": brightness})


def clouds(rgba):
  return shell("Clouds", {"type": "Cloudsphere", "color": rgba})


def ring(inner, outer, rgba, shadow):
  """Ring from `inner` to `outer` body radii, and the shadow it casts on the
  planet with opacity `shadow`."""
  return {"name": "Ring", "scale": 0.5, "components": [
      {"type": "Ring", "innerRadius": inner, "outerRadius": outer, "color": rgba, "segments": 256},
      {"type": "RingShadow", "innerRadius": inner, "outerRadius": outer, "opacity": shadow}]}


def extras(*children, surface_fields=None):
  entry = {}
  if surface_fields:
    entry["components"] = [surface_fields]
  if children:
    entry["children"] = list(children)
  return entry


# Per-body additions to the Surface node: maps, atmosphere, clouds and rings, merged
# into that body's copy of the Surface template. Fields every surface shares belong
# in the template instead (templates()); giant planets of other stars get an
# atmosphere by temperature (exo_atmosphere()) unless they are listed here.
# Ring radii are in body radii (which ring edges they are: data/universe/SOURCES.md).
SURFACE_EXTRAS = {
    "Mercury": extras(surface_fields=maps(map="textures/mercury.png")),
    "Venus": extras(atmosphere([0.95, 0.85, 0.6], 1.2), clouds([0.93, 0.87, 0.7, 0.95]),
                    surface_fields=maps(map="textures/venus.png")),
    "Earth": extras(atmosphere([0.35, 0.6, 1.0], 1.0), clouds([1, 1, 1, 0.85]),
                    surface_fields=maps(surfaceStyle="ocean", map="textures/earth.png",
                                        cloudMap="textures/earthcld.png",
                                        # the land round a launch site, seen from just above it
                                        groundColor=[0.36, 0.38, 0.26])),
    "Moon": extras(surface_fields=maps(map="textures/moon.png")),
    "Mars": extras(surface_fields=maps(map="textures/mars.png")),
    # A ring's alpha is its cover straight through, 1 - e^-tau. Jupiter's main
    # ring (normal optical depth about 5e-6) shows only in forward-scattered
    # light, not in a view from the Sun's side; the dark narrow rings of
    # Uranus and Neptune, spread over their span, cover a few percent and
    # under a percent.
    "Jupiter": extras(atmosphere([0.85, 0.75, 0.6], 0.6), ring(1.72, 1.81, [0.6, 0.5, 0.4, 5e-06], 5e-06),
                      surface_fields=maps(map="textures/jupiter.png")),
    "Io": extras(surface_fields=maps(map="textures/io.png")),
    "Europa": extras(surface_fields=maps(surfaceStyle="icy")),
    "Ganymede": extras(surface_fields=maps(surfaceStyle="icy")),
    # The strip carries the colours and the opacity of each ring.
    "Saturn": extras(atmosphere([0.9, 0.8, 0.6], 0.6), ring(1.24, 2.27, [1.0, 1.0, 1.0, 1.0], 0.8),
                     surface_fields=maps(map="textures/saturn.png", ringMap="textures/rings.png")),
    "Titan": extras(atmosphere([0.9, 0.6, 0.3], 1.3), clouds([0.85, 0.6, 0.3, 0.9])),
    "Uranus": extras(atmosphere([0.6, 0.85, 0.95], 0.8), ring(1.64, 2.0, [0.6, 0.6, 0.65, 0.03], 0.03),
                     surface_fields=maps(map="textures/uranus.png")),
    "Neptune": extras(atmosphere([0.4, 0.55, 1.0], 0.8), ring(1.69, 2.54, [0.55, 0.55, 0.6, 0.008], 0.008),
                      surface_fields=maps(map="textures/neptune.png")),
    "Haumea": extras(ring(2.13, 2.23, [0.7, 0.7, 0.7, 0.35], 0.35)),
}


def exo_atmosphere(mass, teq):
  """Look of a planet of another star without a SURFACE_EXTRAS entry: giants get an
  atmosphere tinted by their equilibrium temperature (hot Jupiters orange and
  brighter, cold giants blue like Uranus and Neptune, the rest tan like Jupiter)."""
  if mass <= 10 * MEARTH:
    return None
  if teq > 650:
    return extras(atmosphere([1.0, 0.6, 0.35], 0.9))
  if teq < 200:
    return extras(atmosphere([0.55, 0.7, 1.0], 0.7))
  return extras(atmosphere([0.85, 0.75, 0.6], 0.7))


SUN_POLE = (286.13, 63.87)
SUN_ROTATION = 25.38

# IAU rotation elements, J2000 equatorial (IAU WGCCRE 2015 report, Archinal et
# al. 2018; Mars from the 2009 report, Archinal et al. 2011, whose linear pole
# holds the 2015 report's long-period terms to 0.01 degrees today): pole right
# ascension and declination (degrees, and their rates per Julian century),
# prime meridian W0 (degrees) and its rate (degrees per day), and periodic
# terms (angle at J2000 and its rate per century, then the amplitudes of the
# sine in RA, the cosine in Dec and the sine in W). Small librations under
# 0.01 degrees are left out. The Earth turns by the program's own sidereal
# angle instead (rotationModel "Earth"); locked moons face their planet, with
# the Moon's pole from its two largest terms (E1, E2).
ROTATION = {
    "Sun": (286.13, 0.0, 63.87, 0.0, 84.176, 14.1844000, []),
    "Mercury": (281.0103, -0.0328, 61.4155, -0.0049, 329.5988, 6.1385108, []),
    "Venus": (272.76, 0.0, 67.16, 0.0, 160.20, -1.4813688, []),
    "Mars": (317.68143, -0.1061, 52.88650, -0.0609, 176.630, 350.89198226, []),
    "Jupiter": (268.056595, -0.006499, 64.495303, 0.002413, 284.95, 870.5360000, []),
    "Saturn": (40.589, -0.036, 83.537, -0.004, 38.90, 810.7939024, []),
    "Uranus": (257.311, 0.0, -15.175, 0.0, 203.81, -501.1600928, []),
    "Neptune": (299.36, 0.0, 43.46, 0.0, 249.978, 541.1397757, [357.85, 52.316, 0.70, -0.51, -0.48]),
    "Pluto": (132.993, 0.0, -6.163, 0.0, 302.695, 56.3625225, []),
    "Ceres": (291.418, 0.0, 66.764, 0.0, 170.650, 952.1532, []),
    "Moon": (269.9949, 0.0031, 66.5392, 0.0130, 38.3213, 13.17635815,
             [125.045, -0.0529921 * 36525.0, -3.8787, 1.5419, 3.5610,
              250.089, -0.1059842 * 36525.0, -0.1204, 0.0239, 0.1208]),
}


def rotation_fields(name):
  """Scene values of a body's rotation: IAU elements, the Earth's model, or none."""
  if name == "Earth":
    return {"rotationModel": "Earth"}
  if name not in ROTATION:
    return {}
  ra, dra, dec, ddec, w, dw, terms = ROTATION[name]
  f = {"rotationModel": "IAU", "poleRightAscension": ra, "poleDeclination": dec, "primeMeridian": w,
       "primeMeridianRate": dw}
  if dra:
    f["poleRightAscensionRate"] = dra
  if ddec:
    f["poleDeclinationRate"] = ddec
  if terms:
    f["rotationTerms"] = [round(t, 6) for t in terms]
  return f


def planet_orbit(name):
  """Heliocentric ecliptic elements: a m, e, i, node, argp, M, period d, epoch JD and the
  scene's rate fields. JPL planets are given at J2000 with their secular rates."""
  if name in PLANET_ELEMENTS:
    long_range = name in LONG_RANGE_PLANETS or "--long-range" in sys.argv[1:]
    table = PLANET_ELEMENTS_LONG if long_range else PLANET_ELEMENTS
    (a, e, i, l, w, o), (da, de, di, dl, dw, do) = table[name]
    period = 360.0 * 36525.0 / dl  # sidereal: the mean longitude's rate
    # M = L - varpi: translationPeriod carries L's motion, meanAnomalyRate the rest.
    rates = {"semimajorAxisRate": round(da * AU, 1), "eccentricityRate": de, "inclinationRate": di,
             "longAscendingNodeRate": do, "argPeriapsisRate": round(dw - do, 8), "meanAnomalyRate": -dw}
    if long_range and name in PLANET_EXTRA_TERMS_LONG:
      b, c, s_, f = PLANET_EXTRA_TERMS_LONG[name]
      rates.update({"meanAnomalyQuadratic": b, "meanAnomalyCosine": c, "meanAnomalySine": s_,
                    "meanAnomalyFrequency": f})
    rates = {k: v for k, v in rates.items() if v != 0.0}
    if name in SERIES_BODIES:
      rates["ephemeris"] = name
    return a * AU, e, i, o % 360.0, (w - o) % 360.0, (l - w) % 360.0, period, JD_J2000, rates
  a, e, i, o, w, m, n = DWARF_ELEMENTS[name]
  return a * AU, e, i, o, w, m, 360.0 / n, JD_SBDB, {}


def moon_true_orbit(row, jd):
  """True orbit of a JPL moon at `jd` in the universe frame: (p_hat, q_hat, position_hat,
  e, mean anomaly)."""
  _, _, (pra, pdec), epoch, _, e, inc, node, argp, m0, n, p_w, p_node = row
  dt = jd - epoch
  lam = node + argp + m0 + n * dt
  if p_node:
    node -= 360.0 * dt / (p_node * 365.25)
  if p_w:
    argp += 360.0 * dt / (p_w * 365.25)
  m = (lam - node - argp) % 360.0
  p = radec(pra, pdec)
  n0 = norm(cross([0.0, 0.0, 1.0], p))
  m0v = cross(p, n0)
  nn = add(scale(n0, math.cos(d2r(node))), scale(m0v, math.sin(d2r(node))))
  mm = cross(p, nn)
  side = add(scale(mm, math.cos(d2r(inc))), scale(p, math.sin(d2r(inc))))

  def at(u):
    return equ_to_universe(add(scale(nn, math.cos(d2r(u))), scale(side, math.sin(d2r(u)))))

  nu = mean_to_true(m, e)
  return at(argp), at(argp + 90.0), at(argp + nu), e, m


def best_tilt(inc, node, obliquity, spin_pole):
  """Equator tilt (universe frame) for a body whose equator the program keeps on its
  orbit's node line: the orbit's inclination plus the obliquity, or minus it when
  that puts the rotation axis more than 10 degrees nearer the published pole (the
  information screens show the tilt, so a positive one is kept where it costs little)."""
  if spin_pole is None or obliquity == 0:
    return inc, None
  s = equ_to_universe(radec(*spin_pole))
  options = [inc + obliquity, inc - obliquity]
  errs = [angle(pole(t, node), s) for t in options]
  k = 1 if errs[1] < errs[0] - 10.0 else 0
  return options[k], errs[k]


REPORT = []


def moon_node(name, parent_name, parent_frame, jd):
  mass, radius, albedo, temp, press, irregular, color, title, nasa = MOON_PHYSICAL[name]
  rates = {}
  if name == "Moon":
    # Mean elements at J2000 and their motion (Meeus, from ELP-2000/82), brought
    # to the fixed J2000 equinox by taking off the general precession in
    # longitude: the perigee advances 40.7 degrees a year, the node regresses
    # 19.3. The Sun's inequalities come from the program's lunar terms.
    prec = 1.396971  # degrees per century
    lam0, lam_rate = 218.3164477, 481267.88123421 - prec
    peri0, peri_rate = 83.3530513, 481267.88123421 - 477198.8675055 - prec
    node0, node_rate = 125.0445479, -1934.1362891 - prec
    t = (jd - JD_J2000) / 36525.0
    lam, peri, node = lam0 + lam_rate * t, peri0 + peri_rate * t, node0 + node_rate * t
    inc, e, a = 5.145, 0.0549, 3.844e8
    period = 360.0 * 36525.0 / lam_rate  # sidereal month
    argp, m = (peri - node) % 360.0, (lam - peri) % 360.0
    node %= 360.0
    rates = {"longAscendingNodeRate": round(node_rate, 7), "argPeriapsisRate": round(peri_rate - node_rate, 7),
             "meanAnomalyRate": round(-peri_rate, 7), "periodicTerms": "Lunar",
             "ephemeris": "Moon"}
    # Cassini state: the equator is 1.543 degrees from the ecliptic, its ascending
    # node opposite the orbit's.
    tilt = -1.543
    REPORT.append(f"Moon: ecliptic i {inc}, node {node:.3f}")
  else:
    row = next(r for r in MOON_ELEMENTS if r[0] == name)
    a, e, n = row[4], row[5], row[10]
    period = 360.0 / n
    p_hat, q_hat, pos, e, m_true = moon_true_orbit(row, jd)
    if name in TRUE_ORBIT_MOONS:
      inc, node, argp = elements_from_axes(p_hat, q_hat)
      m = m_true
      tilt = inc
    else:
      # In the parent's modelled equator, phase matched to the true position.
      inc, node = parent_frame.tilt + row[6], parent_frame.node
      argp = 0.0
      nv, mv = plane_axes(inc, node)
      u = math.degrees(math.atan2(dot(pos, mv), dot(pos, nv)))
      m = true_to_mean(u - argp, e)
      tilt = inc
      k_true = norm(cross(p_hat, q_hat))
      REPORT.append(f"{name}: plane {angle(pole(inc, node), [-k_true[0], -k_true[1], -k_true[2]]):.1f} deg"
                    f" from the published one")
  fields, _ = author(parent_frame, inc, node, tilt)
  so = {
      "semimajorAxis": a, "eccentricity": e, **fields, "argPeriapsis": round(argp, 6),
      "meanAnomaly2000": round(mean_anomaly_at_sim0(m, jd, round(period, 7)), 6),
      "translationPeriod": round(period, 7), "rotationPeriod": round(period, 7),
      "mass": mass, "radius": radius, "albedo": albedo, "surfaceTemperature": temp,
      "atmosphericPressure": press, "infoUrl": wiki(title), "infoUrlNasa": nasa, **rates,
      **rotation_fields(name),
  }
  if irregular:
    so["irregular"] = True
  return {
      "template": "MoonBody", "name": name,
      "components": [space_object("SATELLITE", so)],
      "children": [surface(name, color), label(name)],
  }


def solar_system():
  # The Sun's equator: 7.25 degrees to the ecliptic. Its node and tilt are given as
  # those of a zero-inclination "orbit" so that its planets can be compensated.
  sp = equ_to_universe(radec(*SUN_POLE))
  sun_tilt = math.degrees(math.acos(sp[1]))
  sun_node = math.degrees(math.atan2(sp[0], -sp[2])) % 360.0
  sun_fields, sun_frame = author(Frame(), 0.0, sun_node, sun_tilt)
  REPORT.append(f"Sun: equator {sun_tilt:.3f} deg, node {sun_node:.3f}")
  planets = []
  for (name, mass, radius, rot, obliq, albedo, temp, press, spin_pole, rings, color, title,
       nasa) in PLANETS:
    a, e, inc, node, argp, m, period, jd, rates = planet_orbit(name)
    if name == "Earth":
      # The orbit lies in the ecliptic, so the node is free: 180 degrees puts the
      # equator's ascending node on the ecliptic at the equinox (pole exact).
      # The ecliptic's own slow tilt (the table's negative inclination rate at
      # node 0) is the same tilt, positive, about node 180.
      argp = (argp + node - 180.0) % 360.0
      inc, node = 0.0, 180.0
      if "inclinationRate" in rates:
        rates["inclinationRate"] = -rates["inclinationRate"]
      rates["argPeriapsisRate"] = round(rates.get("argPeriapsisRate", 0.0) + rates.pop("longAscendingNodeRate", 0.0), 8)
    tilt, err = best_tilt(inc, node, obliq, spin_pole)
    if err is not None:
      REPORT.append(f"{name}: folded tilt (information screens) {err:.1f} deg from the published pole")
    fields, frame = author(sun_frame, inc, node, tilt)
    so = {
        "semimajorAxis": round(a, -3), "eccentricity": round(e, 8), **fields,
        "argPeriapsis": round(argp, 6),
        "meanAnomaly2000": round(mean_anomaly_at_sim0(m, jd, round(period, 5)), 6),
        "translationPeriod": round(period, 5), "rotationPeriod": rot,
        "mass": mass, "radius": radius, "albedo": albedo, "surfaceTemperature": temp,
        "atmosphericPressure": press, "infoUrl": wiki(title), "infoUrlNasa": nasa, **rates,
        **rotation_fields(name),
    }
    if rings:
      so["hasRings"] = True
    moons = []
    if name == "Earth":
      moons.append(moon_node("Moon", name, frame, JD_J2000))
    for row in MOON_ELEMENTS:
      if row[1] == name:
        moons.append(moon_node(row[0], name, frame, JD_EPOCH))
    so["nChildren"] = len(moons)
    planets.append({
        "template": "RingedPlanetBody" if rings else "PlanetBody", "name": name,
        "components": [space_object("PLANET", so)],
        "children": [surface(name, color), label(name)] + moons,
    })
  planets.sort(key=lambda p: p["components"][0]["semimajorAxis"])
  sun = {
      "template": "StarBody", "name": "Sun",
      "components": [space_object("STAR", {
          "starClass": "G2V", "nChildren": len(planets), **sun_fields,
          "rotationPeriod": SUN_ROTATION, **rotation_fields("Sun"), "mass": 1.0, "radius": 1.0, "albedo": 1.0,
          "surfaceTemperature": 5778, "infoUrl": wiki("Sun"), "infoUrlNasa": "https://science.nasa.gov/sun/"})],
      "children": [surface("Sun", star_color(5778), star=True), light(5778), label("Sun")] + planets,
  }
  return system_node("Solar System", "G2V", 0.0, 0.0, 0.0, [sun], [], wiki("Solar_System"),
                     "https://science.nasa.gov/solar-system/")


def light(temp):
  return {"name": "Light", "components": [{"type": "Light", "color": star_color(temp)}]}


def system_node(name, star_class, dist, ra, dec, stars, planets, url, nasa=""):
  so = {"infoUrl": url}
  if nasa:
    so["infoUrlNasa"] = nasa
  return {
      "template": "StarSystem", "name": name,
      "components": [
          {"type": "StarSystemObject", "starClass": star_class, "nstars": len(stars),
           "nplanets": len(planets), "distanceFromSun": dist, "rightAscension": ra, "declination": dec},
          space_object("STAR_SYSTEM", so)],
      "children": [label(name)] + stars + planets,
  }


# ------------------------------------------------------------------ other systems
# name, file, RA deg, Dec deg, distance ly, class, encyclopedia title, stars, planets.
# star: (node name, mass Msun, radius Rsun, Teff, class, title); a system's only star
#   carries the system's name, so that its label is translated like the system's.
# binary orbit of the second star: (a AU, e, P yr, i, Omega, omega of the companion,
#   periastron year or None)
# planet: (name, host star index, a AU, e, P d, mass kg, radius m, Teq K,
#   sky inclination or None, omega or None, title)
SYSTEMS = [
    ("Alpha Centauri", "alpha_centauri", 219.90206, -60.83399, 4.37, "G2V", "Alpha_Centauri",
     [("Alpha Centauri A", 1.0788, 1.2175, 5790, "G2V", "Alpha_Centauri"),
      ("Alpha Centauri B", 0.9092, 0.8591, 5260, "K1V", "Alpha_Centauri")],
     (23.3, 0.51947, 79.762, 79.243, 205.073, 232.163, 1955.6), []),
    ("Proxima Centauri", "proxima_centauri", 217.42895, -62.67949, 4.246, "M5.5Ve", "Proxima_Centauri",
     [("Proxima Centauri", 0.1221, 0.1542, 3042, "M5.5Ve", "Proxima_Centauri")], None,
     [("Proxima Centauri d", 0, 0.02885, 0.0, 5.1234, 1.55e24, 4.4e6, 339, None, None, "Proxima_Centauri_d"),
      ("Proxima Centauri b", 0, 0.04856, 0.02, 11.1868, 6.39e24, 6.55e6, 261, None, None, "Proxima_Centauri_b")]),
    ("Sirius", "sirius", 101.28715, -16.71612, 8.60, "A1V", "Sirius",
     [("Sirius A", 2.063, 1.711, 9940, "A0mA1Va", "Sirius"),
      ("Sirius B", 1.018, 0.0084, 25000, "DA2", "Sirius")],
     (19.8, 0.59142, 50.1284, 136.336, 45.400, 149.161, 1994.5715), []),
    ("Tau Ceti", "tau_ceti", 26.01701, -15.93748, 11.91, "G8V", "Tau_Ceti",
     [("Tau Ceti", 0.783, 0.793, 5344, "G8V", "Tau_Ceti")], None,
     [("Tau Ceti g", 0, 0.133, 0.06, 20.00, 1.05e25, 7.5e6, 629, None, None, "Tau_Ceti#Planetary_system"),
      ("Tau Ceti h", 0, 0.243, 0.23, 49.41, 1.09e25, 7.6e6, 466, None, None, "Tau_Ceti#Planetary_system"),
      ("Tau Ceti e", 0, 0.538, 0.18, 162.87, 2.35e25, 1.15e7, 313, None, None, "Tau_Ceti_e"),
      ("Tau Ceti f", 0, 1.334, 0.16, 636.13, 2.35e25, 1.15e7, 199, None, None, "Tau_Ceti_f")]),
    ("YZ Ceti", "yz_ceti", 18.12765, -16.99899, 12.12, "M4.5V", "YZ_Ceti",
     [("YZ Ceti", 0.142, 0.157, 3151, "M4.5V", "YZ_Ceti")], None,
     [("YZ Ceti b", 0, 0.01634, 0.0, 2.02087, 4.18e24, 5.8e6, 471, None, None, "YZ_Ceti#Planetary_system"),
      ("YZ Ceti c", 0, 0.02156, 0.0, 3.05989, 6.81e24, 6.7e6, 410, None, None, "YZ_Ceti#Planetary_system"),
      ("YZ Ceti d", 0, 0.02851, 0.07, 4.65626, 6.51e24, 6.6e6, 357, None, None, "YZ_Ceti#Planetary_system")]),
    ("Gamma Cephei", "gamma_cephei", 354.83687, 77.63227, 44.98, "K1III-IV", "Gamma_Cephei",
     [("Gamma Cephei A", 1.27, 4.74, 4806, "K1III-IV", "Gamma_Cephei"),
      ("Gamma Cephei B", 0.39, 0.4, 3500, "M4V", "Gamma_Cephei")],
     (19.56, 0.4144, 66.84, 120.18, 18.32, 340.49, 1991.581),
     [("Gamma Cephei Ab", 0, 2.05, 0.049, 903.3, 3.51e27, 7.1e7, 352, None, 94.6, "Gamma_Cephei_Ab")]),
    ("Upsilon Andromedae", "upsilon_andromedae", 24.19934, 41.40546, 44.0, "F8V", "Upsilon_Andromedae",
     [("Upsilon Andromedae", 1.27, 1.63, 6107, "F8V", "Upsilon_Andromedae")], None,
     [("Upsilon Andromedae b", 0, 0.0594, 0.0215, 4.617033, 1.30e27, 7.1e7, 1543, None, 44.0,
       "Upsilon_Andromedae_b"),
      ("Upsilon Andromedae c", 0, 0.829, 0.2596, 241.258, 3.76e27, 7.1e7, 413, 7.87, 247.66,
       "Upsilon_Andromedae_c"),
      ("Upsilon Andromedae d", 0, 2.53, 0.2987, 1276.46, 7.84e27, 7.1e7, 236, 23.76, 252.99,
       "Upsilon_Andromedae_d")]),
    ("61 Virginis", "61_virginis", 199.60131, -18.31119, 27.84, "G7V", "61_Virginis",
     [("61 Virginis", 0.94, 0.98, 5531, "G7V", "61_Virginis")], None,
     [("61 Virginis b", 0, 0.050201, 0.12, 4.2150, 3.05e25, 1.35e7, 1178, None, 105.0, "61_Virginis#Planetary_system"),
      ("61 Virginis c", 0, 0.2175, 0.14, 38.021, 1.09e26, 2.85e7, 566, None, 341.0, "61_Virginis#Planetary_system"),
      ("61 Virginis d", 0, 0.476, 0.35, 123.01, 1.37e26, 3.26e7, 383, None, 314.0, "61_Virginis#Planetary_system")]),
    ("Luyten's Star", "luytens_star", 111.85208, 5.22579, 12.35, "M3.5V", "Luyten%27s_Star",
     [("Luyten's Star", 0.29, 0.31, 3382, "M3.5V", "Luyten%27s_Star")], None,
     [("Luyten c", 0, 0.0365, 0.17, 4.7234, 7.05e24, 6.7e6, 462, None, None, "Luyten%27s_Star#Planetary_system"),
      ("Luyten b", 0, 0.0911, 0.10, 18.6498, 1.73e25, 9.6e6, 292, None, None, "Luyten_b")]),
    ("55 Cancri", "55_cancri", 133.14921, 28.33082, 41.05, "K0IV-V", "55_Cancri",
     [("55 Cancri", 0.905, 0.943, 5172, "K0IV-V", "55_Cancri")], None,
     [("55 Cancri e", 0, 0.01544, 0.05, 0.7365474, 4.77e25, 1.196e7, 1949, 83.59, None, "55_Cancri_e"),
      ("55 Cancri b", 0, 0.1134, 0.0, 14.6516, 1.58e27, 7.1e7, 719, None, None, "55_Cancri_b"),
      ("55 Cancri c", 0, 0.2373, 0.03, 44.3989, 3.25e26, 5.4e7, 497, None, None, "55_Cancri_c"),
      ("55 Cancri f", 0, 0.7708, 0.08, 259.88, 2.85e26, 5.0e7, 276, None, None, "55_Cancri_f"),
      ("55 Cancri d", 0, 5.957, 0.13, 5574.2, 5.92e27, 7.1e7, 99, None, None, "55_Cancri_d")]),
    ("Fomalhaut", "fomalhaut", 344.41270, -29.62224, 25.13, "A3V", "Fomalhaut",
     [("Fomalhaut", 1.92, 1.842, 8590, "A3V", "Fomalhaut")], None, []),
    ("Wolf 1061", "wolf_1061", 247.57524, -12.66259, 14.05, "M3V", "Wolf_1061",
     [("Wolf 1061", 0.294, 0.307, 3342, "M3V", "Wolf_1061")], None,
     [("Wolf 1061 b", 0, 0.0375, 0.15, 4.8869, 1.14e25, 7.7e6, 461, None, None, "Wolf_1061#Planetary_system"),
      ("Wolf 1061 c", 0, 0.089, 0.11, 17.8719, 2.04e25, 1.06e7, 299, None, None, "Wolf_1061c"),
      ("Wolf 1061 d", 0, 0.470, 0.55, 217.21, 4.60e25, 1.7e7, 130, None, None, "Wolf_1061#Planetary_system")]),
    ("Groombridge 34", "groombridge_34", 4.59535, 44.02296, 11.62, "M1.5V", "Groombridge_34",
     [("Groombridge 34 A", 0.393, 0.385, 3601, "M1.5V", "Groombridge_34"),
      ("Groombridge 34 B", 0.15, 0.18, 3218, "M3.5V", "Groombridge_34")],
     (93.0, 0.53, 1230.0, 54.0, 2.0, 0.0, None),
     [("Groombridge 34 Ab", 0, 0.0717, 0.1, 11.4407, 1.81e25, 9.9e6, 402, None, None,
       "Groombridge_34#Planetary_system"),
      ("Groombridge 34 Ac", 0, 5.4, 0.27, 7600.0, 3.11e26, 5.3e7, 46, None, None,
       "Groombridge_34#Planetary_system")]),
    ("Kapteyn's Star", "kapteyns_star", 77.91909, -45.01843, 12.83, "sdM1", "Kapteyn%27s_Star",
     [("Kapteyn's Star", 0.281, 0.291, 3550, "sdM1", "Kapteyn%27s_Star")], None,
     [("Kapteyn b", 0, 0.168, 0.21, 48.616, 2.87e25, 1.3e7, 225, None, None, "Kapteyn_b"),
      ("Kapteyn c", 0, 0.311, 0.23, 121.54, 4.18e25, 1.6e7, 166, None, None, "Kapteyn%27s_Star#Planetary_system")]),
    ("47 Ursae Majoris", "47_ursae_majoris", 164.86656, 40.43026, 45.3, "G1V", "47_Ursae_Majoris",
     [("47 Ursae Majoris", 1.03, 1.17, 5892, "G1V", "47_Ursae_Majoris")], None,
     [("47 Ursae Majoris b", 0, 2.10, 0.032, 1078.0, 4.80e27, 7.1e7, 212, None, 334.0, "47_Ursae_Majoris_b"),
      ("47 Ursae Majoris c", 0, 3.6, 0.098, 2391.0, 1.03e27, 7.1e7, 162, None, 295.0, "47_Ursae_Majoris_c"),
      ("47 Ursae Majoris d", 0, 11.6, 0.16, 14002.0, 3.11e27, 7.1e7, 90, None, 110.0, "47_Ursae_Majoris_d")]),
    ("82 Eridani", "82_eridani", 49.98188, -43.06978, 19.70, "G6V", "82_Eridani",
     [("82 Eridani", 0.79, 0.93, 5473, "G6V", "82_Eridani")], None,
     [("82 Eridani b", 0, 0.1257, 0.0, 18.3142, 1.28e25, 8.1e6, 718, None, None, "82_Eridani#Planetary_system"),
      ("82 Eridani c", 0, 0.3625, 0.0, 89.68, 1.78e25, 9.8e6, 423, None, None, "82_Eridani#Planetary_system"),
      ("82 Eridani d", 0, 1.354, 0.45, 647.6, 3.48e25, 1.45e7, 219, None, None, "82_Eridani#Planetary_system")]),
    ("Epsilon Eridani", "epsilon_eridani", 53.23269, -9.45826, 10.50, "K2V", "Epsilon_Eridani",
     [("Epsilon Eridani", 0.82, 0.735, 5084, "K2V", "Epsilon_Eridani")], None,
     [("Epsilon Eridani b", 0, 3.53, 0.05, 2677.0, 1.86e27, 7.1e7, 112, 40.0, None, "Epsilon_Eridani_b")]),
    ("Pollux", "pollux", 116.32896, 28.02620, 33.78, "K0III", "Pollux_(star)",
     [("Pollux", 1.9, 8.8, 4666, "K0III", "Pollux_(star)")], None,
     [("Pollux b", 0, 1.64, 0.02, 589.64, 4.37e27, 7.1e7, 521, None, None, "Pollux_b")]),
    ("54 Piscium", "54_piscium", 9.84086, 21.25048, 36.2, "K0V", "54_Piscium",
     [("54 Piscium", 0.76, 0.94, 5062, "K0V", "54_Piscium")], None,
     [("54 Piscium b", 0, 0.28, 0.63, 62.23, 4.31e26, 6.4e7, 447, None, None, "54_Piscium_b")]),
    ("TRAPPIST-1", "trappist_1", 346.62201, -5.04127, 40.66, "M8V", "TRAPPIST-1",
     [("TRAPPIST-1", 0.0898, 0.1192, 2566, "M8V", "TRAPPIST-1")], None,
     [("TRAPPIST-1 b", 0, 0.01154, 0.006, 1.510826, 8.21e24, 7.118e6, 398, 89.728, None, "TRAPPIST-1b"),
      ("TRAPPIST-1 c", 0, 0.01580, 0.007, 2.421937, 7.81e24, 6.997e6, 340, 89.778, None, "TRAPPIST-1c"),
      ("TRAPPIST-1 d", 0, 0.02227, 0.008, 4.049219, 2.32e24, 5.026e6, 286, 89.896, None, "TRAPPIST-1d"),
      ("TRAPPIST-1 e", 0, 0.02925, 0.005, 6.101013, 4.13e24, 5.868e6, 250, 89.793, None, "TRAPPIST-1e"),
      ("TRAPPIST-1 f", 0, 0.03849, 0.010, 9.207540, 6.21e24, 6.665e6, 218, 89.740, None, "TRAPPIST-1f"),
      ("TRAPPIST-1 g", 0, 0.04683, 0.002, 12.352446, 7.89e24, 7.201e6, 197, 89.742, None, "TRAPPIST-1g"),
      ("TRAPPIST-1 h", 0, 0.06189, 0.006, 18.772866, 1.95e24, 4.815e6, 172, 89.805, None, "TRAPPIST-1h")]),
]
DEFAULT_STAR_ROTATION = 25.0  # days, where no period is published
STAR_ROTATION = {"Proxima Centauri": 82.6, "Epsilon Eridani": 11.2, "TRAPPIST-1": 3.295,
                 "Kapteyn's Star": 143.0}


def sky_orbit(ra, dec, inc, node, argp):
  """Orbit given by sky-plane elements (inclination to the sky, position angle of the
  node from north through east, argument of periapsis) -> program elements."""
  los = radec(ra, dec)
  a, d = d2r(ra), d2r(dec)
  north = [-math.sin(d) * math.cos(a), -math.sin(d) * math.sin(a), math.cos(d)]
  east = [-math.sin(a), math.cos(a), 0.0]

  def at(u):
    u, o, i = d2r(u), d2r(node), d2r(inc)
    x = math.cos(u) * math.cos(o) - math.sin(u) * math.sin(o) * math.cos(i)
    y = math.cos(u) * math.sin(o) + math.sin(u) * math.cos(o) * math.cos(i)
    z = math.sin(u) * math.sin(i)
    return equ_to_universe(add(scale(north, x), scale(east, y), scale(los, z)))

  return elements_from_axes(at(argp), at(argp + 90.0))


def exo_planet(p, k, host_frame, ra, dec):
  name, _, a, e, period, mass, radius, teq, inc_sky, argp, title = p
  giant = mass > 10 * MEARTH
  # Radial velocities give the star's periapsis; the planet's is opposite.
  w = ((argp + 180.0) % 360.0) if argp is not None else 0.0
  inc, node, argp_u = sky_orbit(ra, dec, inc_sky if inc_sky is not None else 90.0, 0.0, w)
  fields, _ = author(host_frame, inc, node, inc)
  # Unknown phases: spread by the golden angle so the planets do not line up.
  m = (137.50776 * (k + 1)) % 360.0
  locked = a < 0.1
  so = {
      "semimajorAxis": round(a * AU, -3), "eccentricity": e, **fields, "argPeriapsis": round(argp_u, 6),
      "meanAnomaly2000": round(m, 6), "translationPeriod": period,
      "rotationPeriod": period if locked else (0.5 if giant else 1.0),
      "mass": mass, "radius": radius, "albedo": 0.5 if giant else 0.3, "surfaceTemperature": teq,
      "atmosphericPressure": -1.0 if giant else 0.0, "infoUrl": wiki(title),
      "nChildren": 0,
  }
  color = [0.80, 0.70, 0.58] if giant else [0.60, 0.52, 0.46]
  return {"template": "PlanetBody", "name": name, "components": [space_object("PLANET", so)],
          "children": [surface(name, color, extra=exo_atmosphere(mass, teq)), label(name)]}


def star_node(star, orbit, planets, ra, dec):
  name, mass, radius, teff, cls, title = star
  fields, frame = author(Frame(), orbit["inc"], orbit["node"], orbit["inc"]) if orbit else author(
      Frame(), 0.0, 0.0, 0.0)
  so = {"starClass": cls, "nChildren": len(planets), **fields, "rotationPeriod": STAR_ROTATION.get(name, DEFAULT_STAR_ROTATION),
        "mass": mass, "radius": radius, "albedo": 1.0, "surfaceTemperature": teff, "infoUrl": wiki(title)}
  if orbit:
    so.update({"semimajorAxis": orbit["a"], "eccentricity": orbit["e"], "argPeriapsis": orbit["argp"],
               "meanAnomaly2000": orbit["m0"], "translationPeriod": orbit["period"]})
  kids = [exo_planet(p, k, frame, ra, dec) for k, p in enumerate(planets)]
  return {"template": "StarBody", "name": name, "components": [space_object("STAR", so)],
          "children": [surface(name, star_color(teff), star=True), light(teff), label(name)] + kids}


def binary_orbits(stars, binary, ra, dec):
  """Barycentric orbits of both stars from the companion's relative orbit."""
  a, e, p_yr, inc_s, node_s, argp_s, t_peri = binary
  m1, m2 = stars[0][1], stars[1][1]
  inc, node, argp = sky_orbit(ra, dec, inc_s, node_s, argp_s)
  period = p_yr * 365.25
  if t_peri is None:
    m = 0.0  # periastron passage unknown
    jd = JD_J2000
  else:
    jd = JD_J2000 + (t_peri - 2000.0) * 365.25
    m = 0.0
  m0 = round(mean_anomaly_at_sim0(m, jd, round(period, 3)), 6)
  total = m1 + m2
  primary = {"a": round(a * AU * m2 / total, -3), "e": e, "inc": inc, "node": node,
             "argp": round((argp + 180.0) % 360.0, 6), "m0": m0, "period": round(period, 3)}
  companion = dict(primary, a=round(a * AU * m1 / total, -3), argp=round(argp, 6))
  return [primary, companion]


def other_system(sysrow):
  name, _, ra, dec, dist, cls, title, stars, binary, planets = sysrow
  orbits = binary_orbits(stars, binary, ra, dec) if binary else [None]
  star_nodes = []
  for i, star in enumerate(stars):
    mine = [p for p in planets if p[1] == i]
    star_nodes.append(star_node(star, orbits[i], mine, ra, dec))
  return system_node(name, cls, dist, ra, dec, star_nodes, [], wiki(title))


# ------------------------------------------------------------------ templates
def templates():
  # Labels and far flares place and size themselves (LabelObject, FarFlareObject).
  lbl = {"name": "Label", "components": [{"type": "TextLabel"}, {"type": "LabelObject"}]}
  flare = {"name": "Far Flare", "components": [{"type": "Sprite"}, {"type": "FarFlareObject"}]}
  surf = {"template": "Surface"}
  # A star's photosphere carries its corona, prominences and flare particles; like
  # the shells of planets they undo the Surface's scale of 2 (sizes in star radii).
  star_surface = dict(surf, components=[{"type": "SphereCollider", "radius": 0.5}], children=[
      {"name": "Corona", "scale": 0.5, "components": [{"type": "Corona", "size": 3.0}]},
      {"name": "Prominence", "scale": 0.5, "components": [{"type": "Prominence", "size": 1.25}]},
      {"name": "Flares", "scale": 0.5, "components": [{
          "type": "ParticleSystem", "startSize": 0.12, "startSpeed": 0.06, "lifetime": 3.0, "rate": 12,
          "spread": 180, "direction": [0, 1, 0], "maxParticles": 60}]},
  ])
  return {
      # Every body's visible surface: a sphere of radius 1 (the mesh's unit sphere
      # has radius 0.5), scaled to the body by its SpaceSurface.
      "Surface": {"name": "Surface", "scale": 2,
                  "components": [{"type": "MeshRenderer", "shape": "Sphere"}, {"type": "SpaceSurface"}]},
      "StarSystem": {"name": "Star System",
                     "components": [{"type": "StarSystemObject"},
                                    {"type": "SpaceObject", "objectType": "STAR_SYSTEM"}],
                     "children": [lbl]},
      "StarBody": {"name": "Star",
                   "components": [{"type": "SpaceObject", "objectType": "STAR"}, {"type": "LensFlare"}],
                   "children": [star_surface, {"name": "Light", "components": [{"type": "Light"}]}, lbl, flare]},
      "PlanetBody": {"name": "Planet", "components": [{"type": "SpaceObject", "objectType": "PLANET"}],
                     "children": [surf, lbl, flare]},
      "RingedPlanetBody": {"name": "Planet",
                           "components": [{"type": "SpaceObject", "objectType": "PLANET", "hasRings": True}],
                           "children": [surf, {"name": "Ring Shadow"}, lbl, flare]},
      "MoonBody": {"name": "Moon", "components": [{"type": "SpaceObject", "objectType": "SATELLITE"}],
                   "children": [surf, lbl, flare]},
  }


# ------------------------------------------------------------------ galaxy layers
GALACTIC_CENTRE = [2.459789956e20, 0, 0]  # 26 000 ly along the turned sky sphere's x axis


def starfield(shape, count, rgba, seed, **more):
  return {"type": "Starfield", "shape": shape, "count": count, "color": rgba, "colorVariation": 0.3,
          "seed": seed, **more}


def galaxy():
  """The sky beyond the star systems, cross-faded by the galaxy manager with the
  camera's distance. The children's order is the one the manager looks them up by."""
  milky_way = {
      "name": "Milky Way", "components": [{"type": "SkyboxManager"}],
      "children": [
          {"name": "Nearby Stars", "active": False, "scale": 3e19,
           "components": [starfield("Sphere", 4000, [1, 0.95, 0.9, 1], 11)]},
          {"name": "Milky Way Skybox", "scale": 2e21,
           "components": [{"type": "MeshRenderer", "shape": "Sphere", "segments": 64, "shader": "background",
                           "params": [1, 7]}]},
          {"name": "Milky Way Plane", "active": False, "position": GALACTIC_CENTRE, "rotation": [90, 0, 0],
           "scale": 1e21,
           "components": [{"type": "MeshRenderer", "shape": "Quad", "shader": "transparent", "params": [2, 3]}]},
          {"name": "Local Nebula", "active": False, "scale": 2e20,
           "components": [starfield("Nebula", 1500, [0.75, 0.8, 1, 0.35], 23, minStarRadius=0.006)]},
          {"name": "Milky Way Nebula", "active": False, "scale": 5e20,
           "components": [starfield("Ellipse", 6000, [1, 0.9, 0.8, 0.35], 31, extents=[1, 0.08, 1],
                                    minStarRadius=0.004)],
           "position": GALACTIC_CENTRE},
          {"name": "Milky Way Nucleus", "active": False, "scale": 1.2e20,
           "components": [starfield("Sphere", 800, [1, 0.85, 0.6, 0.4], 37, extents=[1, 0.5, 1],
                                    minStarRadius=0.006)],
           "position": GALACTIC_CENTRE},
      ],
  }
  # The label sits where SkyboxManager's turn of the sky sphere puts its galactic
  # centre (the label is not under the turned node, so its position is in the
  # universe frame).
  milky_way_label = {
      "name": "Milky Way Label", "position": [-2.826e19, -1.53e18, -2.4436e20],
      "components": [{"type": "SpaceObject", "objectType": "GALAXY"}],
      "children": [{"name": "Label", "components": [{"type": "TextLabel", "text": "银河系"},
                                                    {"type": "LabelObject"}]}],
  }
  virgo = [
      {"name": "Nearby Galaxies", "active": False, "scale": 1.5e23,
       "components": [starfield("Ellipse", 700, [0.9, 0.9, 1, 1], 41, extents=[1, 0.35, 1])]},
      {"name": "Virgo Supercluster", "active": False, "scale": 1e24,
       "components": [starfield("Ellipse", 3000, [0.85, 0.85, 1, 1], 43, extents=[1, 0.3, 0.8],
                                minStarRadius=0.004)],
       "position": [4e23, -1e23, 2e23]},
  ]
  universe = [
      {"name": "Superclusters", "active": False, "scale": 4e26,
       "components": [starfield("Nebula", 20000, [0.8, 0.85, 1, 1], 47, minStarRadius=0.006)]},
  ]
  return {"name": "Galaxy", "components": [{"type": "GalaxyManager"}], "children": [
      {"name": "Milky Way Group", "children": [milky_way, milky_way_label]},
      {"name": "Virgo Supercluster Group", "children": virgo},
      {"name": "Observable Universe Group", "children": universe},
  ]}


def dumps(value, indent=0):
  """JSON with short objects and arrays kept on one line."""
  flat = json.dumps(value, ensure_ascii=False)
  if len(flat) + indent <= 110 or not isinstance(value, (dict, list)):
    return flat
  pad = " " * (indent + 2)
  if isinstance(value, list):
    items = [pad + dumps(v, indent + 2) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
  items = [pad + json.dumps(k) + ": " + dumps(v, indent + 2) for k, v in value.items()]
  return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def text(doc):
  return dumps(doc) + "\n"


def outputs():
  """(file name, text) of every file this script writes, in writing order."""
  systems = [("solar_system.json", solar_system())]
  for row in SYSTEMS:
    systems.append((row[1] + ".json", other_system(row)))
  unknown = sorted(set(SURFACE_EXTRAS) - _surfaces_used)
  if unknown:
    sys.exit("scripts/universe_elements.py: SURFACE_EXTRAS names no body called " + ", ".join(unknown))
  universe = {
      "imports": ["universe/templates.json"],
      "root": {
          "name": "Relativistic Space", "layer": 8,
          "children": [{
              "name": "Universe", "layer": 8,
              "children": [{"include": "spacecraft/spaceships.json"},
                           {"name": "Universe Extras", "children": [galaxy()]}]
                          + [{"include": "universe/" + rel} for rel, _ in systems],
          }],
      },
  }
  files = [("templates.json", {"templates": templates()})]
  files += [(rel, {"imports": ["universe/templates.json"], "root": add_zh_links(root)}) for rel, root in systems]
  unused = sorted(set(ZH_WIKI) - _zh_used)
  if unused:
    sys.exit("scripts/universe_elements.py: ZH_WIKI names no body's article: " + ", ".join(unused))
  files.append(("universe.json", universe))
  return [(rel, text(doc)) for rel, doc in files]


def main():
  args = sys.argv[1:]
  for a in args:
    if a not in ("--check", "--compare", "--long-range"):
      sys.exit(f"scripts/universe_elements.py: unknown argument {a!r} (expected --check, --compare or --long-range)")
  files = outputs()
  if "--compare" not in args:
    for line in REPORT:
      print(line)
  if "--check" in args:
    return
  if "--compare" in args:
    stale = []
    for rel, body in files:
      path = os.path.join(OUT, rel)
      try:
        with open(path, encoding="utf-8") as f:
          same = f.read() == body
      except OSError:
        same = False
      if not same:
        stale.append(os.path.relpath(path, ROOT))
    if stale:
      print("differ from what scripts/universe_elements.py writes: " + ", ".join(stale))
      sys.exit(1)
    print(f"{len(files)} files in {os.path.relpath(OUT, ROOT)} match")
    return
  os.makedirs(OUT, exist_ok=True)
  for rel, body in files:
    with open(os.path.join(OUT, rel), "w", encoding="utf-8") as f:
      f.write(body)
  print(f"wrote {len(files)} files to {os.path.relpath(OUT, ROOT)}")


if __name__ == "__main__":
  main()
