#!/usr/bin/env python3
"""Writes canvas.json, the interface of the main scene.

The layout is written for 720 canvas units on the shorter side of the window
(CanvasScaler keeps it so), with every panel anchored to a screen edge or
corner, so it reads the same at 1280x720, 1920x1080 and 720x1280.

Run it after changing the layout: python3 data/screens/make_canvas.py
"""
import json
import os

CYAN = [0.0, 1.0, 1.0, 1.0]
WHITE = [1.0, 1.0, 1.0, 1.0]
DIM = [0.75, 0.8, 0.85, 1.0]
PANEL = [0.02, 0.04, 0.08, 0.72]
BUTTON = [0.10, 0.16, 0.24, 0.88]
BUTTON_ON = [0.0, 0.55, 0.62, 0.95]

MAIN = "/Canvas/Main Screen"
MENU = "/Canvas/Main Menu Screen"
INFO = "/Canvas/Object Info Screen"
CREDITS = "/Canvas/Credits Screen"
TUTORIALS = "/Canvas/Tutorials Screen"
CONFIG = "/Canvas/Config Screen"
RATING = "/Canvas/Ask For Rating"
DESIGN = "/Canvas/Spaceship Design Screen"
DETAILS = "/Canvas/Spaceship Details Screen"
GREEN = [0.1, 0.55, 0.25, 0.95]
RED = [1.0, 0.35, 0.35, 1.0]
YELLOW = [1.0, 0.9, 0.2, 1.0]


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 40), pivot=None, anchor_max=None):
    r = {"type": "RectTransform", "anchorMin": list(anchor),
         "anchorMax": list(anchor_max or anchor), "anchoredPosition": list(pos), "sizeDelta": list(size)}
    r["pivot"] = list(pivot if pivot is not None else anchor)
    return r


def stretch():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0],
            "offsetMax": [0, 0]}


def text(s, size=18, color=WHITE, align="UpperLeft", overflow=False):
    t = {"type": "Text", "text": s, "fontSize": size, "color": color, "alignment": align}
    if overflow:
        t["horizontalOverflow"] = "Overflow"
        t["verticalOverflow"] = "Overflow"
    return t


def node(name, components, children=None, active=True):
    n = {"name": name, "components": components}
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    return n


def label(name, s, anchor, pos, size, font=18, color=WHITE, align="UpperLeft", active=True, overflow=False):
    return node(name, [rect(anchor, pos, size), text(s, font, color, align, overflow)], active=active)


def button(name, caption, anchor, pos, size, command=None, argument=None, show=(), hide=(), font=18,
           color=BUTTON, active=True, caption_color=WHITE):
    control = {"type": "ScreenControl"}
    if command:
        control["command"] = command
    if argument is not None:
        control["argument"] = argument
    if show:
        control["show"] = list(show)
    if hide:
        control["hide"] = list(hide)
    comps = [rect(anchor, pos, size), {"type": "Image", "color": color, "cornerRadius": 6},
             {"type": "Button"}, control]
    children = [node("Label", [stretch(), text(caption, font, caption_color, "MiddleCenter")])] if caption else []
    return node(name, comps, children, active)


def holder(name, anchor, pos, size, components, children, active=True):
    return node(name, [rect(anchor, pos, size)] + components, children, active)


# ---------------------------------------------------------------- universe view
SLOT_W, SLOT_H, SLOT_STEP = 76, 40, 80


def slot(i):
    return (8 + i * SLOT_STEP, 10)


BL = (0, 0)
bar_size = (SLOT_W, SLOT_H)

SEARCH_W, SEARCH_ROW, SEARCH_ROWS = 460, 38, 8


def search_panel():
    # Top centre, under the time slider; the rows hang below the field.
    rows = []
    for i in range(SEARCH_ROWS):
        rows.append(node(f"Result {i}", [rect((0, 1), (0, -i * SEARCH_ROW), (SEARCH_W, SEARCH_ROW - 2), pivot=(0, 1)),
                                         {"type": "Image", "color": BUTTON, "cornerRadius": 4}, {"type": "Button"}], [
            node("Label", [rect((0, 0.5), (12, 0), (220, SEARCH_ROW - 2), pivot=(0, 0.5)),
                           text("", 18, WHITE, "MiddleLeft", overflow=True)]),
            node("Detail", [rect((1, 0.5), (-12, 0), (220, SEARCH_ROW - 2), pivot=(1, 0.5)),
                            text("", 14, DIM, "MiddleRight", overflow=True)]),
        ], active=False))
    panel = node("Panel", [rect((0.5, 1), (0, 0), (SEARCH_W, 44 + SEARCH_ROWS * SEARCH_ROW), pivot=(0.5, 1))], [
        node("Field", [rect((0, 1), (0, 0), (SEARCH_W, 40), pivot=(0, 1)),
                       {"type": "Image", "color": [0.02, 0.05, 0.1, 0.92], "cornerRadius": 6}], [
            node("Query", [rect((0, 0.5), (12, 0), (SEARCH_W - 24, 40), pivot=(0, 0.5)),
                           text("", 18, WHITE, "MiddleLeft", overflow=True)]),
        ]),
        label("Nothing Found", "未找到", (0, 1), (12, -46), (SEARCH_W - 24, 30), 17, DIM, active=False),
        node("Results", [rect((0, 1), (0, -44), (SEARCH_W, SEARCH_ROWS * SEARCH_ROW), pivot=(0, 1))], rows),
    ])
    return holder("Search", (0.5, 1), (0, -72), (SEARCH_W, 44 + SEARCH_ROWS * SEARCH_ROW),
                  [{"type": "BodySearchPanel"}], [panel])
main_children = [
    node("Selected Object Name", [rect((0, 1), (16, -62), (640, 44)), text("", 30, WHITE),
                                  {"type": "SelectedObjectName"}]),
    node("Selected Object Info", [rect((0, 1), (16, -108), (440, 300)), text("", 17, DIM, overflow=True),
                                  {"type": "SelectedObjectInfo"}]),
    node("Current Date", [rect(BL, (16, 86), (520, 26)), text("", 17, WHITE), {"type": "CurrentDate"}]),
    node("Time Scale", [rect(BL, (16, 112), (520, 26)), text("", 17, CYAN), {"type": "TimeScale"}]),
    holder("Time Direction", BL, slot(0), bar_size, [{"type": "TimeDirectionButton"}], [
        button("Forward", "正向", (0, 0), (0, 0), bar_size),
        button("Backward", "反向", (0, 0), (0, 0), bar_size, color=[0.45, 0.18, 0.18, 0.9]),
    ]),
    holder("Fast Forward", BL, slot(1), bar_size, [{"type": "TimeFastForwardControl"}], [
        button("Fast Forward Off", "快进", (0, 0), (0, 0), bar_size),
        button("Fast Forward On", "快进中", (0, 0), (0, 0), bar_size, color=BUTTON_ON),
    ]),
    holder("Info", BL, slot(2), bar_size, [{"type": "InfoButton"}], [
        button("Info Button", "", (0, 0), (0, 0), bar_size, command="EnterObjectInfoScreen"),
        label("Moon Info", "卫星资料", (0, 0), (0, 0), bar_size, 16, WHITE, "MiddleCenter"),
        label("Planet Info", "行星资料", (0, 0), (0, 0), bar_size, 16, WHITE, "MiddleCenter"),
        label("Star Info", "恒星资料", (0, 0), (0, 0), bar_size, 16, WHITE, "MiddleCenter"),
    ]),
    holder("Wikipedia", BL, slot(3), bar_size, [{"type": "WikipediaButton"}], [
        button("Wikipedia Button", "维基百科", (0, 0), (0, 0), bar_size, command="OpenWikipedia", font=16),
    ]),
    holder("NASA", BL, slot(4), bar_size, [{"type": "NasaButton"}], [
        button("NASA Button", "NASA", (0, 0), (0, 0), bar_size, command="OpenNasaInfo", font=16),
    ]),
    holder("Cinematic", BL, slot(5), bar_size, [{"type": "CinematicButton"}], [
        button("Cinematic Off", "电影模式", (0, 0), (0, 0), bar_size, font=16),
        button("Cinematic On", "电影: 开", (0, 0), (0, 0), bar_size, color=BUTTON_ON, font=16),
        button("Cinematic Full", "电影: 全", (0, 0), (0, 0), bar_size, color=BUTTON_ON, font=16),
    ]),
    holder("Music", BL, slot(6), bar_size, [{"type": "MusicButton"}], [
        button("Music On", "音乐: 开", (0, 0), (0, 0), bar_size, command="disableSound", font=16,
               hide=["../Music On"], show=["../Music Off"]),
        button("Music Off", "音乐: 关", (0, 0), (0, 0), bar_size, command="enableSound", font=16,
               hide=["../Music Off"], show=["../Music On"]),
    ]),
    holder("Screenshot", BL, slot(7), bar_size, [{"type": "ScreenshotButton"}], [
        button("Screenshot Button", "截图", (0, 0), (0, 0), bar_size, command="takeScreenshot"),
    ]),
    holder("Search Button", BL, slot(8), (52, SLOT_H), [], [
        button("Search Button", "搜索", (0, 0), (0, 0), (52, SLOT_H), command="OpenSearch", font=16),
    ]),
    search_panel(),
    holder("Main Menu", (1, 1), (-8, -62), bar_size, [{"type": "MainMenuButton"}], [
        button("Main Menu Button", "菜单", (0, 0), (0, 0), bar_size, command="EnterMainMenuScreen"),
    ]),
    holder("Mission Design", (1, 1), (-8, -110), bar_size, [{"type": "LaunchButton"}], [
        button("Mission Design Button", "任务", (0, 0), (0, 0), bar_size, command="EnterSpaceshipDesignScreen",
               color=GREEN),
    ]),
    holder("Lagrange", (1, 1), (-8, -158), bar_size, [{"type": "LagrangeButton"}], [
        button("Lagrange Points", "拉格朗日", (0, 0), (0, 0), bar_size, font=15),
        button("Lagrange Selection", "L1", (0, 0), (0, 0), bar_size, color=BUTTON_ON),
        # Back to the body as it was seen before the points were shown.
        button("Lagrange Back", "返回", (0, 0), (-SLOT_STEP, 0), bar_size, font=16, active=False),
    ]),
    holder("Spaceship Visibility", (1, 1), (-8, -110), bar_size, [{"type": "HideSpaceshipButton"}], [
        button("Spaceship Cockpit", "驾驶舱", (0, 0), (0, 0), bar_size, font=16, active=False),
        button("Hide Spaceship", "隐藏飞船", (0, 0), (0, 0), bar_size, font=16, active=False),
        button("Show Spaceship", "显示飞船", (0, 0), (0, 0), bar_size, font=16, color=BUTTON_ON, active=False),
    ]),
    node("Spaceships Status", [stretch(), {"type": "SpaceshipsStatusTexts"}], [
        label("Spaceship Date", "", BL, (110, 138), (440, 26), 17, CYAN),
        # Below the free-flight button, which shares the right-hand column.
        label("Next Launch Line 1", "", (1, 1), (-16, -254), (460, 26), 17, RED, "UpperRight"),
        label("Next Launch Line 2", "", (1, 1), (-16, -280), (460, 26), 17, RED, "UpperRight"),
        label("Min Distance", "", (1, 1), (-16, -306), (460, 52), 17, YELLOW, "UpperRight"),
        label("Spaceship Label", "飞船时间:", BL, (16, 138), (92, 26), 17, CYAN, active=False),
    ]),
    holder("Message", (0.5, 0.7), (0, 0), (700, 40), [{"type": "FadingMessage"}], [
        node("Message Text", [stretch(), text("", 20, CYAN, "MiddleCenter")], active=False),
    ]),
    node("Debug Info", [rect((1, 0), (-8, 60), (160, 24)), text("", 14, DIM, "LowerRight"), {"type": "DebugInfo"}],
         active=False),
]
# The bottom row closes up over the buttons that are hidden for the target
# (快进 for the Moon, the data sheet for a craft, ...).
BOTTOM_ROW = ["Time Direction", "Fast Forward", "Info", "Wikipedia", "NASA", "Cinematic", "Music", "Screenshot",
              "Search Button"]
main_screen = node("Main Screen", [stretch(), {"type": "FlowLayout", "items": BOTTOM_ROW, "start": [8, 10],
                                               "spacing": SLOT_STEP - SLOT_W, "lineSpacing": 4}],
                   main_children, active=False)

# ---------------------------------------------------------------- mission design
# The middle band of the screen stays free: the delta-v slider runs across it.
# Choices in the top-left corner, launch and details at the top right, the
# sliders just below the band, the summary in the bottom-right corner: the
# four groups never meet in landscape or portrait.
TL = (0, 1)
ROW = 38
choice_rows = []


def choice(i, caption, widget=None, command=None, value=None):
    y = -64 - i * ROW
    choice_rows.append(label("Caption %d" % i, caption, TL, (16, y), (130, 34), 18, DIM, "MiddleLeft"))
    if widget:
        choice_rows.append(holder(widget + " Holder", TL, (150, y), (220, 34), [{"type": widget}], [
            node("Value", [stretch(), text("", 18, WHITE, "MiddleLeft")]),
        ]))
    if value:
        choice_rows.append(value)
    if command:
        choice_rows.append(button(caption + " Next", "下一个", TL, (378, y), (90, 34), command=command, font=16))


dropdown = node("Destination Star", [rect(TL, (150, -64 - ROW), (318, 34)),
                                     {"type": "Image", "color": BUTTON, "cornerRadius": 6},
                                     {"type": "Dropdown", "captionText": "Caption", "itemTemplate": "Item",
                                      "itemText": "Name", "rowHeight": 52, "fontSize": 18},
                                     {"type": "DestinationStarDropdown"}], [
    node("Caption", [rect((0, 0), (10, 0), (300, 0), pivot=(0, 0), anchor_max=(0, 1)),
                     text("", 18, WHITE, "MiddleLeft")]),
    node("Item", [rect((0, 1), (0, 0), (318, 52)), {"type": "Toggle", "checkmark": "Checkmark", "showBox": False},
                  {"type": "DestinationStarElement"}], [
        node("Background", [stretch(), {"type": "Image", "color": [0.08, 0.12, 0.18, 0.97]}]),
        node("Checkmark", [stretch(), {"type": "Image", "color": [0.0, 0.45, 0.5, 0.9]}]),
        label("Name", "", (0, 1), (10, -3), (200, 26), 18, WHITE, "MiddleLeft"),
        label("Distance", "", (0, 0), (10, 2), (200, 22), 14, DIM, "MiddleLeft"),
        label("Planets", "", (1, 0.5), (-10, 0), (100, 26), 15, CYAN, "MiddleRight"),
    ], active=False),
])
choice(0, "出发地", "SpaceshipDesignOrigin")
choice(1, "目的恒星系", value=dropdown)
choice(2, "目的行星", "SpaceshipDesignDestinationPlanet", "ChangeDestinationPlanet")
choice(3, "目的卫星", "SpaceshipDesignDestinationSatellite", "ChangeDestinationSatellite")
choice(4, "任务目标", "SpaceshipDesignMission", "ChangeMission")
choice(5, "航天器", "SpaceshipDesignSpacecraftType", "ChangeSpacecraft")

PICTURE_Y = -64 - 6 * ROW - 6
mission_pictures = holder("Mission Pictures", TL, (16, PICTURE_Y), (220, 30),
                          [{"type": "SpaceshipDesignMissionButtons"}], [
    label("Launch To Orbit", "发射 → 入轨", (0, 0), (0, 0), (220, 30), 16, CYAN, "MiddleLeft"),
    label("Transit To Orbit", "发射 → 转移 → 入轨", (0, 0), (0, 0), (220, 30), 16, CYAN, "MiddleLeft"),
    label("Transit To Landing", "发射 → 转移 → 着陆", (0, 0), (0, 0), (220, 30), 16, CYAN, "MiddleLeft"),
])
craft_types = [("STS", "航天飞机"), ("FalconHeavy", "重型猎鹰"), ("NuclearFerry", "核能渡轮"),
               ("LewisIonRocket", "路易斯离子火箭"), ("ProjectOrion", "猎户座计划"), ("ProjectDaedalus", "代达罗斯计划"),
               ("AntimatterRocket", "反物质火箭"), ("BussardRamjet", "巴萨德冲压发动机")]
# ---------------------------------------------------------------- free flight (universe view)
# The craft list opens left of the free-flight button; the engine and
# attitude controls sit at the lower right while a hand-flown craft is followed.
# The holders stay active: their components show and hide what is inside.
FF_W, FF_H = 170, 38
free_flight_entries = [
    holder("Free Flight " + kind, (0, 1), (-8, -(i * (FF_H + 4))), (FF_W, FF_H), [], [
        button(kind + " Button", name, (0, 0), (0, 0), (FF_W, FF_H), command="launchFreeFlight" + command, font=16),
    ], active=False)
    for i, ((kind, name), command) in enumerate(zip(craft_types, [
        "Shuttle", "FalconHeavy", "Ferry", "LewisIonRocket", "Orion", "Daedalus", "Antimatter", "Ramjet"]))
]
for e in free_flight_entries:
    e["components"][0]["pivot"] = [1, 1]
free_flight = holder("Free Flight", (1, 1), (-8, -206), bar_size, [{"type": "FreeFlightButton"}], [
    button("Free Flight Button", "自由飞行", (0, 0), (0, 0), bar_size, command="freeFlightClick", color=GREEN, font=16),
] + free_flight_entries)

ENGINE = (120, 56)
engine_button = button("Engine Button", "引擎", (0, 0), (0, 0), ENGINE, font=22, color=[0.55, 0.25, 0.05, 0.92])
engine_button["components"][3]["guard"] = True
engine_controls = holder("Engine", (1, 0), (-8, 96), (ENGINE[0], 120), [{"type": "EngineButtons"}], [
    holder("Engine Button Object", (0, 0), (0, 0), ENGINE, [], [
        engine_button,
        label("Engine Always On", "引擎常开", (0, 0), (0, 0), ENGINE, 20, [1.0, 0.92, 0.02, 1.0], "MiddleCenter"),
    ]),
    holder("Engine Switch", (0, 0), (0, 64), (ENGINE[0], 40), [], [
        button("Always On Off", "", (0, 0), (0, 0), (ENGINE[0], 40), command="SwitchEngineAlwaysOn"),
        button("Always On On", "", (0, 0), (0, 0), (ENGINE[0], 40), command="SwitchEngineAlwaysOn", color=BUTTON_ON),
        label("Engine State", "关闭", (0, 0), (6, 0), (50, 40), 16, DIM, "MiddleLeft"),
        label("Always On Caption", "常开", (0, 0), (60, 0), (56, 40), 16, WHITE, "MiddleLeft"),
    ]),
])

DIR = (150, 38)
directions = [("Clockwise", "顺时针"), ("Clockwise Star", "绕恒星顺时针"), ("Counter Clockwise", "逆时针"),
              ("Counter Clockwise Star", "绕恒星逆时针"), ("Outward", "背离目标"), ("Outward Star", "背离恒星"),
              ("Inward", "朝向目标"), ("Inward Star", "朝向恒星"), ("Backward", "逆向"), ("Forward", "顺向"),
              ("Locked", "锁定姿态"), ("Unlocked", "随视角"), ("Antinormal", "反法向"), ("Normal", "法向")]
direction_icons = [button("Current " + n, "姿态: " + c, (0, 0), (0, 0), DIR, command="activateDirectionSelection",
                          font=16, active=False) for n, c in directions]
choice_order = ["Clockwise", "Clockwise Star", "Counter Clockwise", "Counter Clockwise Star", "Outward",
                "Outward Star", "Inward", "Inward Star", "Forward", "Backward", "Locked", "Unlocked",
                "Antinormal", "Normal"]
names = dict(directions)
# Outward and Inward (and their star forms) share a row each, as do the
# clockwise pairs: only one of each pair is shown.
rows = {"Clockwise": 0, "Clockwise Star": 0, "Counter Clockwise": 1, "Counter Clockwise Star": 1, "Outward": 2,
        "Outward Star": 2, "Inward": 3, "Inward Star": 3, "Forward": 4, "Backward": 5, "Locked": 6, "Unlocked": 7,
        "Antinormal": 8, "Normal": 9}
direction_choices = [
    button("Choose " + n, names[n], (0, 0), (0, rows[n] * (DIR[1] + 4)), DIR,
           command="selectDirection" + n.replace(" Star", "").replace(" ", ""), font=16)
    for n in choice_order
]
direction_controls = holder("Direction", (1, 0), (-136, 96), DIR, [{"type": "DirectionButtons"}], [
    holder("Current Direction", (0, 0), (0, 0), DIR, [], direction_icons),
    holder("Direction Selection", (0, 0), (0, 0), DIR, [], direction_choices, active=False),
    button("Select Target", "选择目标", (0, 0), (0, DIR[1] + 6), DIR, command="activateTargetSelection", font=16),
])
# Added to the universe view here, once the craft names are known.
main_children.extend([free_flight, engine_controls, direction_controls])

# The pictures are the program's own renders of each assembled craft
# (data/screens/craft/make_pictures.sh).
CRAFT_SIZE = 150
craft_pictures = holder("Spacecraft Pictures", (1, 1), (-16, -132), (CRAFT_SIZE, CRAFT_SIZE),
                        [{"type": "SpaceshipDesignSpacecraftButtons"}], [
    node("Craft %d" % i, [rect((0, 0), (0, 0), (CRAFT_SIZE, CRAFT_SIZE)),
                          {"type": "Image", "texture": "screens/craft/%s.png" % t, "cornerRadius": 8,
                           "raycastTarget": False}], [
        node("Label", [rect((0.5, 0), (0, 4), (CRAFT_SIZE, 24)),
                       text(name, 15, WHITE, "MiddleCenter")])])
    for i, (t, name) in enumerate(craft_types)
])

# The summary texts of SpaceshipDesignManager (child 2), in their fixed order;
# the last two are the inclination and altitude groups.
BR = (1, 0)
SUMMARY_W, SUMMARY_LINE = 540, 24
summary_names = ["Empty Mass", "Propulsion", "Fuel", "Specific Impulse", "Delta-v", "Travel Time", "Launch Date",
                 "Launch Delta-v", "Launch Fuel", "Total Mass"]
summary = []
for i, name in enumerate(summary_names):
    y = 16 + (len(summary_names) - 1 - i) * SUMMARY_LINE
    summary.append(node(name, [rect(BR, (-20, y), (SUMMARY_W - 24, SUMMARY_LINE)), text("", 16, WHITE, "MiddleLeft")]))


def slider_group(name, pos, component, lo, hi):
    return holder(name, (0, 0.5), pos, (300, 70), [], [
        node("Text", [rect((0, 1), (0, 0), (300, 40)), text("", 17, WHITE, "UpperLeft")]),
        node("Slider", [rect((0, 0), (0, 0), (300, 26)), {"type": "Slider", "minValue": lo, "maxValue": hi},
                        {"type": component}]),
    ])


# The inclination is offered only for a launch into orbit, the transfer map
# only for a flight to another body: the two share the place under the
# altitude, which keeps the left-hand groups narrow enough to stay clear of
# the summary in a 900x600 window.
summary.append(slider_group("Inclination", (16, -136), "SpaceshipDesignInclinationSlider", 0, 180))
summary.append(slider_group("Altitude", (16, -58), "SpaceshipDesignAltitudeSlider", 0, 1))
for group in summary[-2:]:
    group["components"][0]["pivot"] = [0, 1]

# Launch-window map of a transfer between two planets, below the sliders.
transfer_map = holder("Transfer Map", (0, 0.5), (16, -136), (500, 150), [{"type": "SpaceshipDesignTransferMap",
                                                                          "width": 500, "height": 150}], [
    node("Map", [stretch(), {"type": "Image", "cornerRadius": 6, "raycastTarget": False}]),
])
transfer_map["components"][0]["pivot"] = [0, 1]

TR = (1, 1)
design_buttons = node("Design Buttons", [stretch()], [
    holder("Launch", TR, (-16, -16), (150, 52), [{"type": "SpaceshipDesignLaunchButton"}], [
        button("Launch Button", "发射", (0, 0), (0, 0), (150, 52), command="launchSpaceship", hide=[DESIGN],
               show=[MAIN], font=24, color=GREEN),
    ]),
    button("Details", "详情", TR, (-16, -78), (150, 44), hide=[DESIGN], show=[DETAILS], font=20),
    button("Back", "返回", (0, 0), (16, 16), (140, 48), command="MainScreenView", argument=1, hide=[DESIGN],
           show=[MAIN], font=20),
])

SUMMARY_H = 16 + len(summary_names) * SUMMARY_LINE + 36
design_screen = node("Spaceship Design Screen", [stretch()], [
    node("Design Choices", [stretch()], [label("Title", "任务设计", TL, (16, -14), (400, 44), 30, WHITE)] +
         choice_rows + [mission_pictures, craft_pictures, transfer_map]),
    node("Spaceship Design Manager", [stretch(), {"type": "SpaceshipDesignManager"}], [
        node("Summary Panel", [rect(BR, (-8, 8), (SUMMARY_W, SUMMARY_H)),
                               {"type": "Image", "color": PANEL, "cornerRadius": 10, "raycastTarget": False}]),
        label("Summary Title", "飞行计划", BR, (-20, SUMMARY_H - 32), (SUMMARY_W - 24, 28), 20, CYAN, "MiddleLeft"),
        node("Spaceship Design Texts", [stretch()], summary),
        design_buttons,
    ]),
], active=False)

details_screen = node("Spaceship Details Screen", [stretch(), {"type": "Image", "color": [0, 0, 0, 0.7],
                                                               "raycastTarget": False}], [
    node("Spaceship Design Details", [stretch(), {"type": "SpaceshipDesignDetails"}], [
        label("Title", "", (0.5, 1), (0, -16), (700, 40), 26, CYAN, "UpperCenter"),
        label("Left Column", "", (0, 1), (40, -70), (400, 560), 17, WHITE, overflow=True),
        label("Right Column", "", (0, 1), (460, -70), (300, 560), 17, WHITE, overflow=True),
    ]),
    button("Back", "返回", (0, 0), (16, 16), (140, 48), hide=[DETAILS], show=[DESIGN], font=20),
], active=False)

# ---------------------------------------------------------------- object information
info_screen = node("Object Info Screen", [stretch()], [
    node("Data Sheet", [rect((0, 1), (16, -16), (460, 330)), {"type": "Image", "color": PANEL, "cornerRadius": 10,
                                                              "raycastTarget": False},
                        {"type": "ObjectInfoScreenTexts"}], [
        label("Object Name", "", (0, 1), (16, -12), (420, 48), 34, WHITE),
        label("Object Data", "", (0, 1), (16, -70), (430, 250), 18, DIM),
    ]),
    button("Back", "返回", (0, 0), (16, 16), (140, 48), command="ExitObjectInfoScreen", font=20),
], active=False)

# ---------------------------------------------------------------- main menu
menu_buttons = [
    ("进入宇宙", dict(command="ExitMainMenuScreen", hide=[MENU], show=[MAIN])),
    ("使用说明", dict(hide=[MENU], show=[TUTORIALS])),
    ("设置", dict(command="enterConfigScreen", hide=[MENU], show=[CONFIG])),
    ("制作人员", dict(hide=[MENU], show=[CREDITS])),
    ("换一颗行星", dict(command="LoadRandomObject")),
    ("给我们评分", dict(show=[RATING])),
    ("退出", dict(command="ExitProgram")),
]
menu_children = [
    label("Title", "宇宙港", (0, 1), (40, -36), (600, 84), 64, WHITE),
    label("Subtitle", "COSMODROME", (0, 1), (44, -120), (600, 30), 20, CYAN),
    label("Tagline", "真实比例的太阳系与二十个近邻恒星系", (0, 1), (44, -152), (640, 28), 18, DIM),
]
n = len(menu_buttons)
for i, (caption, kw) in enumerate(menu_buttons):
    menu_children.append(button("Menu Button %d" % i, caption, (0, 0), (40, 40 + (n - 1 - i) * 58), (280, 48),
                                font=22, **kw))
menu_screen = node("Main Menu Screen", [stretch()], menu_children)

# ---------------------------------------------------------------- credits and tutorials
CREDITS_TEXT = "\n".join([
    "宇宙港 · COSMODROME",
    "",
    "一个实时的三维天文与航天模拟程序",
    "",
    "太阳系与二十个近邻恒星系",
    "按真实比例运行",
    "行星与月球依 IAU 星历（ERFA）",
    "其余天体沿开普勒轨道运行",
    "",
    "天体数据",
    "行星与卫星的轨道根数、质量与半径",
    "取自公开发表的天文资料",
    "",
    "程序与界面",
    "宇宙港开发组",
    "",
    "音乐",
    "程序合成的环境音",
    "",
    "感谢每一位仰望星空的人",
])
credits_screen = node("Credits Screen", [stretch(), {"type": "Image", "color": [0, 0, 0, 0.55],
                                                     "raycastTarget": False}], [
    node("Credits Text", [rect((0.5, 0), (0, -20), (640, 620), pivot=(0.5, 1)),
                          text(CREDITS_TEXT, 22, WHITE, "UpperCenter", overflow=True),
                          {"type": "CreditsAnimation"}]),
    button("Back", "返回", (0, 0), (16, 16), (140, 48), hide=[CREDITS], show=[MENU], font=20),
], active=False)

# Every control there is, in two columns: the view and time on the left,
# missions, free flight and the rest on the right.
TUTORIAL_LEFT = "\n".join([
    "使用说明",
    "",
    "<color=#00ffff>视角</color>",
    "转动视角：按住鼠标左键拖动，或单指拖动",
    "缩放：鼠标滚轮、双指捏合，或按 W / S",
    "绕目标旋转：按 A / D（每按一次改变速度）",
    "选择天体：单击或轻点它；再点一次飞近它",
    "",
    "<color=#00ffff>搜索与回家</color>",
    "搜索天体：按 / 或 Ctrl+F，或点“搜索”",
    "  输入中文或英文名称或其开头（土、sat）",
    "  回车或点击结果飞过去；上下键选择",
    "  Esc 关闭搜索框",
    "回到地球：按 H（自由飞行时也可以）",
    "",
    "<color=#00ffff>时间</color>",
    "时间速度：拖动顶部的时间滑块（1 到一亿倍）",
    "时间方向：点“正向”或“反向”",
    "快进：点“快进”，时间加速到下一个事件",
    "",
    "<color=#00ffff>底部按钮</color>",
    "行星资料等：打开天体的资料页",
    "维基百科 / NASA：在浏览器中打开介绍",
    "电影模式：点一次隐藏面板，再点一次也隐藏时间",
    "音乐：开关背景音乐",
    "截图：图片存入用户数据文件夹",
    "返回主菜单：按 Esc 键（或手机的返回键）",
])
TUTORIAL_RIGHT = "\n".join([
    "",
    "",
    "<color=#00ffff>任务</color>",
    "点“任务”设计从当前行星或卫星出发的飞行",
    "目的恒星系：从下拉列表中选择",
    "目的行星、卫星、任务目标、航天器：点“下一个”",
    "高度、倾角：拖动滑块；速度增量：拖动中间的滑块",
    "详情：各阶段的速度增量、时间和燃料",
    "发射：按钮为绿色时可以发射，镜头跟随飞船",
    "",
    "<color=#00ffff>拉格朗日点</color>",
    "点“拉格朗日”依次选择 L1 到 L5；拖动视角取消",
    "",
    "<color=#00ffff>自由飞行</color>",
    "点“自由飞行”，再从列表中选择航天器",
    "引擎：按住“引擎”或空格键；“常开”或 E 键保持开启",
    "姿态：R 键切换到下一个；点“姿态”打开列表：",
    "  顺向、逆向、法向、反法向、顺时针、逆时针、",
    "  朝向目标、背离目标、朝向恒星、背离恒星、",
    "  绕恒星顺时针、绕恒星逆时针、锁定姿态、随视角",
    "目标：T 键或“选择目标”，再点一个天体",
    "驾驶舱 / 隐藏飞船：切换飞船的显示",
    "",
    "<color=#00ffff>主菜单</color>",
    "设置：选择显示人造卫星、轨道线、恒星背景等",
    "换一颗行星：换菜单背后的天体",
])
# Side by side in a wide window, one below the other in a tall one.
tutorials_screen = node("Tutorials Screen", [stretch(), {"type": "Image", "color": [0, 0, 0, 0.72],
                                                         "raycastTarget": False},
                                             {"type": "FlowLayout", "items": ["Tutorial Text", "Tutorial Text 2"],
                                              "start": [28, 20], "spacing": 12, "lineSpacing": 0, "fromTop": True}], [
    label("Tutorial Text", TUTORIAL_LEFT, (0, 1), (28, -20), (500, 560), 19, WHITE),
    label("Tutorial Text 2", TUTORIAL_RIGHT, (0, 1), (540, -20), (500, 560), 19, WHITE),
    button("Back", "返回", (1, 0), (-16, 16), (140, 48), hide=[TUTORIALS], show=[MENU], font=20),
], active=False)

# ---------------------------------------------------------------- configuration
ROW_H = 64
groups = []
captions = []
options = [
    ("人造卫星", "configArtificialSatellites", [("显示", 1), ("隐藏", 0)]),
    ("轨道线", "configTrajectoryDetail", [("高", 2), ("中", 1), ("低", 0)]),
    ("恒星背景", "configProceduralStars", [("显示", 1), ("隐藏", 0)]),
    ("银河星云", "configMilkyWayClouds", [("显示", 1), ("隐藏", 0)]),
    ("遥远星系", "configProceduralGalaxies", [("显示", 1), ("隐藏", 0)]),
]
for g, (caption, command, choices) in enumerate(options):
    y = -130 - g * ROW_H
    captions.append(label("Caption %d" % g, caption, (0, 1), (40, y - 8), (200, 32), 22, WHITE))
    buttons = []
    for c, (word, arg) in enumerate(choices):
        pos = (c * 128, 0)
        # Child order per choice: the inactive button, then the active one.
        buttons.append(button("%s %s" % (command, word), word, (0, 0), pos, (116, 46), command=command,
                              argument=arg, font=20))
        buttons.append(button("%s %s active" % (command, word), word, (0, 0), pos, (116, 46), command=command,
                              argument=arg, font=20, color=BUTTON_ON))
    groups.append(holder("Group %d" % g, (0, 1), (250, y), (400, 46), [], buttons))
    groups[-1]["components"][0]["pivot"] = [0, 1]
config_screen = node("Config Screen", [stretch(), {"type": "Image", "color": [0, 0, 0, 0.6],
                                                   "raycastTarget": False}], [
    node("Config Menu", [stretch(), {"type": "ConfigMenu"}], [
        label("Title", "设置", (0, 1), (40, -36), (400, 60), 44, WHITE),
        button("Apply", "应用", (0, 0), (40, 40), (160, 52), command="applyConfiguration", hide=[CONFIG],
               show=[MENU], font=22, color=BUTTON_ON),
        button("Cancel", "取消", (0, 0), (220, 40), (160, 52), command="cancelConfiguration", hide=[CONFIG],
               show=[MENU], font=22),
        node("Options", [stretch()], groups),
        node("Captions", [stretch()], captions),
    ]),
], active=False)

# ---------------------------------------------------------------- rating request
rating = node("Ask For Rating", [stretch(), {"type": "Image", "color": [0, 0, 0, 0.5]}], [
    node("Dialog", [rect((0.5, 0.5), (0, 0), (520, 220)), {"type": "Image", "color": [0.06, 0.1, 0.16, 0.96],
                                                           "cornerRadius": 12}], [
        label("Question", "喜欢宇宙港吗？\n花一分钟给我们评个分吧！", (0.5, 1), (0, -24), (480, 90), 24, WHITE,
              "UpperCenter"),
        button("Yes", "好的", (0.5, 0), (-90, 24), (150, 50), hide=[RATING], font=22, color=BUTTON_ON),
        button("Later", "以后再说", (0.5, 0), (90, 24), (150, 50), hide=[RATING], font=22),
    ]),
], active=False)

canvas = {
    "root": node("Canvas", [{"type": "Canvas"}, {"type": "CanvasScaler", "referenceShortSide": 720},
                            {"type": "InterfaceManager"}, {"type": "SpaceshipManager"}], [
        main_screen,
        design_screen,
        details_screen,
        info_screen,
        menu_screen,
        credits_screen,
        tutorials_screen,
        config_screen,
        rating,
    ])
}
canvas["root"]["layer"] = 5

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "canvas.json")
with open(out, "w", encoding="utf-8") as f:
    json.dump(canvas, f, ensure_ascii=False, indent=1)
    f.write("\n")
print("wrote", out)
