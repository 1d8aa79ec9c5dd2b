"""The parts every model of make_spacecraft.py is built from: the colours
of the published craft, and the shapes (surfaces of revolution, extrusions,
boxes, tubes, trusses, nozzle bells), nodes, stages and effects the scene
reads, as plain dictionaries.
"""
import math


WHITE = [0.9, 0.9, 0.88]
SHUTTLE_WHITE = [0.93, 0.93, 0.9]
TILE_BLACK = [0.07, 0.07, 0.08]
RCC_GREY = [0.32, 0.32, 0.33]
ET_ORANGE = [0.72, 0.38, 0.15]
ET_DARK = [0.6, 0.31, 0.13]
SLS_ORANGE = [0.86, 0.5, 0.2]
SLS_TAN = [0.78, 0.45, 0.19]
NOZZLE = [0.33, 0.31, 0.3]
NOZZLE_DARK = [0.16, 0.15, 0.15]
BLACK = [0.06, 0.06, 0.065]
DARK_GREY = [0.22, 0.22, 0.24]
GREY = [0.5, 0.5, 0.52]
LIGHT_GREY = [0.72, 0.72, 0.74]
SILVER = [0.82, 0.82, 0.85]
GOLD = [0.86, 0.64, 0.22]
COPPER = [0.7, 0.42, 0.25]
SOLAR_BLUE = [0.08, 0.12, 0.35]
SOLAR_GOLD = [0.62, 0.45, 0.16]
CHERRY = [0.55, 0.03, 0.06]
STEEL = [0.55, 0.56, 0.58]
KAPTON_PURPLE = [0.62, 0.55, 0.68]
PAD_GREY = [0.45, 0.45, 0.44]
CONCRETE = [0.55, 0.54, 0.5]
TOWER_RED = [0.55, 0.2, 0.12]


def part(kind, value, color, **kw):
    p = {kind: value, "color": color}
    for k, v in kw.items():
        if v is not None:
            p[k] = v
    return p


def lathe(profile, color, **kw):
    return part("lathe", [[round(z, 4), round(r, 4)] for z, r in profile], color, **kw)


def extrude(outline, plane, thickness, color, **kw):
    return part("extrude", [[round(u, 4), round(v, 4)] for u, v in outline], color, plane=plane,
                thickness=thickness, **kw)


def box(size, color, at=None, **kw):
    return part("box", list(size), color, at=list(at) if at else None, **kw)


def tube(a, b, radius, color, **kw):
    return part("tube", [list(a), list(b)], color, radius=radius, **kw)


def sphere(radius, color, at=None, **kw):
    return part("sphere", radius, color, at=list(at) if at else None, **kw)


def truss(a, b, width, bays, radius, color, **kw):
    return part("truss", [list(a), list(b)], color, width=width, bays=bays, radius=radius, **kw)


def bell(z_exit, length, r_throat, r_exit, color=NOZZLE, **kw):
    """Engine bell from the throat (top) down to the exit at z_exit, as a shell."""
    zt = z_exit + length
    prof = [(zt, r_throat), (zt - 0.15 * length, r_throat * 1.15), (zt - 0.45 * length, r_exit * 0.72),
            (zt - 0.8 * length, r_exit * 0.95), (z_exit, r_exit)]
    return lathe(prof, color, wall=max(0.02, 0.04 * r_exit), specular=0.55, metallic=0.5, segments=24, **kw)


def node(name, components=None, children=None, position=None, rotation=None, scale=None, active=None):
    n = {"name": name}
    if active is not None:
        n["active"] = active
    if position is not None:
        n["position"] = [round(v, 4) for v in position]
    if rotation is not None:
        n["rotation"] = list(rotation)
    if scale is not None:
        n["scale"] = scale
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def mesh(parts):
    return {"type": "ModelMesh", "parts": parts}


def stage(empty, fuel, length, diameter, payload=0, isp=0, thrust=0):
    return {"type": "SpaceshipComponent", "emptyMass": empty, "fuelMass": fuel, "payloadMass": payload,
            "length": length, "diameter": diameter, "specific_impulse": isp, "thrust": thrust}


def thruster(name, position, style, length, radius, rotation=None, extra=None):
    comps = [{"type": "Thruster", "style": style, "length": length, "radius": radius}]
    if extra:
        comps += extra
    return node(name, comps, position=position, rotation=rotation)


def smoke(size, speed, lifetime, rate=30, color=(0.92, 0.92, 0.9, 0.45), spread=5):
    """Exhaust trail of a booster (switched on only in an atmosphere)."""
    return {"type": "ParticleSystem", "startColor": list(color), "startSize": size, "startSpeed": speed,
            "lifetime": lifetime, "rate": rate, "spread": spread, "direction": [0, 0, -1],
            "maxParticles": int(rate * lifetime) + 8, "additive": False}


def glow(size, speed, lifetime, direction=(0, 0, -1), rate=40, color=(1.0, 0.45, 0.18, 0.0)):
    """Re-entry glow: the flight animation sets the alpha of its colour."""
    return {"type": "ParticleSystem", "startColor": list(color), "startSize": size, "startSpeed": speed,
            "lifetime": lifetime, "rate": rate, "spread": 25, "direction": list(direction),
            "maxParticles": int(rate * lifetime) + 8, "additive": True}


def plume(size, speed, lifetime, color, rate=30, spread=8):
    """A glowing exhaust plume drawn as particles (pulse units, ramjet exhaust)."""
    return {"type": "ParticleSystem", "startColor": list(color), "startSize": size, "startSpeed": speed,
            "lifetime": lifetime, "rate": rate, "spread": spread, "direction": [0, 0, -1],
            "maxParticles": int(rate * lifetime) + 8, "additive": True}


def shifted(parts, children, dz):
    """Moves a model's parts and children along z (to put its origin where the stack expects it)."""
    for p in parts:
        at = p.get("at", [0, 0, 0])
        p["at"] = [at[0], at[1], round(at[2] + dz, 4)]
    for c in children or []:
        pos = c.get("position", [0, 0, 0])
        c["position"] = [pos[0], pos[1], round(pos[2] + dz, 4)]
    return parts, children


def template(name, comp, parts, children=None, rotation=None):
    return node(name, [comp, mesh(parts)], children, rotation=rotation, active=False)


def ogive(z_base, length, radius, steps=8, tip=0.0):
    """Tangent-ogive nose from z_base (full radius) to z_base + length."""
    rho = (radius * radius + length * length) / (2 * radius)
    pts = []
    for i in range(steps + 1):
        x = length * i / steps  # distance from the base
        r = math.sqrt(max(rho * rho - x * x, 0)) + radius - rho
        pts.append((z_base + x, max(r, tip if i == steps else 0)))
    pts[-1] = (z_base + length, tip)
    return pts
