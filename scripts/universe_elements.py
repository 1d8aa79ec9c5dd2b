#!/usr/bin/env python3
"""Builds the universe scene files (data/universe/*.json) from published values.

The tables of universe_tables.py hold the published figures (sources in
data/universe/SOURCES.md).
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

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from universe_tables import *  # noqa: E402,F401,F403 (the published tables)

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
