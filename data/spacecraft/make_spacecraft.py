#!/usr/bin/env python3
"""Writes spaceships.json: the fleet node with the lift-off platform, the root
of a craft's model, the 29 stage templates and the six satellite models.

Every model is built from the published dimensions in SOURCES.md (metres,
kilograms): surfaces of revolution from profile points, outlines extruded
into wings, fins and panels, boxes, tubes and trusses, each part with its own
colour and material. The long axis of a stage is z with the nose towards +z;
"up" (+y) is the side away from the planet during an ascent.

The order of the fleet's children is fixed (the fleet binds them by index),
and so are the child indices of the engine flames, exhaust effects and
fairing halves inside each template: the assembly finds them by index.

Run it after changing a model: python3 data/spacecraft/make_spacecraft.py
(--compare only checks that spaceships.json is what it would write).
"""
import json
import math
import os
import sys

# The colours and shapes the models are made of (model_parts.py, beside this
# script: Python puts a script's own folder on the path).
from model_parts import (
    WHITE, SHUTTLE_WHITE, TILE_BLACK, RCC_GREY, ET_ORANGE, ET_DARK, SLS_ORANGE, SLS_TAN, NOZZLE,
    NOZZLE_DARK, BLACK, DARK_GREY, GREY, LIGHT_GREY, SILVER, GOLD, COPPER, SOLAR_BLUE, SOLAR_GOLD,
    CHERRY, STEEL, KAPTON_PURPLE, PAD_GREY, CONCRETE, TOWER_RED, part, lathe, extrude, box, tube,
    sphere, truss, bell, node, mesh, stage, thruster, smoke, glow, plume, shifted, template, ogive)

# ---------------------------------------------------------------- Space Shuttle

SHUTTLE_LEN = 37.24
SHUTTLE_HALF = SHUTTLE_LEN / 2


def space_shuttle():
    n = SHUTTLE_HALF  # nose at +n, tail at -n
    parts = []
    # Fuselage: forward 13.4 m (rounded nose), mid 18.3 m (payload bay), aft 5.5 m.
    z_fwd = n - 13.4
    parts.append(box((5.2, 4.9, n - 13.4 + n - 0.2), SHUTTLE_WHITE, at=(0, 0.05, (z_fwd + (-n + 0.2)) / 2)))
    parts.append(box((5.26, 0.2, 31.2), TILE_BLACK, at=(0, -2.45, -2.3)))  # belly tiles
    parts.append(box((5.0, 0.12, 18.3), [0.85, 0.85, 0.82], at=(0, 2.55, -3.9)))  # payload bay doors
    parts.append(box((0.07, 0.05, 18.3), DARK_GREY, at=(0, 2.62, -3.9)))  # door seam
    nose = [(z_fwd - 0.01, 2.6), (z_fwd + 4.0, 2.6), (z_fwd + 7.5, 2.45), (z_fwd + 10.0, 2.05),
            (z_fwd + 11.8, 1.45), (z_fwd + 12.8, 0.85), (n, 0.0)]
    parts.append(lathe(nose, SHUTTLE_WHITE, scale=[1.0, 0.96, 1.0], at=(0, 0.05, 0)))
    parts.append(lathe([(z_fwd + 11.6, 1.5), (z_fwd + 12.8, 0.87), (n + 0.02, 0.0)], RCC_GREY, at=(0, 0.03, 0)))
    # Black chin and underside of the nose, and the cockpit windows.
    parts.append(sphere(1.0, TILE_BLACK, at=(0, -1.55, z_fwd + 6.0), scale=[2.55, 1.0, 6.6]))
    parts.append(sphere(1.0, SHUTTLE_WHITE, at=(0, 1.75, z_fwd + 7.2), scale=[2.1, 1.35, 3.6]))  # crew cabin
    for x, w in ((-1.2, 0.9), (0.0, 1.0), (1.2, 0.9)):
        parts.append(box((w, 0.5, 0.12), BLACK, at=(x, 2.55, z_fwd + 9.55), rotation=[-52, 0, 0], specular=0.9))
    parts.append(box((4.2, 0.4, 0.5), BLACK, at=(0, 2.2, z_fwd + 9.85), rotation=[-30, 0, 0], specular=0.9))
    # Double-delta wing: strake swept 81 degrees, main wing 45 degrees, span 23.79 m.
    wing = [(2.3, 5.5), (4.3, -7.0), (11.895, -14.6), (11.895, -16.4), (2.3, -17.9)]
    parts.append(extrude(wing, "xz", 0.55, SHUTTLE_WHITE, at=(0, -1.85, 0), mirror="x"))
    parts.append(extrude(wing, "xz", 0.45, TILE_BLACK, at=(0, -2.35, 0), mirror="x"))
    parts.append(extrude([(2.3, 3.0), (4.3, -7.0), (11.9, -14.6), (11.95, -14.75), (4.25, -7.2), (2.3, 2.5)],
                         "xz", 1.0, RCC_GREY, at=(0, -2.1, 0), mirror="x"))  # leading edge
    parts.append(extrude([(3.2, -16.1), (11.8, -16.1), (11.8, -16.35), (3.2, -17.75)], "xz", 0.62, DARK_GREY,
                         at=(0, -2.05, 0), mirror="x"))  # elevon line
    # Vertical tail (leading edge swept 45 degrees) with its split rudder.
    fin = [(2.4, -9.3), (10.4, -16.2), (10.4, -18.0), (2.4, -18.6)]
    parts.append(extrude(fin, "yz", 0.7, SHUTTLE_WHITE))
    parts.append(extrude([(2.4, -9.3), (10.4, -16.2), (10.4, -16.45), (2.4, -9.7)], "yz", 0.76, TILE_BLACK))
    parts.append(extrude([(3.2, -17.0), (10.3, -17.2), (10.3, -17.3), (3.2, -17.1)], "yz", 0.75, DARK_GREY))
    # OMS/RCS pods either side of the fin: 6.6 m long.
    for sx in (-1, 1):
        parts.append(sphere(1.0, SHUTTLE_WHITE, at=(sx * 1.75, 2.35, -15.0), scale=[1.45, 1.2, 3.6]))
        parts.append(bell(-19.0, 1.3, 0.22, 0.55, at=(sx * 1.85, 2.6, 0)))
    # Main engine section: three RS-25 (one above, two below), body flap under them.
    parts.append(box((5.6, 5.2, 1.2), DARK_GREY, at=(0, 0.2, -n + 0.1)))
    for pos in ((0, 1.25), (-1.35, -0.9), (1.35, -0.9)):
        parts.append(bell(-n - 4.0, 3.6, 0.55, 1.15, at=(pos[0], pos[1], 0)))
        parts.append(lathe([(-n - 0.45, 0.6), (-n + 0.2, 0.75)], NOZZLE_DARK, at=(pos[0], pos[1], 0)))
    parts.append(box((5.4, 0.45, 2.6), TILE_BLACK, at=(0, -2.35, -n - 1.0)))  # body flap
    # Children: 0..2 the main engines, 3 the re-entry glow under the nose and belly.
    kids = [thruster("SSME %d" % (i + 1), (x, y, -n - 4.05), "Hydrolox", 22.0, 1.1)
            for i, (x, y) in enumerate(((0, 1.25), (-1.35, -0.9), (1.35, -0.9)))]
    kids.append(node("Re-entry Glow", [glow(7.0, 60.0, 0.5, direction=(0, -0.25, -1))], position=(0, -3.2, 9.0)))
    comp = stage(78000, 10800, SHUTTLE_LEN, 5.2, payload=24400, isp=316, thrust=53400)
    # The stack hangs below the orbiter's nose: the origin is there.
    parts, kids = shifted(parts, kids, -SHUTTLE_HALF)
    return template("SpaceShuttle", comp, parts, kids)


ET_LEN, ET_DIA = 46.9, 8.4
ET_NOSE = 14.14  # the stack puts the tank's nose 16.6 m ahead of the orbiter's


def external_tank():
    r = ET_DIA / 2
    top = ET_NOSE
    lox_base = top - 15.0
    inter_base = lox_base - 6.9
    bottom = top - ET_LEN
    parts = []
    nose = [(top - 1.3, 0.22), (top - 0.05, 0.12), (top, 0.0)]
    parts.append(lathe(ogive(lox_base + 4.0, 11.0 - 1.3, r, steps=10, tip=0.22) + nose[1:], ET_ORANGE, segments=36))
    parts.append(lathe([(lox_base - 0.05, r), (lox_base + 4.05, r)], ET_ORANGE, segments=36))
    parts.append(lathe([(inter_base, r + 0.03), (lox_base, r + 0.03)], ET_DARK, segments=36))
    for i in range(1, 6):  # intertank ribs
        z = inter_base + i * 6.9 / 6
        parts.append(lathe([(z - 0.06, r + 0.06), (z + 0.06, r + 0.06)], [0.52, 0.27, 0.11], segments=36))
    parts.append(lathe([(bottom, 0.0), (bottom + 0.7, 2.4), (bottom + 1.7, 3.6), (bottom + 3.2, r),
                        (inter_base + 0.05, r)], ET_ORANGE, segments=36))
    # Feed lines and the cable tray on the orbiter side (+y), crossbeam for the boosters.
    parts.append(tube((0.75, r + 0.25, lox_base + 2.0), (0.75, r + 0.25, bottom + 3.0), 0.22, ET_DARK))
    parts.append(tube((-0.7, r + 0.15, top - 6.0), (-0.7, r + 0.15, bottom + 3.0), 0.14, ET_DARK))
    parts.append(box((12.2, 0.55, 0.7), ET_DARK, at=(0, 0, inter_base + 3.5)))
    parts.append(tube((0, r, inter_base + 3.4), (0, r + 2.6, inter_base + 2.6), 0.16, GREY))  # forward bipod
    for sx in (-1, 1):
        parts.append(tube((sx * 1.6, r * 0.7, bottom + 2.5), (sx * 2.1, r + 2.2, bottom + 2.0), 0.16, GREY))
        parts.append(tube((sx * r * 0.9, 0, bottom + 2.6), (sx * 4.8, 0, bottom + 2.6), 0.18, GREY))
    # Child 0: the re-entry glow of a free-flying tank.
    kids = [node("Re-entry Glow", [glow(9.0, 60.0, 0.5)], position=(0, 0, bottom))]
    return template("STS_ExternalTank", stage(26500, 720000, ET_LEN, ET_DIA, isp=452), parts, kids)


SRB_LEN, SRB_DIA = 45.46, 3.71
SRB_NOSE = 9.28  # the stack puts the booster noses 10.7 m behind the tank's


def shuttle_booster():
    # The template turns its long axis onto its own x axis, so that the
    # second booster, spun about that axis, shows its attach side inwards.
    r = SRB_DIA / 2
    top = SRB_NOSE
    base = top - SRB_LEN
    prof = [(base + 1.0, 2.6), (base + 2.9, 2.02), (base + 3.4, r), (top - 6.3, r), (top - 5.4, r + 0.02),
            (top - 4.6, r * 0.96), (top - 2.4, 1.05), (top - 0.6, 0.45), (top, 0.0)]
    rot = [0, 90, 0]  # part z onto the template's x
    parts = [lathe(prof, WHITE, rotation=rot, segments=32, specular=0.25)]
    for z in (top - 5.6, base + 12.0, base + 20.5, base + 29.0):  # segment joints and the forward skirt ring
        parts.append(lathe([(z - 0.15, r + 0.04), (z + 0.15, r + 0.04)], LIGHT_GREY, rotation=rot))
    parts.append(lathe([(base + 0.9, 2.62), (base + 1.25, 2.62)], DARK_GREY, rotation=rot))
    parts.append(bell(base - 0.0, 2.2, 1.1, 1.9, color=DARK_GREY, rotation=rot))
    # Attach hardware and the cable tunnel on the tank side (template -z).
    parts.append(box((1.0, 0.6, 0.6), GREY, at=(top - 13.0, 0, -r - 0.25)))
    parts.append(box((1.2, 0.8, 0.7), GREY, at=(base + 3.5, 0, -r - 0.3)))
    parts.append(box((30.0, 0.35, 0.3), LIGHT_GREY, at=(base + 18.0, 0.0, -r - 0.1)))
    kids = [
        thruster("Nozzle Flame", (base, 0, 0), "Solid", 38.0, 1.85, rotation=[0, 90, 0]),
        node("Smoke Trail", [smoke(9.0, 55.0, 3.5)], position=(base - 3.0, 0, 0), rotation=[0, 90, 0]),
    ]
    comp = stage(91000, 500000, SRB_LEN, SRB_DIA, isp=268, thrust=12.5e6)
    return template("STS_BoosterRocket", comp, parts, kids, rotation=[0, -90, 0])


# ---------------------------------------------------------------- SLS

SLS_CORE_LEN = 58.6  # tanks and forward skirt; the engine section is a stage of its own
SLS_ENGINES_LEN = 10.0  # boat tail and the four RS-25 below it
SLS_DIA = 8.4
SLS_BOOSTER_LEN, SLS_BOOSTER_DIA = 53.9, 3.7
SLS_BOOSTER_OFFSET = 2.5  # the booster's axis sits outside its node (the node is at the core)
FAIRING_LEN, FAIRING_DIA = 27.4, 8.4


def sls_core():
    r = SLS_DIA / 2
    L = SLS_CORE_LEN
    parts = [lathe([(0, r), (L, r)], SLS_ORANGE, segments=40)]
    for z, c in ((L - 4.0, SLS_TAN), (L * 0.7, SLS_TAN), (L * 0.28, SLS_TAN)):
        parts.append(lathe([(z - 0.12, r + 0.03), (z + 0.12, r + 0.03)], c, segments=40))
    parts.append(lathe([(L - 0.4, r + 0.02), (L, r + 0.02)], WHITE, segments=40))
    parts.append(tube((0, r + 0.3, 1.0), (0, r + 0.3, L - 6.0), 0.28, SLS_TAN))  # LOX feed line
    parts.append(tube((1.0, r + 0.18, 1.0), (1.0, r + 0.18, L - 2.0), 0.12, SLS_TAN))  # cable tray
    for sx in (-1, 1):  # booster attach fittings
        parts.append(box((0.8, 0.8, 1.4), GREY, at=(sx * (r + 0.2), 0, L - 12.0)))
    comp = stage(85275 * 0.85, 987000, L, SLS_DIA, isp=452)
    return template("SLS_MainModule", comp, parts)


SLS_ENGINE_XY = 1.65


def sls_engines():
    r = SLS_DIA / 2
    L = SLS_ENGINES_LEN
    parts = [lathe([(3.6, 3.2), (4.8, 3.75), (6.5, r), (L, r)], SLS_ORANGE, segments=40),
             lathe([(3.55, 3.25), (3.7, 3.25)], DARK_GREY, segments=40),
             box((0.3, 0.3, 3.4), GREY, at=(r - 0.3, 0, L - 2.2), copies=4, copyPhase=45)]
    for i in range(4):
        x = SLS_ENGINE_XY * (1 if i in (0, 3) else -1)
        y = SLS_ENGINE_XY * (1 if i < 2 else -1)
        parts.append(bell(0.15, 3.8, 0.55, 1.15, at=(x, y, 0)))
        parts.append(lathe([(3.9, 0.65), (4.3, 0.8)], NOZZLE_DARK, at=(x, y, 0)))
    kids = []
    for i in range(4):
        x = SLS_ENGINE_XY * (1 if i in (0, 3) else -1)
        y = SLS_ENGINE_XY * (1 if i < 2 else -1)
        kids.append(thruster("RS-25 %d" % (i + 1), (x, y, 0.1), "Hydrolox", 32.0, 1.1))
    comp = stage(85275 * 0.15, 0, L, SLS_DIA, isp=452, thrust=4 * 1.86e6)
    return template("SLS_MainEngines", comp, parts, kids)


def sls_booster():
    r = SLS_BOOSTER_DIA / 2
    L = SLS_BOOSTER_LEN
    x0 = -SLS_BOOSTER_OFFSET
    prof = [(0.9, 2.45), (3.4, 2.05), (4.0, r), (L - 8.0, r), (L - 6.6, r * 0.97), (L - 3.5, 1.2),
            (L - 1.0, 0.5), (L, 0.0)]
    parts = [lathe(prof, WHITE, at=(x0, 0, 0), segments=32, specular=0.25)]
    for z in (4.5, 13.8, 23.1, 32.4, 41.7):
        parts.append(lathe([(z - 0.18, r + 0.04), (z + 0.18, r + 0.04)], LIGHT_GREY, at=(x0, 0, 0)))
    parts.append(lathe([(L - 7.2, r + 0.03), (L - 6.7, r + 0.03)], BLACK, at=(x0, 0, 0)))
    parts.append(bell(-1.2, 2.3, 1.05, 1.9, color=DARK_GREY, at=(x0, 0, 0)))
    # Struts to the core on the inward side (+x).
    parts.append(box((1.6, 0.7, 0.7), GREY, at=(x0 + r + 0.7, 0, L - 14.0)))
    parts.append(box((1.6, 0.7, 0.7), GREY, at=(x0 + r + 0.7, 0, 4.5)))
    kids = [
        thruster("Nozzle Flame", (x0, 0, -1.2), "Solid", 42.0, 1.85),
        node("Smoke Trail", [smoke(10.0, 60.0, 3.5)], position=(x0, 0, -4.0)),
    ]
    comp = stage(97700, 628000, L, SLS_BOOSTER_DIA, isp=269, thrust=16e6)
    return template("SLS_BoosterRocket", comp, parts, kids)


def fairing_half(arc, name):
    r = FAIRING_DIA / 2
    L = FAIRING_LEN
    prof = [(0, r)] + ogive(L * 0.62, L * 0.38, r, steps=10, tip=0.35)
    prof.append((L, 0.0))
    parts = [lathe(prof, WHITE, arc=arc, wall=0.12, segments=40, specular=0.3),
             lathe([(0, r + 0.02), (0.4, r + 0.02)], LIGHT_GREY, arc=arc, wall=0.14, segments=40)]
    return node(name, [mesh(parts)])


def sls_fairing():
    kids = [fairing_half([-90, 90], "Fairing Half +x"), fairing_half([90, 270], "Fairing Half -x")]
    comp = stage(4500, 0, FAIRING_LEN, FAIRING_DIA)
    return node("SLS_Fairing", [comp], kids, active=False)


# ---------------------------------------------------------------- X-33 lander

X33_LEN, X33_SPAN = 21.0, 20.7


def x33():
    h = X33_LEN / 2  # origin at the middle, nose +z
    parts = []
    # Lifting body: a wedge, wide and flat at the base, round-nosed.
    plan = [(0.0, h), (1.6, h - 1.0), (3.6, h - 5.0), (6.2, -h + 3.0), (6.3, -h), (-6.3, -h), (-6.2, -h + 3.0),
            (-3.6, h - 5.0), (-1.6, h - 1.0)]
    parts.append(extrude(plan, "xz", 2.2, [0.78, 0.78, 0.8], at=(0, 0.55, 0), specular=0.35))
    parts.append(extrude(plan, "xz", 1.0, [0.38, 0.38, 0.4], at=(0, -0.95, 0), specular=0.5, metallic=0.4))
    parts.append(sphere(1.0, [0.8, 0.8, 0.82], at=(0, 1.5, -1.5), scale=[4.2, 1.4, 8.5]))  # conformal tanks
    parts.append(sphere(1.0, [0.8, 0.8, 0.82], at=(0, 0.6, h - 2.2), scale=[1.6, 1.0, 2.4]))  # nose
    # Canted fins at the rear corners and the twin vertical tails.
    fin = [(0.0, -h + 4.5), (3.4, -h + 0.5), (3.4, -h - 0.3), (0.0, -h)]
    parts.append(extrude(fin, "xz", 0.35, [0.78, 0.78, 0.8], at=(6.2, -0.2, 0), rotation=[0, 0, 20]))
    parts.append(extrude(fin, "xz", 0.35, [0.78, 0.78, 0.8], at=(-6.2, -0.2, 0), rotation=[0, 0, -20],
                         scale=[-1, 1, 1]))
    tail = [(0.0, -h + 5.0), (3.6, -h + 1.2), (3.6, -h + 0.2), (0.0, -h + 0.2)]
    parts.append(extrude(tail, "yz", 0.3, [0.78, 0.78, 0.8], at=(4.2, 1.3, 0), rotation=[0, 0, -10]))
    parts.append(extrude(tail, "yz", 0.3, [0.78, 0.78, 0.8], at=(-4.2, 1.3, 0), rotation=[0, 0, 10]))
    # Two linear aerospikes at the blunt base.
    for sx in (-1, 1):
        parts.append(extrude([(-2.6, 0.0), (2.6, 0.0), (2.6, -0.3), (-2.6, -0.3)], "xz", 1.6, NOZZLE,
                             at=(sx * 3.0, -0.2, -h), specular=0.5, metallic=0.5))
        parts.append(extrude([(-2.4, 0.0), (2.4, 0.0), (0.0, -1.6)], "xy", 5.0, DARK_GREY,
                             at=(sx * 3.0, -0.2, -h - 1.6), rotation=[0, 0, 0]))
    kids = [thruster("Aerospike %d" % (i + 1), (sx * 3.0, -0.2, -h - 0.4), "Hydrolox", 14.0, 1.6)
            for i, sx in enumerate((-1, 1))]
    kids.append(node("Re-entry Glow", [glow(7.0, 50.0, 0.5, direction=(0, -0.3, -1))], position=(0, -1.5, 4.0)))
    comp = stage(40000, 95000, X33_LEN, X33_SPAN, payload=500, isp=440, thrust=1.82e6)
    return template("X33", comp, parts, kids)


# ---------------------------------------------------------------- Nuclear ferry

FERRY_EXHAUST_LEN, FERRY_EXHAUST_DIA = 12.0, 10.06
FERRY_FUEL_LEN, FERRY_FUEL_DIA = 33.0, 10.06
FERRY_PAYLOAD_LEN, FERRY_PAYLOAD_DIA = 36.0, 10.06


def ferry_exhaust():
    # Origin at the top: the module hangs below the tank it drives.
    r = FERRY_EXHAUST_DIA / 2
    parts = [lathe([(0, r), (-1.2, r), (-2.6, 2.0), (-3.4, 1.6)], LIGHT_GREY, segments=36),
             lathe([(-3.4, 1.7), (-4.0, 1.7), (-4.0, 2.8), (-4.4, 2.8), (-4.4, 0)], DARK_GREY),  # shadow shield
             truss((0, 0, -1.0), (0, 0, -5.0), 3.6, 2, 0.08, GREY)]
    for i in range(4):  # a cluster of four NERVA engines
        a = math.radians(45 + 90 * i)
        x, y = 2.3 * math.cos(a), 2.3 * math.sin(a)
        parts.append(lathe([(-4.6, 0.7), (-6.6, 0.7), (-7.0, 0.5)], STEEL, at=(x, y, 0), specular=0.5,
                           metallic=0.4))
        parts.append(bell(-FERRY_EXHAUST_LEN, 5.0, 0.45, 1.25, at=(x, y, 0)))
    kids = []
    for i in range(4):
        a = math.radians(45 + 90 * i)
        extra = [plume(2.5, 80.0, 0.4, (0.7, 0.55, 1.0, 0.25), rate=20)] if i == 0 else None
        kids.append(thruster("NERVA %d" % (i + 1), (2.3 * math.cos(a), 2.3 * math.sin(a), -FERRY_EXHAUST_LEN),
                             "Nuclear", 30.0, 1.2, extra=extra))
    comp = stage(4 * 18144 * 0.7, 0, FERRY_EXHAUST_LEN, FERRY_EXHAUST_DIA, isp=841, thrust=4 * 334000)
    return template("NuclearFerry_Exhaust", comp, parts, kids)


def ferry_fuel():
    r = FERRY_FUEL_DIA / 2
    L = FERRY_FUEL_LEN
    parts = [lathe([(0, 0), (0.4, 2.6), (1.4, 4.2), (2.8, r), (L - 2.8, r), (L - 1.4, 4.2), (L - 0.4, 2.6),
                    (L, 0)], [0.88, 0.88, 0.86], segments=40, specular=0.35)]
    for z in (L * 0.25, L * 0.5, L * 0.75):
        parts.append(lathe([(z - 0.2, r + 0.03), (z + 0.2, r + 0.03)], LIGHT_GREY, segments=40))
    parts.append(box((0.4, 0.4, L - 4), GREY, at=(0, r + 0.1, L / 2)))
    kids = [node("Re-entry Glow", [glow(9.0, 60.0, 0.5)], position=(0, 0, 0))]
    comp = stage(30000, 140000, L, FERRY_FUEL_DIA)
    return template("NuclearFerry_Fuel", comp, parts, kids)


def ferry_payload():
    # Docking truss, then the crew and cargo module with its arrays and nose.
    r = FERRY_PAYLOAD_DIA / 2
    L = FERRY_PAYLOAD_LEN
    parts = [truss((0, 0, 0), (0, 0, 12.0), 5.0, 4, 0.1, GREY),
             lathe([(12.0, 0), (12.2, r), (L - 8.0, r), (L - 5.0, 3.6), (L - 3.0, 2.2), (L - 3.0, 1.0), (L, 1.0),
                    (L, 0)], WHITE, segments=36),
             box((6.0, 0.08, 2.8), SOLAR_BLUE, at=(r + 3.0, 0, L - 14.0), specular=0.8, mirror="x"),
             box((0.3, 0.3, 0.8), GREY, at=(0, r + 0.1, L - 12.0), copies=6)]
    comp = stage(9000, 0, L, FERRY_PAYLOAD_DIA, payload=45000)
    return template("NuclearFerry_Payload", comp, parts)


# ---------------------------------------------------------------- Lewis ion rocket

ION_LEN = 86.0  # spine from the thruster ring to the bow
ION_HAB_LEN, ION_HAB_DIA = 24.0, 40.0
ION_FUEL_LEN, ION_FUEL_DIA = 22.0, 16.0
ION_ARRAY = (100.0, 20.0)  # two wings for about a megawatt at 1 AU


def ion_thruster_ring():
    """25 thrusters in two rings around the lander's bay at the stern."""
    pos = []
    for i in range(25):
        if i < 10:
            a, rr = 2 * math.pi * i / 10, 6.0
        else:
            a, rr = 2 * math.pi * (i - 10) / 15 + 0.2, 8.6
        pos.append((rr * math.cos(a), rr * math.sin(a)))
    return pos


def ion_main():
    # The modules keep their template positions: the spine runs forward from
    # the thruster ring (z = 2), with the lander docked in the ring's middle.
    parts = [truss((0, 0, 4.0), (0, 0, ION_LEN), 4.0, 20, 0.12, LIGHT_GREY, segments=6),
             lathe([(1.5, 10.0), (2.5, 10.0)], DARK_GREY, wall=6.0, segments=40),
             truss((0, 0, 3.0), (0, 0, 8.0), 12.0, 2, 0.12, LIGHT_GREY)]
    w, hgt = ION_ARRAY
    for sx in (-1, 1):  # solar wings on a cross mast
        # The wing is framed by spars thick enough to stay one solid line
        # when it is seen edge-on from behind the craft (a bare 10 cm sheet
        # and 6 cm truss rods break up into dashes across the picture).
        tip = sx * (w + 4.0)
        parts.append(truss((sx * 2.0, 0, 30.0), (tip, 0, 30.0), 1.2, 20, 0.06, LIGHT_GREY))
        parts.append(tube((sx * 2.0, 0, 30.0), (tip, 0, 30.0), 0.3, LIGHT_GREY))
        parts.append(box((w, 0.3, hgt), SOLAR_BLUE, at=(sx * (w / 2 + 4.0), 0.0, 30.0), specular=0.85))
        for zEdge in (30.0 - hgt / 2, 30.0 + hgt / 2):
            parts.append(tube((sx * 4.0, 0, zEdge), (tip, 0, zEdge), 0.22, LIGHT_GREY))
        parts.append(tube((tip, 0, 30.0 - hgt / 2), (tip, 0, 30.0 + hgt / 2), 0.22, LIGHT_GREY))
        for k in range(1, 10):
            parts.append(box((0.15, 0.34, hgt), LIGHT_GREY, at=(sx * (4.0 + k * w / 10), 0.0, 30.0)))
    # Radiators above and below the spine: rows of panels fed by a coolant
    # header along the spine, with a frame at each end, so that they read as
    # radiators and not as one flat grey sheet.
    for sy in (-1, 1):
        parts.append(tube((0, sy * 2.2, -1.0), (0, sy * 2.2, 29.0), 0.45, GREY))
        for k in range(5):
            y = sy * (2.8 + 3.15 * k + 1.4)
            parts.append(box((0.2, 2.8, 29.0), [0.80, 0.81, 0.82], at=(0, y, 14.0), specular=0.5))
            for z in (2.0, 8.0, 14.0, 20.0, 26.0):  # coolant channels across each panel
                parts.append(box((0.28, 2.8, 0.25), GREY, at=(0, y, z)))
        for z in (-0.6, 28.6):
            parts.append(tube((0, sy * 2.2, z), (0, sy * 18.8, z), 0.25, GREY))
    for x, y in ion_thruster_ring():
        parts.append(lathe([(1.5, 0.0), (1.5, 0.95), (0.9, 0.9)], GREY, at=(x, y, 0), segments=12))
    kids = [thruster("Ion Thruster %d" % (i + 1), (x, y, 0.85), "Ion", 40.0, 0.85)
            for i, (x, y) in enumerate(ion_thruster_ring())]
    kids.append(node("Re-entry Glow", [glow(12.0, 60.0, 0.5)], position=(0, 0, 0)))
    comp = stage(60000, 0, ION_LEN, 20.0, isp=5000, thrust=25 * 2.5)
    return template("LewisIonRocket_MainModule", comp, parts, kids)


def ion_habitation():
    # A ring habitat near the bow, spun about the spine.
    R = ION_HAB_DIA / 2 - 2.0
    z = 72.0
    parts = [lathe([(z - 4.0, 0), (z - 4.0, 3.0), (z + 4.0, 3.0), (z + 4.0, 0)], WHITE),
             tube((0, 0, z), (R - 1.5, 0, z), 0.6, LIGHT_GREY, copies=4),
             lathe([(z - 1.5, R + 2.0), (z + 1.5, R + 2.0)], WHITE, wall=4.0, segments=48),
             box((1.0, 0.5, 0.08), BLACK, at=(R + 2.0, 0, z), copies=12, rotation=[0, 90, 0], specular=0.9)]
    comp = stage(45000, 0, ION_HAB_LEN, ION_HAB_DIA, payload=20000)
    return template("LewisIonRocket_Habitation", comp, parts)


def ion_fuel():
    # Propellant tanks clustered on the spine behind the solar wings.
    parts = []
    for i in range(6):
        a = math.radians(60 * i)
        for z in (46.0, 54.0):
            parts.append(sphere(3.2, SILVER, at=(4.6 * math.cos(a), 4.6 * math.sin(a), z), specular=0.7,
                                metallic=0.6))
    parts.append(lathe([(42.0, 2.2), (58.0, 2.2)], GREY))
    comp = stage(9000, 120000, ION_FUEL_LEN, ION_FUEL_DIA)
    return template("LewisIonRocket_Fuel", comp, parts)


def ion_lander():
    # A squat chemical lander with four legs, docked at the bow.
    parts = [lathe([(-7.0, 0), (-7.0, 3.0), (-4.5, 3.4), (-2.0, 3.0), (-1.0, 1.6), (0, 0)], [0.85, 0.8, 0.7],
                   segments=32),
             lathe([(-5.0, 3.45), (-4.2, 3.45)], GOLD, metallic=1, specular=0.7),
             tube((2.8, 0, -5.0), (4.6, 0, -9.0), 0.15, GREY, copies=4, copyPhase=45),
             box((1.2, 0.15, 1.2), GREY, at=(4.6, 0, -9.0), copies=4, copyPhase=45),
             box((0.9, 0.9, 0.08), BLACK, at=(0, 2.9, -2.2), rotation=[-55, 0, 0], specular=0.9)]
    for i in range(4):
        a = math.radians(45 + 90 * i)
        parts.append(bell(-7.9, 1.0, 0.2, 0.45, at=(1.7 * math.cos(a), 1.7 * math.sin(a), 0)))
    kids = []
    for i in range(4):
        a = math.radians(45 + 90 * i)
        kids.append(thruster("Descent Engine %d" % (i + 1), (1.7 * math.cos(a), 1.7 * math.sin(a), -7.95),
                             "Hypergolic", 7.0, 0.45))
    kids.append(node("Re-entry Glow", [glow(6.0, 40.0, 0.5)], position=(0, 0, -7.0)))
    comp = stage(8000, 12000, 8.0, 7.0, payload=2000, isp=320, thrust=4 * 30000)
    return template("LewisIonRocketLander", comp, parts, kids)


# ---------------------------------------------------------------- Project Orion

ORION_PLATE_LEN, ORION_PLATE_DIA = 9.0, 10.0  # NASA/Saturn V "10-metre" ship
ORION_FUEL_LEN, ORION_FUEL_DIA = 18.0, 10.0
ORION_SPINE_LEN, ORION_SPINE_DIA = 18.0, 3.0
ORION_PAYLOAD_LEN, ORION_PAYLOAD_DIA = 12.0, 9.0


def orion_plate():
    r = ORION_PLATE_DIA / 2
    parts = [lathe([(0, r), (0.6, r), (0.9, r - 0.6), (1.1, 0)], STEEL, segments=48, specular=0.5, metallic=0.4),
             lathe([(-0.05, 0), (-0.05, r - 0.2), (0.0, r)], DARK_GREY, segments=48)]
    for i in range(3):  # stacked toroidal gas bags of the primary shock absorber
        z = 1.4 + i * 1.0
        parts.append(lathe([(z - 0.45, r - 0.4), (z + 0.45, r - 0.4)], [0.3, 0.3, 0.3], wall=3.2, segments=40))
    for i in range(6):  # secondary absorber: telescoping pistons
        a = math.radians(60 * i)
        parts.append(tube((3.2 * math.cos(a), 3.2 * math.sin(a), 4.2), (2.6 * math.cos(a), 2.6 * math.sin(a), 9.0),
                          0.35, SILVER, specular=0.8, metallic=0.6))
    kids = [
        node("Pulse Plume", [plume(9.0, 25.0, 0.35, (1.0, 0.92, 0.8, 0.7), rate=3, spread=35)],
             position=(0, 0, -2.0)),
        node("Re-entry Glow", [glow(9.0, 60.0, 0.5)], position=(0, 0, -0.5)),
    ]
    comp = stage(100000, 0, ORION_PLATE_LEN, ORION_PLATE_DIA, isp=2000)
    return template("Orion_PusherPlate", comp, parts, kids)


def orion_fuel():
    # The magazine of pulse units around the spine.
    r = ORION_FUEL_DIA / 2
    parts = [lathe([(0, 2.0), (1.5, r - 0.6), (ORION_FUEL_LEN - 1.5, r - 0.6), (ORION_FUEL_LEN, 2.0)],
                   [0.46, 0.48, 0.45], segments=36)]
    for i in range(12):
        a = math.radians(30 * i)
        parts.append(lathe([(1.0, 0.55), (ORION_FUEL_LEN - 1.0, 0.55)], [0.62, 0.6, 0.4],
                           at=((r - 0.5) * math.cos(a), (r - 0.5) * math.sin(a), 0), segments=10))
    comp = stage(50000, 400000, ORION_FUEL_LEN, ORION_FUEL_DIA)
    return template("Orion_Fuel", comp, parts)


def orion_spine():
    parts = [lathe([(0, 1.5), (ORION_SPINE_LEN, 1.5)], DARK_GREY, segments=20),
             truss((0, 0, 0), (0, 0, ORION_SPINE_LEN), 2.6, 6, 0.08, GREY)]
    comp = stage(15000, 0, ORION_SPINE_LEN, ORION_SPINE_DIA)
    return template("Orion_FuelSpine", comp, parts)


def orion_payload():
    r = ORION_PAYLOAD_DIA / 2
    L = ORION_PAYLOAD_LEN
    parts = [lathe([(0, 3.0), (1.2, r), (L - 3.5, r), (L - 1.2, 3.0), (L, 1.2), (L, 0)], WHITE, segments=36),
             box((0.9, 0.5, 0.08), BLACK, at=(0, r - 0.1, L - 4.5), copies=8, specular=0.9),
             lathe([(L * 0.4 - 0.2, r + 0.05), (L * 0.4 + 0.2, r + 0.05)], GOLD, metallic=1, specular=0.7)]
    comp = stage(60000, 0, L, ORION_PAYLOAD_DIA, payload=100000)
    return template("Orion_Payload", comp, parts)


# ---------------------------------------------------------------- Project Daedalus

DAEDALUS_I_LEN, DAEDALUS_I_DIA = 100.0, 100.0
DAEDALUS_II_LEN, DAEDALUS_II_DIA = 90.0, 40.0


def daedalus_stage(length, bell_r, tank_r, tanks, name, comp, truss_w):
    # Origin at the bottom (the rim of the reaction chamber's bell).
    parts = [lathe([(0, bell_r), (length * 0.12, bell_r * 0.92), (length * 0.3, bell_r * 0.55),
                    (length * 0.4, bell_r * 0.18), (length * 0.42, 0)], [0.6, 0.58, 0.55], wall=bell_r * 0.02,
                   segments=48, specular=0.5, metallic=0.5)]
    ring_z = length * 0.45
    parts.append(lathe([(length * 0.4, bell_r * 0.2), (ring_z + 2, bell_r * 0.2)], DARK_GREY, segments=32))
    parts.append(truss((0, 0, length * 0.42), (0, 0, length), truss_w, 8, truss_w * 0.03, LIGHT_GREY))
    # Spherical propellant tanks around the truss.
    for i in range(tanks):
        a = 2 * math.pi * i / tanks
        parts.append(sphere(tank_r, [0.78, 0.78, 0.8], at=((tank_r + truss_w * 0.6) * math.cos(a),
                                                           (tank_r + truss_w * 0.6) * math.sin(a),
                                                           length * 0.55 + tank_r * 0.5),
                            segments=24, specular=0.6, metallic=0.4))
    # Induction loops (ignition) around the chamber mouth.
    parts.append(lathe([(length * 0.05 - 0.6, bell_r * 1.02), (length * 0.05 + 0.6, bell_r * 1.02)], COPPER,
                       wall=bell_r * 0.04, segments=48, metallic=0.8, specular=0.7))
    kids = [thruster("Fusion Exhaust", (0, 0, length * 0.3), "Fusion", length * 2.5, bell_r * 0.6),
            node("Re-entry Glow", [glow(bell_r * 0.5, 80.0, 0.6)], position=(0, 0, 0))]
    return template(name, comp, parts, kids)


# ---------------------------------------------------------------- antimatter rocket

AM_EXHAUST_LEN, AM_EXHAUST_DIA = 30.0, 14.0
AM_FUEL_LEN, AM_FUEL_DIA = 40.0, 10.0
AM_PAYLOAD_LEN, AM_PAYLOAD_DIA = 30.0, 8.0


def antimatter_exhaust():
    # Superconducting magnetic nozzle rings and a gamma shield.
    parts = [lathe([(AM_EXHAUST_LEN - 1.0, 0), (AM_EXHAUST_LEN - 1.0, 6.0), (AM_EXHAUST_LEN, 6.0),
                    (AM_EXHAUST_LEN, 0)], [0.25, 0.25, 0.28]),
             truss((0, 0, 2.0), (0, 0, AM_EXHAUST_LEN - 1.0), 3.0, 6, 0.1, LIGHT_GREY)]
    for i, (z, r) in enumerate(((2.0, 7.0), (7.0, 5.8), (12.0, 4.6), (17.0, 3.5), (22.0, 2.6))):
        parts.append(lathe([(z - 0.6, r), (z + 0.6, r)], COPPER, wall=0.7, segments=40, metallic=0.9,
                           specular=0.8))
        parts.append(tube((0, 1.6, z), (0, r - 0.2, z), 0.12, GREY, copies=4))
    kids = [thruster("Magnetic Nozzle %d" % (i + 1), (sx * 0.01, 0, 2.0), "Antimatter", 110.0, 3.2)
            for i, sx in enumerate((-1, 1))]
    kids.append(node("Re-entry Glow", [glow(10.0, 60.0, 0.5)], position=(0, 0, 0)))
    comp = stage(80000, 0, AM_EXHAUST_LEN, AM_EXHAUST_DIA, isp=2.1e7)
    return template("Antimatter_Exhaust", comp, parts, kids)


def antimatter_fuel():
    # Long thin ship with large radiators; the antiproton traps ride the spine.
    L = AM_FUEL_LEN
    parts = [lathe([(0, 1.6), (L, 1.6)], GREY, segments=20),
             truss((0, 0, 0), (0, 0, L), 4.0, 8, 0.1, LIGHT_GREY),
             box((26.0, 0.15, L * 0.8), [0.88, 0.88, 0.9], at=(15.0, 0, L / 2), mirror="x", specular=0.4)]
    for z in (L * 0.2, L * 0.5, L * 0.8):
        parts.append(lathe([(z - 3.0, 0), (z - 2.0, 4.0), (z + 2.0, 4.0), (z + 3.0, 0)], SILVER, segments=32,
                           specular=0.8, metallic=0.7))
    comp = stage(60000, 150000, L, AM_FUEL_DIA)
    return template("Antimatter_Fuel", comp, parts)


def antimatter_payload():
    L = AM_PAYLOAD_LEN
    r = AM_PAYLOAD_DIA / 2
    parts = [lathe([(0, 2.0), (1.0, r), (L - 6.0, r), (L - 2.0, 2.5), (L, 0)], WHITE, segments=32),
             lathe([(0.6, r + 0.8), (1.6, r + 0.8)], DARK_GREY, wall=1.0, segments=32),  # gamma shield rim
             box((0.6, 0.4, 0.06), BLACK, at=(0, r - 0.05, L - 9.0), copies=8, specular=0.9)]
    comp = stage(40000, 0, L, AM_PAYLOAD_DIA, payload=50000)
    return template("Antimatter_Payload", comp, parts)


# ---------------------------------------------------------------- Bussard ramjet

RAMJET_LEN, RAMJET_DIA = 160.0, 40.0


def ramjet():
    # Origin at the stern. The scoop's field coils form rings at the bow; the
    # magnetic field itself (kilometres across) is not drawn.
    L = RAMJET_LEN
    R = RAMJET_DIA / 2
    parts = [truss((0, 0, 12.0), (0, 0, L - 12.0), 5.0, 16, 0.22, LIGHT_GREY),
             lathe([(L - 6.0, R), (L - 2.0, R)], COPPER, wall=1.6, segments=64, metallic=0.9, specular=0.7),
             lathe([(L - 24.0, R * 0.6), (L - 21.0, R * 0.6)], COPPER, wall=1.2, segments=48, metallic=0.9,
                   specular=0.7),
             tube((0, 2.5, L - 4.0), (0, R - 1.0, L - 4.0), 0.4, GREY, copies=6),
             tube((0, 2.5, L - 22.5), (0, R * 0.6 - 0.8, L - 22.5), 0.35, GREY, copies=6, copyPhase=30),
             tube((0, 0, L - 30.0), (0, 0, L - 4.0), 1.0, DARK_GREY),
             lathe([(0.0, 9.0), (6.0, 7.0), (12.0, 3.5), (15.0, 0)], [0.55, 0.55, 0.58], wall=0.5, segments=40,
                   specular=0.5, metallic=0.5),  # fusion chamber and magnetic nozzle
             lathe([(12.0, 4.5), (26.0, 4.5), (30.0, 0)], DARK_GREY, segments=24),
             lathe([(40.0, 0), (42.0, 6.0), (56.0, 6.0), (58.0, 0)], WHITE, segments=32)]  # crew section
    kids = [thruster("Fusion Exhaust", (0, 0, 4.0), "Fusion", 300.0, 6.0),
            node("Plume", [plume(12.0, 150.0, 0.5, (0.75, 0.55, 1.0, 0.5), rate=40)], position=(0, 0, 0)),
            node("Re-entry Glow", [glow(16.0, 80.0, 0.5)], position=(0, 0, 0))]
    comp = stage(1.0e6, 2.0e6, RAMJET_LEN, RAMJET_DIA, isp=3.0e6)
    return template("Ramjet", comp, parts, kids)


# ---------------------------------------------------------------- Falcon Heavy

FALCON_LEN, FALCON_DIA = 41.2, 3.66
FALCON_INTERSTAGE_LEN = 6.5
FALCON_II_LEN = 13.8
ROADSTER_LEN = 3.946


def octaweb():
    """Nine Merlin positions: eight in a ring around the centre engine.

    Child order: 0..8; child 3 is the centre engine."""
    pos = []
    ring = [(1.25 * math.cos(math.radians(a)), 1.25 * math.sin(math.radians(a))) for a in range(0, 360, 45)]
    for i in range(9):
        if i < 3:
            pos.append(ring[i])
        elif i == 3:
            pos.append((0.0, 0.0))
        else:
            pos.append(ring[i - 1])
    return pos


def falcon_rocket():
    r = FALCON_DIA / 2
    L = FALCON_LEN
    parts = [lathe([(0.6, r), (L, r)], WHITE, segments=32, specular=0.3),
             lathe([(0.0, r * 0.98), (0.6, r)], [0.12, 0.12, 0.12], segments=32),  # octaweb skirt
             box((0.05, 0.6, 28.0), [0.1, 0.1, 0.1], at=(r, 0, 14.0)),  # raceway
             lathe([(L - 1.2, r + 0.01), (L - 0.1, r + 0.01)], [0.12, 0.12, 0.12], segments=32)]
    for a in range(4):  # folded landing legs
        parts.append(extrude([(-0.35, 0.5), (0.35, 0.5), (0.25, 10.0), (-0.25, 10.0)], "xz", 0.3,
                             [0.15, 0.15, 0.16], at=(0, r + 0.16, 0), rotation=[0, 0, 45 + 90 * a]))
    for a in range(4):  # grid fins near the top, stowed
        parts.append(box((1.2, 0.12, 1.4), DARK_GREY, at=(0, r + 0.08, L - 2.2), rotation=[0, 0, 90 * a]))
    for x, y in octaweb():
        parts.append(bell(-1.6, 1.9, 0.25, 0.46, at=(x, y, 0)))
    kids = []
    for i, (x, y) in enumerate(octaweb()):
        extra = None
        if i == 0:
            extra = [smoke(5.0, 40.0, 3.0, rate=25, color=(0.85, 0.82, 0.78, 0.35))]
        if i == 3:
            extra = [glow(5.0, 40.0, 0.5)]
        kids.append(thruster("Merlin %d" % (i + 1), (x, y, -1.6), "Kerosene", 14.0, 0.45, extra=extra))
    # Child 9: what a free-flying core shows: the glow of its entry burn.
    kids.append(node("Free-flight Glow", [glow(6.0, 40.0, 0.5)], position=(0, 0, -1.6)))
    comp = stage(25600, 395700, L, FALCON_DIA, isp=282, thrust=7.607e6)
    # The origin sits 4/3 of an interstage above the engines: that puts the
    # core's top under the interstage and its engines at the bottom of the
    # stack the launch stands on.
    parts, kids = shifted(parts, kids, -4.0 / 3.0 * FALCON_INTERSTAGE_LEN)
    return template("Falcon_Rocket", comp, parts, kids)


def falcon_interstage():
    # Origin at the top (under the second stage); it reaches down to the core.
    r = FALCON_DIA / 2
    L = FALCON_INTERSTAGE_LEN
    parts = [lathe([(-L, r + 0.03), (0, r + 0.03)], [0.1, 0.1, 0.11], segments=32, specular=0.35),
             lathe([(-0.3, r + 0.05), (0, r + 0.05)], DARK_GREY, segments=32)]
    for a in range(4):
        parts.append(box((1.2, 0.12, 1.4), DARK_GREY, at=(0, r + 0.08, -1.4), rotation=[0, 0, 45 + 90 * a]))
    # Child 0/0/0: the nose cones of the side boosters, on the boosters' tops
    # (level with the bottom of the interstage); hidden when the mission flies
    # without side boosters.
    zc = -L
    cones = []
    for sx in (-1, 1):
        cones.append(lathe([(zc, r), (zc + 2.0, r * 0.95)] + ogive(zc + 2.0, 5.0, r * 0.95, steps=6)[1:],
                           WHITE, at=(sx * 1.15 * FALCON_DIA, 0, 0), segments=32))
        cones.append(box((0.6, 0.6, 1.2), GREY, at=(sx * (1.15 * FALCON_DIA - r - 0.2), 0, zc + 1.0)))
    caps = node("Side Booster Caps", children=[node("Caps", children=[node("Nose Cones", [mesh(cones)])])])
    comp = stage(2000, 0, L, FALCON_DIA)
    return template("Falcon_Interstage", comp, parts, [caps])


def falcon_stage2():
    # Origin at the nozzle exit; the payload sits on its top (+L).
    r = FALCON_DIA / 2
    L = FALCON_II_LEN
    parts = [lathe([(3.6, r), (L, r)], WHITE, segments=32, specular=0.3),
             lathe([(L - 0.25, r + 0.01), (L, r + 0.01)], [0.12, 0.12, 0.12], segments=32),
             lathe([(3.6, r * 0.6), (3.1, 0.5)], DARK_GREY),
             bell(0.0, 3.2, 0.35, 1.6, color=[0.18, 0.17, 0.17])]
    kids = [thruster("Merlin Vacuum", (0, 0, 0), "Kerosene", 20.0, 1.5)]
    comp = stage(3900, 92670, L, FALCON_DIA, isp=348, thrust=981000)
    return template("Falcon_StageII", comp, parts, kids)


def tesla_roadster():
    # Origin at the payload adapter; the car stands on it, nose up (+z).
    L, W, H = ROADSTER_LEN, 1.873, 1.127
    parts = [lathe([(0, 1.85), (0.5, 1.2), (0.9, 0.5)], DARK_GREY, segments=32)]  # payload adapter
    z0 = 0.9
    side = [(0.0, z0), (0.45, z0 + 0.05), (0.55, z0 + 0.6), (0.6, z0 + 2.3), (0.98, z0 + 2.7), (1.0, z0 + 3.2),
            (0.75, z0 + 3.5), (0.55, z0 + L), (0.25, z0 + L), (0.1, z0 + L - 0.15), (0.0, z0 + L - 0.3)]
    body = [(y - 0.55, z) for y, z in side]
    parts.append(extrude(body, "yz", W, CHERRY, specular=0.8))
    parts.append(extrude([(0.05, z0 + 1.2), (0.35, z0 + 1.25), (0.4, z0 + 2.2), (0.05, z0 + 2.3)], "yz", W - 0.1,
                         BLACK, at=(0, 0.0, 0)))
    parts.append(extrude([(0.0, z0 + 2.3), (0.3, z0 + 2.32), (0.42, z0 + 2.75), (0.1, z0 + 2.75)], "yz",
                         W - 0.25, [0.15, 0.18, 0.2], specular=0.9))  # windscreen
    for x in (-W / 2, W / 2):
        for z in (z0 + 0.85, z0 + 0.85 + 2.352):
            parts.append(lathe([(-0.12, 0.33), (0.12, 0.33)], BLACK, at=(x, -0.35, z), rotation=[0, 90, 0],
                               segments=16))
    # Starman in the driver's seat: white suit, dark visor.
    parts.append(box((0.4, 0.35, 0.6), WHITE, at=(-0.4, 0.1, z0 + 2.0)))
    parts.append(sphere(0.16, WHITE, at=(-0.4, 0.42, z0 + 2.05)))
    parts.append(sphere(0.12, BLACK, at=(-0.4, 0.44, z0 + 2.14), specular=1))
    comp = stage(1305, 0, ROADSTER_LEN, W, payload=1305)
    return template("TeslaRoadster", comp, parts)


# ---------------------------------------------------------------- satellites

def marker():
    """The sprite that keeps a craft findable when it is far too small to see."""
    return node("Marker", [{"type": "Sprite", "color": [0.3, 1.0, 1.0, 1.0]}, {"type": "SpaceshipMarker"}])


def sat(name, parts, mass, length, diameter, children=None):
    comp = stage(mass, 0, length, diameter)
    # The marker comes last, after the model's own children.
    n = node(name, [{"type": "SpaceObject", "objectType": "SPACESHIP"}, comp, mesh(parts)],
             (children or []) + [marker()], active=False)
    return n


def sputnik():
    parts = [sphere(0.29, SILVER, segments=32, specular=0.95, metallic=1.0)]
    # Four whip antennas swept 35 degrees back from the axis, two 2.4 m, two 2.9 m.
    for i, L in enumerate((2.4, 2.9, 2.4, 2.9)):
        a = math.radians(45 + 90 * i)
        base = (0.2 * math.cos(a), 0.2 * math.sin(a), -0.15)
        s = math.sin(math.radians(35))
        tip = (base[0] + L * s * 0.35 * math.cos(a), base[1] + L * s * 0.35 * math.sin(a),
               base[2] - L * math.cos(math.radians(35)))
        parts.append(tube(base, tip, 0.012, SILVER, segments=6))
    return sat("Sputnik", parts, 83.6, 0.58, 0.58)


def hubble():
    L, r = 13.2, 2.1
    parts = [lathe([(-L / 2, 2.1), (-L / 2 + 4.3, 2.1), (-L / 2 + 4.5, 1.55), (L / 2 - 0.4, 1.55),
                    (L / 2 - 0.4, 0)], SILVER, segments=36, specular=0.85, metallic=0.9),
             lathe([(-L / 2 + 0.5, 2.13), (-L / 2 + 4.0, 2.13)], [0.7, 0.7, 0.72], segments=36, specular=0.7,
                   metallic=0.8),
             lathe([(-L / 2 - 0.1, 1.9), (-L / 2, 1.9)], DARK_GREY, segments=36),
             box((3.2, 0.08, 3.3), BLACK, at=(1.68, 1.56, L / 2 - 0.1), rotation=[-70, 0, 0])]  # aperture door
    for sx in (-1, 1):  # two wings of 7.6 m x 2.5 m on masts
        parts.append(tube((0, 0, -1.2), (sx * 2.4, 0, -1.2), 0.06, GREY))
        parts.append(box((2.5, 0.05, 7.6), SOLAR_BLUE, at=(sx * 3.7, 0, -1.2), specular=0.8))
        parts.append(box((0.1, 0.08, 7.6), GOLD, at=(sx * 3.7, 0, -1.2), metallic=1))
    parts.append(tube((0, 2.1, -3.0), (0, 3.5, -3.5), 0.05, GREY))  # high-gain antenna masts
    parts.append(lathe([(0, 0), (0.25, 0.6)], WHITE, at=(0, 3.5, -3.5), rotation=[-90, 0, 0]))
    return sat("Hubble", parts, 12250, L, 4.2)


def iss():
    # The 109 m truss across, modules along the flight direction (z), eight
    # gold-coloured US wings at the ends, white radiators inboard.
    parts = [truss((-54.5, 0, 0), (54.5, 0, 0), 3.0, 28, 0.09, LIGHT_GREY, segments=6)]
    for x0 in (-46.0, -38.0, 38.0, 46.0):  # array pairs
        for sz in (-1, 1):
            parts.append(box((11.6, 0.06, 34.0), SOLAR_GOLD, at=(x0, 0, sz * 18.5), specular=0.75, metallic=0.7))
            parts.append(box((0.25, 0.2, 34.0), GREY, at=(x0, 0, sz * 18.5)))
    for x0 in (-30.0, -25.0, -20.0, 20.0, 25.0, 30.0):  # radiators, edge-on below the truss
        parts.append(box((3.4, 0.1, 13.0), WHITE, at=(x0, -2.0, -8.5), specular=0.3))
    # Pressurised modules: the US segment forward, the Russian aft.
    mods = [((0, 0, 2.0), (0, 0, 9.0), 2.2), ((0, 0, 9.0), (0, 0, 16.0), 2.2), ((0, 0, 16.0), (0, 0, 20.0), 2.2),
            ((0, 0, -2.0), (0, 0, -12.0), 2.1), ((0, 0, -12.0), (0, 0, -25.0), 2.0), ((0, 0, -25.0), (0, 0, -31.0), 1.6),
            ((-7.0, 0, 16.0), (0, 0, 16.0), 2.2), ((0, 0, 16.0), (7.0, 0, 16.0), 2.2), ((0, 0, 6.0), (0, -6.0, 6.0), 1.7)]
    for a, b, rr in mods:
        parts.append(tube(a, b, rr, [0.9, 0.9, 0.86], segments=16, specular=0.35))
    parts.append(tube((0, -1.5, 0), (0, -1.5, -2.0), 1.2, [0.85, 0.85, 0.82]))
    for sx in (-1, 1):  # Russian arrays (blue) on the service module
        parts.append(box((14.0, 0.05, 3.0), SOLAR_BLUE, at=(sx * 9.5, 0, -22.0), specular=0.8))
        parts.append(box((11.0, 0.05, 2.5), SOLAR_BLUE, at=(sx * 8.0, 0, -8.0), specular=0.8))
    return sat("ISS", parts, 419455, 109.0, 73.0)


def kepler():
    # 4.7 m tall photometer with an angled sunshade over a hexagonal bus,
    # with its fixed solar panels wrapped on the sunward side.
    parts = [lathe([(-2.35, 0.0), (-2.35, 1.2), (-1.3, 1.2), (-1.3, 0.0)], GOLD, segments=6, metallic=1,
                   specular=0.7),
             lathe([(-1.3, 1.0), (1.6, 1.0)], [0.2, 0.2, 0.22], segments=32),
             lathe([(1.6, 1.05), (2.35, 1.05)], [0.85, 0.85, 0.86], segments=32, wall=0.05),
             box((2.6, 0.06, 3.6), SOLAR_BLUE, at=(0, 1.45, -0.4), rotation=[0, 0, 0], specular=0.8),
             box((1.8, 0.06, 3.2), SOLAR_BLUE, at=(1.55, 1.1, -0.5), rotation=[0, 0, -40], specular=0.8),
             box((1.8, 0.06, 3.2), SOLAR_BLUE, at=(-1.55, 1.1, -0.5), rotation=[0, 0, 40], specular=0.8)]
    return sat("Kepler", parts, 1052, 4.7, 2.7)


def tess():
    # A compact bus, two wings, four cameras with lens hoods in one sunshade.
    parts = [box((1.2, 1.2, 1.5), GOLD, metallic=1, specular=0.6),
             box((3.7, 0.05, 1.0), SOLAR_BLUE, at=(0, 0, -0.3), specular=0.8)]
    for i in range(4):
        y = -0.45 + i * 0.3
        parts.append(lathe([(0.75, 0.13), (1.6, 0.13), (1.95, 0.19)], BLACK, at=(0, y * 1.0, 0),
                           rotation=[-(i - 1.5) * 12, 0, 0], segments=16, wall=0.02))
    parts.append(box((0.7, 1.5, 0.05), [0.85, 0.85, 0.86], at=(0, 0, 0.75)))
    return sat("TESS", parts, 362, 3.7, 1.5)


def james_webb():
    # 21.2 x 14.2 m kite-shaped sunshield of five layers, the 6.5 m mirror of
    # eighteen gold hexagons above it, the secondary on three struts.
    shield = [(0.0, 10.6), (7.1, 3.0), (7.1, -3.0), (0.0, -10.6), (-7.1, -3.0), (-7.1, 3.0)]
    parts = []
    for i in range(5):
        parts.append(extrude(shield, "xz", 0.02, KAPTON_PURPLE if i == 0 else SILVER, at=(0, -0.3 * i, 0),
                             specular=0.8, metallic=0.6, scale=1.0 - 0.04 * i))
    parts.append(box((2.0, 1.4, 2.0), [0.15, 0.15, 0.17], at=(0, -2.2, 0)))  # bus below the shield
    parts.append(tube((0, 0.05, 0), (0, 1.27, 0), 0.25, BLACK))  # deployable tower
    # Primary: 18 hexagons of 1.32 m across the flats in two rings around
    # the central gap, facing +z, held above the shield on the tower.
    R = 1.32 / math.sqrt(3) * 1.03  # centre to corner, with a thin gap
    hexagon = [(R * 0.97 * math.cos(math.radians(60 * k + 30)), R * 0.97 * math.sin(math.radians(60 * k + 30)))
               for k in range(6)]
    centres = []
    for q in range(-2, 3):
        for r_ in range(-2, 3):
            s_ = -q - r_
            d = max(abs(q), abs(r_), abs(s_))
            if d == 0 or d > 2:
                continue
            centres.append((R * math.sqrt(3) * (q + r_ / 2), R * 1.5 * r_))
    for cx, cy in centres:
        parts.append(extrude([(cx + x, cy + y) for x, y in hexagon], "xy", 0.1, GOLD, at=(0, 4.2, 1.6),
                             rotation=[-10, 0, 0], metallic=1, specular=0.9))
    parts.append(extrude([(6 * 3.1 * math.cos(math.radians(60 * k)) / 6, 3.1 * math.sin(math.radians(60 * k)))
                          for k in range(6)], "xy", 0.4, BLACK, at=(0, 4.2, 1.25), rotation=[-10, 0, 0]))
    for k in range(3):
        a = math.radians(90 + 120 * k)
        parts.append(tube((3.0 * math.cos(a), 4.2 + 3.0 * math.sin(a), 1.3), (0, 4.6, 8.6), 0.05, BLACK))
    parts.append(lathe([(8.6, 0.0), (8.6, 0.37), (8.75, 0.37), (8.75, 0)], GOLD, at=(0, 4.6, 0), metallic=1,
                       specular=0.9))
    return sat("JamesWebb", parts, 6500, 21.2, 14.2)


# ---------------------------------------------------------------- pad and root

def lift_off_platform():
    # The pad: one concrete apron, 120 x 100 m, laid on the ground with its
    # flame trench under the craft, and a service tower beside it. z = 0 is
    # the ground, where the bottom of the craft's stack stands (+z up). The
    # apron is 3 m thick with its top 1 m above that: the pad and the ground
    # sphere are each placed to about half a metre (single-precision
    # positions some 6000 km from the planet's centre), and the apron must
    # neither sink under the ground nor float over it.
    parts = [box((120.0, 100.0, 3.0), CONCRETE, at=(0, 0, -0.5)),
             box((16.0, 40.0, 3.0), BLACK, at=(0, -14.0, -0.45))]  # flame trench, from under the craft
    # Fixed service structure: 12 m square, to 106 m with a lightning mast.
    for x, y in ((-6, 26), (6, 26), (-6, 38), (6, 38)):
        parts.append(tube((x, y, 0.0), (x, y, 96.0), 0.5, TOWER_RED, segments=6))
    for k in range(16):
        z = 1.0 + 6.1 * k
        parts.append(box((12.0, 12.0, 0.5), TOWER_RED, at=(0, 32.0, z)))
    parts.append(tube((0, 32, 96.0), (0, 32, 120.0), 0.35, GREY, segments=6))
    parts.append(truss((0, 26.0, 60.0), (0, 8.0, 60.0), 2.0, 6, 0.12, TOWER_RED))  # crew access arm
    return node("Lift-off Platform", [mesh(parts)], active=False)


def spaceship_root():
    # 50 m: the size the camera, the lines and the marker measure a craft by.
    return node("Spaceship", [{"type": "SpaceObject", "objectType": "SPACESHIP", "radius": 50.0}],
                [marker(),
                 node("Engine Sound", [{"type": "AudioSource", "clip": "spacecraft/engine.wav",
                                                        "loop": True}])], active=False)


def fleet():
    children = [lift_off_platform(), spaceship_root(), shuttle_booster(), external_tank(), space_shuttle(),
                sls_booster(), sls_core(), sls_engines(), sls_fairing()]
    children += [orion_plate(), orion_fuel(), orion_spine(), orion_payload(), x33()]
    d1 = stage(1690000, 45400000, DAEDALUS_I_LEN, DAEDALUS_I_DIA, isp=1.08e6)
    d2 = stage(980000, 4040000, DAEDALUS_II_LEN, DAEDALUS_II_DIA, payload=450000, isp=0.94e6)
    children.append(daedalus_stage(DAEDALUS_I_LEN, 50.0, 10.0, 6, "Daedalus_PhaseI", d1, 12.0))
    children.append(daedalus_stage(DAEDALUS_II_LEN, 20.0, 6.5, 4, "Daedalus_PhaseII", d2, 8.0))
    children += [antimatter_exhaust(), antimatter_fuel(), antimatter_payload(), ramjet()]
    children += [falcon_rocket(), falcon_interstage(), falcon_stage2(), tesla_roadster()]
    children += [ferry_exhaust(), ferry_fuel(), ferry_payload()]
    children += [ion_lander(), ion_main(), ion_habitation(), ion_fuel()]
    children += [sputnik(), hubble(), iss(), kepler(), tess(), james_webb()]
    assert len(children) == 37, len(children)
    return {"root": node("Spaceships", [{"type": "SpaceshipList"}], children)}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "spaceships.json")
    text = json.dumps(fleet(), indent=1, ensure_ascii=False) + "\n"
    if "--compare" in sys.argv[1:]:
        with open(out, encoding="utf-8") as f:
            if f.read() != text:
                sys.exit(out + " differs from what make_spacecraft.py writes; run it and commit the result")
        return
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)
    print("wrote", out)


if __name__ == "__main__":
    main()
