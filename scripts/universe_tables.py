"""The published figures the universe scene is built from (sources in
data/universe/SOURCES.md): the planets' and dwarf planets' orbits, the moons'
orbits and physical values, the bodies' rotation elements and the other star
systems. scripts/universe_elements.py turns them into the scene's values.
"""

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
