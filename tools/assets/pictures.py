#!/usr/bin/env python3
"""Writes tovik's six pictures as hand-made SVG documents.

Usage: pictures.py OUTDIR

Every picture is drawn for the box the game shows it in, so that fitting it
into that box fills it: the stage is 1.7777 times wider than high, so a box of
w x h stage units has pixel proportions (w x 1.7777) : h.

  tovik.svg    bobby, spinning in a 0.2 x 0.2 box      160 x 90
  dead.svg     bobby after a crash, same framing       160 x 90
  astro.svg    bobby's companion, 0.6 x 0.4            240 x 90
  crater.svg   the target, 0.4 x 0.3 on the ground     237 x 100
  planets.svg  the backdrop, 2 x 1.7, opaque           799 x 382
  credits.svg  the end titles, 1.6 x 1.6               640 x 360

Text is drawn with a small stroke font below, so no font is needed to show it.
The star field is drawn from a fixed seed: running this again writes the same
files.
"""

import os
import random
import sys

INK = '#2b1d4a'          # outlines and pupils, a deep purple
SPARKLE = '#ffd84a'      # stars and sparkles


def num(x):
    """A coordinate, short and stable."""
    s = f'{x:.2f}'.rstrip('0').rstrip('.')
    return '0' if s == '-0' else s


def document(width, height, defs, body, extra=''):
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="0 0 {width} {height}"{extra}>\n'
        f'<defs>\n{defs}</defs>\n{body}</svg>\n')


def sparkle(x, y, size, fill=SPARKLE, opacity=1.0):
    """A four-pointed twinkle centred on (x, y)."""
    s, w = size, size * 0.28
    d = (f'M{num(x)},{num(y - s)} Q{num(x + w)},{num(y - w)} {num(x + s)},{num(y)} '
         f'Q{num(x + w)},{num(y + w)} {num(x)},{num(y + s)} '
         f'Q{num(x - w)},{num(y + w)} {num(x - s)},{num(y)} '
         f'Q{num(x - w)},{num(y - w)} {num(x)},{num(y - s)} Z')
    return f'<path d="{d}" fill="{fill}" fill-opacity="{num(opacity)}"/>\n'


# ---------------------------------------------------------------- bobby ---

def bobby_defs(dead):
    if dead:
        skin = ('#dfe4c8', '#aab68e', '#7c8866')
    else:
        skin = ('#c8f78c', '#7fd858', '#48a83c')
    p = 'dead' if dead else 'bobby'
    return (
        f'<radialGradient id="{p}-skin" cx="0.38" cy="0.3" r="0.75">'
        f'<stop offset="0" stop-color="{skin[0]}"/>'
        f'<stop offset="0.55" stop-color="{skin[1]}"/>'
        f'<stop offset="1" stop-color="{skin[2]}"/></radialGradient>\n')


def antenna(d, colour):
    return (f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>'
            f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="2" stroke-linecap="round"/>\n')


def bobby_body(dead):
    """bobby: a round green alien facing right (its launch direction at angle
    0), in a 160 x 90 frame centred on (80, 45)."""
    p = 'dead' if dead else 'bobby'
    limb = '#8e9a74' if dead else '#5cbf46'
    out = []
    # Antenna, leaning back; after a crash it droops.
    if dead:
        out.append(antenna('M70,18 Q58,12 52,20', '#b5be98'))
        out.append(f'<circle cx="51" cy="22" r="4.5" fill="#c9b56a" stroke="{INK}" stroke-width="2.5"/>\n')
    else:
        out.append(antenna('M71,18 Q66,9 58,6', '#8fe36a'))
        out.append(f'<circle cx="57" cy="6.5" r="4.5" fill="#ffcf3f" stroke="{INK}" stroke-width="2.5"/>\n')
    # Feet and hands, behind the body.
    for cx, cy, rx, ry, rot in ((67, 76, 10, 5.5, 0), (93, 76, 10, 5.5, 0),
                                (51, 54, 5.5, 8, 25), (110, 53, 5.5, 8, -30)):
        out.append(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" '
                   f'transform="rotate({rot} {cx} {cy})" fill="{limb}" '
                   f'stroke="{INK}" stroke-width="2.5"/>\n')
    # Body.
    out.append(f'<circle cx="80" cy="45" r="30" fill="url(#{p}-skin)" stroke="{INK}" stroke-width="3"/>\n')
    # Freckles and a shine on the back of the head.
    spot = '#8f9c74' if dead else '#5fbf48'
    for cx, cy, r in ((60, 40, 3.2), (66, 50, 2.2), (58, 52, 1.8)):
        out.append(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{spot}"/>\n')
    out.append('<ellipse cx="68" cy="27" rx="9" ry="5" transform="rotate(-30 68 27)" '
               'fill="#ffffff" opacity="0.45"/>\n')
    if dead:
        # Crossed-out eyes, a wobbly mouth and a plaster on the head.
        for cx, cy in ((86, 37), (101, 36)):
            out.append(f'<path d="M{cx - 5},{cy - 5} L{cx + 5},{cy + 5} M{cx + 5},{cy - 5} '
                       f'L{cx - 5},{cy + 5}" stroke="{INK}" stroke-width="3.2" '
                       'stroke-linecap="round"/>\n')
        out.append(f'<path d="M86,55 Q90,51 94,55 T102,55" fill="none" stroke="{INK}" '
                   'stroke-width="2.6" stroke-linecap="round"/>\n')
        out.append('<g transform="rotate(-35 74 23)">'
                   f'<rect x="66" y="20" width="16" height="6" rx="2" fill="#f3d3a8" stroke="{INK}" stroke-width="1.5"/>'
                   '</g>\n')
        out.append('<g transform="rotate(55 74 23)">'
                   f'<rect x="66" y="20" width="16" height="6" rx="2" fill="#f3d3a8" stroke="{INK}" stroke-width="1.5"/>'
                   '</g>\n')
        # Dizzy stars.
        for x, y, s in ((38, 16, 6.5), (118, 10, 6), (128, 28, 4.5), (44, 34, 4)):
            out.append(sparkle(x, y, s))
    else:
        # Big eyes looking ahead, a rosy cheek and a grin.
        for cx, cy, rx, ry, px, pr in ((86, 37, 7.5, 9.5, 89, 4.3), (101, 36, 6.5, 9, 104, 3.9)):
            out.append(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="#ffffff" '
                       f'stroke="{INK}" stroke-width="2"/>\n')
            out.append(f'<circle cx="{px}" cy="{cy + 1}" r="{pr}" fill="{INK}"/>\n')
            out.append(f'<circle cx="{px + 1.3}" cy="{cy - 1}" r="1.5" fill="#ffffff"/>\n')
        out.append('<ellipse cx="80" cy="51" rx="4.5" ry="2.8" fill="#ff8fa8" opacity="0.75"/>\n')
        out.append(f'<path d="M87,53 Q96,62 106,50" fill="none" stroke="{INK}" '
                   'stroke-width="2.6" stroke-linecap="round"/>\n')
    return ''.join(out)


def bobby(dead):
    return document(160, 90, bobby_defs(dead), bobby_body(dead))


# ---------------------------------------------------------------- astro ---

def astro():
    """bobby's companion: a small astronaut waving, in a 240 x 90 frame."""
    suit, shade, accent = '#f4f1ff', '#cfc7ea', '#ff9f43'
    defs = ('<radialGradient id="visor" cx="0.35" cy="0.3" r="0.8">'
            '<stop offset="0" stop-color="#7a5cc4"/><stop offset="1" stop-color="#2b1d4a"/>'
            '</radialGradient>\n'
            '<linearGradient id="suit" x1="0" y1="0" x2="1" y2="1">'
            f'<stop offset="0" stop-color="{suit}"/><stop offset="1" stop-color="{shade}"/>'
            '</linearGradient>\n')
    out = []
    for x, y, s in ((44, 24, 8), (198, 64, 7), (70, 68, 5), (180, 18, 5.5), (24, 58, 4), (218, 34, 4)):
        out.append(sparkle(x, y, s))
    # A tiny ringed planet keeping it company.
    out.append('<g transform="rotate(-18 196 40)">'
               '<path d="M180,40 A16,5 0 0,1 212,40" fill="none" stroke="#f7c6ff" stroke-width="2.5"/>'
               f'<circle cx="196" cy="40" r="8" fill="#ff8fb8" stroke="{INK}" stroke-width="2"/>'
               '<path d="M180,40 A16,5 0 0,0 212,40" fill="none" stroke="#f7c6ff" stroke-width="2.5"/>'
               '</g>\n')
    # Backpack and legs, behind the body.
    out.append(f'<rect x="99" y="44" width="42" height="32" rx="7" fill="{shade}" stroke="{INK}" stroke-width="3"/>\n')
    for x in (106, 122):
        out.append(f'<rect x="{x}" y="68" width="12" height="15" rx="5" fill="url(#suit)" stroke="{INK}" stroke-width="3"/>\n')
        out.append(f'<ellipse cx="{x + 6}" cy="84" rx="8.5" ry="4.5" fill="{accent}" stroke="{INK}" stroke-width="2.5"/>\n')
    # Arms: one hanging, one waving; drawn as an outlined capsule each.
    for (x1, y1, x2, y2) in ((105, 55, 92, 69), (135, 55, 151, 39)):
        out.append(f'<path d="M{x1},{y1} L{x2},{y2}" stroke="{INK}" stroke-width="13" stroke-linecap="round"/>\n')
        out.append(f'<path d="M{x1},{y1} L{x2},{y2}" stroke="{suit}" stroke-width="7.5" stroke-linecap="round"/>\n')
        out.append(f'<circle cx="{x2}" cy="{y2}" r="5.5" fill="{accent}" stroke="{INK}" stroke-width="2.5"/>\n')
    # Body and chest panel.
    out.append(f'<rect x="103" y="46" width="34" height="30" rx="12" fill="url(#suit)" stroke="{INK}" stroke-width="3"/>\n')
    out.append(f'<rect x="112" y="55" width="16" height="10" rx="2.5" fill="#7fe3ff" stroke="{INK}" stroke-width="2"/>\n')
    out.append('<circle cx="116.5" cy="60" r="2" fill="#ff5d73"/><circle cx="123.5" cy="60" r="2" fill="#ffd84a"/>\n')
    # Helmet with ear lamps, a visor and a friendly face behind it.
    for x in (96, 144):
        out.append(f'<rect x="{x - 4}" y="21" width="8" height="14" rx="3" fill="{accent}" stroke="{INK}" stroke-width="2.5"/>\n')
    out.append(f'<circle cx="120" cy="28" r="23" fill="url(#suit)" stroke="{INK}" stroke-width="3"/>\n')
    out.append(f'<ellipse cx="121" cy="29" rx="16.5" ry="13" fill="url(#visor)" stroke="{INK}" stroke-width="2"/>\n')
    for x in (115, 127):
        out.append(f'<ellipse cx="{x}" cy="29" rx="2.6" ry="3.4" fill="#ffffff"/>\n')
    out.append('<path d="M116,35 Q121,39 126,35" fill="none" stroke="#ffffff" stroke-width="1.8" stroke-linecap="round"/>\n')
    out.append('<path d="M109,24 Q112,18 119,18" fill="none" stroke="#ffffff" stroke-width="2.5" '
               'stroke-linecap="round" opacity="0.7"/>\n')
    return document(240, 90, defs, ''.join(out))


# --------------------------------------------------------------- crater ---

CRATER_W, CRATER_H = 237, 100
CRATER_CX = CRATER_W / 2
# The opening: bobby, drawn under the crater, shows through it; the front of
# the rim hides bobby's lower half when bobby sits in the top middle after a
# win. The rim is a raised ring on a patch of ground.
OPEN_CY, OPEN_RX, OPEN_RY = 23, 76, 20
RIM_CY, RIM_RX, RIM_RY = 27, 96, 25          # the top of the rim
BASE_CY, BASE_RY = 72, 26                    # the rounded foot of the mound


def ellipse_path(cx, cy, rx, ry):
    return (f'M{num(cx - rx)},{num(cy)} A{num(rx)},{num(ry)} 0 0,1 {num(cx + rx)},{num(cy)} '
            f'A{num(rx)},{num(ry)} 0 0,1 {num(cx - rx)},{num(cy)} Z')


def rock(x, y, r):
    """A lumpy pebble."""
    pts = [(-1.0, 0.2), (-0.65, -0.55), (0.15, -0.75), (0.9, -0.35), (0.95, 0.4), (0.1, 0.62), (-0.7, 0.6)]
    mids = [((ax + bx) / 2, (ay + by) / 2) for (ax, ay), (bx, by) in zip(pts, pts[1:] + pts[:1])]
    d = f'M{num(x + mids[-1][0] * r)},{num(y + mids[-1][1] * r)}'
    for (px, py), (mx, my) in zip(pts, mids):
        d += f' Q{num(x + px * r)},{num(y + py * r)} {num(x + mx * r)},{num(y + my * r)}'
    d += ' Z'
    return (f'<path d="{d}" fill="#a39ad0" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>\n')


def crater():
    """A moon crater seen from a little above, its opening at the top."""
    cx = CRATER_CX
    defs = ('<linearGradient id="ground" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#8d84c0"/><stop offset="1" stop-color="#4f4680"/>'
            '</linearGradient>\n'
            '<linearGradient id="slope" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0.2" stop-color="#c4bbea"/><stop offset="0.55" stop-color="#968cc8"/>'
            '<stop offset="1" stop-color="#5f5596"/>'
            '</linearGradient>\n'
            '<linearGradient id="rim" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#f3f0ff"/><stop offset="1" stop-color="#cbc2ee"/>'
            '</linearGradient>\n'
            # Light from the upper left: the right side lies in shade.
            '<linearGradient id="sun" x1="0" y1="0" x2="1" y2="0">'
            '<stop offset="0" stop-color="#ffffff" stop-opacity="0.2"/>'
            '<stop offset="0.45" stop-color="#ffffff" stop-opacity="0"/>'
            f'<stop offset="1" stop-color="{INK}" stop-opacity="0.35"/></linearGradient>\n'
            # The inner walls, seen at both ends of the opening and fading out
            # towards the middle, where bobby sits.
            '<linearGradient id="wall" x1="0" y1="0" x2="1" y2="0">'
            '<stop offset="0" stop-color="#4a3f7e"/>'
            '<stop offset="0.2" stop-color="#3a3068" stop-opacity="0.8"/>'
            '<stop offset="0.33" stop-color="#3a3068" stop-opacity="0"/>'
            '<stop offset="0.67" stop-color="#3a3068" stop-opacity="0"/>'
            '<stop offset="0.8" stop-color="#3a3068" stop-opacity="0.8"/>'
            '<stop offset="1" stop-color="#4a3f7e"/></linearGradient>\n')
    # Everything but the rim's top is kept out of the opening.
    defs += ('<mask id="hole" maskUnits="userSpaceOnUse" x="0" y="0" '
             f'width="{CRATER_W}" height="{CRATER_H}">'
             f'<rect width="{CRATER_W}" height="{CRATER_H}" fill="#ffffff"/>'
             f'<path d="{ellipse_path(cx, OPEN_CY, OPEN_RX, OPEN_RY)}" fill="#000000"/></mask>\n')
    out = ['<g mask="url(#hole)">\n']
    # The mound: the rim's top, slopes flaring out, and a rounded foot.
    left, right = num(cx - RIM_RX), num(cx + RIM_RX)
    mound = (f'M{left},{RIM_CY} A{RIM_RX},{RIM_RY} 0 0,1 {right},{RIM_CY} '
             f'C{num(cx + RIM_RX + 3)},50 {CRATER_W - 2},56 {CRATER_W - 2},{BASE_CY} '
             f'A{num(cx - 2)},{BASE_RY} 0 0,1 2,{BASE_CY} '
             f'C2,56 {num(cx - RIM_RX - 3)},50 {left},{RIM_CY} Z')
    out.append(f'<path d="{mound}" fill="url(#slope)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>\n')
    # Where the rim's slope meets the flatter ground.
    out.append(f'<path d="M{num(cx - RIM_RX - 6)},{RIM_CY + 22} A{RIM_RX + 6},{RIM_RY + 4} 0 0,0 '
               f'{num(cx + RIM_RX + 6)},{RIM_CY + 22}" '
               'fill="none" stroke="#5d5392" stroke-width="2" stroke-linecap="round" opacity="0.55"/>\n')
    for x, y, rx, ry in ((30, 72, 8, 3), (208, 74, 9, 3.2), (162, 88, 6.5, 2.4), (78, 89, 6, 2.2),
                         (120, 80, 4.5, 1.8)):
        out.append(f'<ellipse cx="{x}" cy="{y}" rx="{rx}" ry="{ry}" fill="#4e4582"/>\n')
        out.append(f'<path d="M{num(x - rx)},{y} A{rx},{ry} 0 0,0 {num(x + rx)},{y}" fill="none" '
                   'stroke="#c2b9ea" stroke-width="1.4"/>\n')
    out.append(f'<path d="{mound}" fill="url(#sun)"/>\n')
    out.append('</g>\n')
    # The top of the rim: a lit ring around the opening, which stays
    # transparent.
    ring = (ellipse_path(cx, RIM_CY, RIM_RX, RIM_RY) + ' ' +
            ellipse_path(cx, OPEN_CY, OPEN_RX, OPEN_RY))
    out.append(f'<path d="{ring}" fill="url(#rim)" fill-rule="evenodd" stroke="{INK}" stroke-width="2.5"/>\n')
    out.append(f'<path d="{ellipse_path(cx, OPEN_CY, OPEN_RX - 1.25, OPEN_RY - 1.25)}" fill="url(#wall)"/>\n')
    # A few rocks.
    for x, y, r in ((38, 46, 6.5), (203, 50, 7), (58, 56, 4)):
        out.append(rock(x, y, r))
    return document(CRATER_W, CRATER_H, defs, ''.join(out))


# -------------------------------------------------------------- planets ---

PLANETS_W, PLANETS_H = 799, 382


def planets():
    """The space backdrop: opaque, fading to black at its foot, where the
    black ground strip with the crater begins."""
    rng = random.Random(20240607)
    w, h = PLANETS_W, PLANETS_H
    defs = ('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#26145a"/><stop offset="0.5" stop-color="#1b1048"/>'
            '<stop offset="0.85" stop-color="#0c0826"/><stop offset="1" stop-color="#000000"/>'
            '</linearGradient>\n'
            '<radialGradient id="glow-pink"><stop offset="0" stop-color="#ff6fb5" stop-opacity="0.28"/>'
            '<stop offset="1" stop-color="#ff6fb5" stop-opacity="0"/></radialGradient>\n'
            '<radialGradient id="glow-teal"><stop offset="0" stop-color="#3fd0e0" stop-opacity="0.2"/>'
            '<stop offset="1" stop-color="#3fd0e0" stop-opacity="0"/></radialGradient>\n'
            '<radialGradient id="giant" cx="0.35" cy="0.3" r="0.8">'
            '<stop offset="0" stop-color="#ffe0a8"/><stop offset="0.5" stop-color="#ff9b6b"/>'
            '<stop offset="1" stop-color="#b04a78"/></radialGradient>\n'
            '<clipPath id="giant-clip"><circle cx="640" cy="105" r="62"/></clipPath>\n'
            '<radialGradient id="moon" cx="0.35" cy="0.3" r="0.8">'
            '<stop offset="0" stop-color="#f0f4ff"/><stop offset="1" stop-color="#8f9ad0"/>'
            '</radialGradient>\n'
            '<radialGradient id="pinky" cx="0.35" cy="0.3" r="0.8">'
            '<stop offset="0" stop-color="#ffc2e0"/><stop offset="1" stop-color="#d4508f"/>'
            '</radialGradient>\n'
            '<radialGradient id="minty" cx="0.35" cy="0.3" r="0.8">'
            '<stop offset="0" stop-color="#c8fff4"/><stop offset="1" stop-color="#2fa89a"/>'
            '</radialGradient>\n'
            '<linearGradient id="hills" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#2c1f5c"/><stop offset="1" stop-color="#000000"/>'
            '</linearGradient>\n'
            '<linearGradient id="streak" x1="0" y1="0" x2="1" y2="0">'
            '<stop offset="0" stop-color="#ffffff" stop-opacity="0"/>'
            '<stop offset="1" stop-color="#ffffff" stop-opacity="0.9"/></linearGradient>\n')
    out = []
    # The sky reaches past the frame so no edge pixel is left uncovered.
    out.append(f'<rect x="-20" y="-20" width="{w + 40}" height="{h + 40}" fill="url(#sky)"/>\n')
    out.append('<ellipse cx="250" cy="120" rx="260" ry="140" fill="url(#glow-pink)"/>\n')
    out.append('<ellipse cx="560" cy="220" rx="300" ry="130" fill="url(#glow-teal)"/>\n')
    # Stars.
    for _ in range(170):
        x, y = rng.uniform(0, w), rng.uniform(0, h * 0.86)
        r = rng.choice((0.6, 0.8, 0.8, 1.0, 1.0, 1.3, 1.7))
        colour = rng.choice(('#ffffff', '#ffffff', '#fff4c8', '#cfe3ff', '#ffd6f0'))
        opacity = rng.uniform(0.45, 1.0) * (1.0 - 0.6 * y / h)
        out.append(f'<circle cx="{num(x)}" cy="{num(y)}" r="{r}" fill="{colour}" fill-opacity="{num(opacity)}"/>\n')
    for x, y, s in ((90, 40, 7), (330, 130, 6), (470, 30, 5), (760, 200, 7), (40, 190, 5), (540, 150, 4.5)):
        out.append(sparkle(x, y, s, '#fff6d0', 0.9))
    # A shooting star.
    out.append('<path d="M420,64 L500,34" stroke="url(#streak)" stroke-width="2.5" stroke-linecap="round"/>\n')
    out.append('<circle cx="500" cy="34" r="2.2" fill="#ffffff"/>\n')
    # The ringed giant: back half of the ring, the planet, front half.
    ring = '<g transform="rotate(-14 640 105)">{}</g>\n'
    out.append(ring.format('<path d="M530,105 A110,24 0 0,1 750,105" fill="none" stroke="#f7d9ff" '
                           'stroke-width="9" stroke-opacity="0.8"/>'))
    out.append(f'<circle cx="640" cy="105" r="62" fill="url(#giant)" stroke="{INK}" stroke-width="3"/>\n')
    out.append('<g clip-path="url(#giant-clip)">'
               '<path d="M560,80 Q640,66 720,84" fill="none" stroke="#ffffff" stroke-width="9" stroke-opacity="0.2"/>'
               '<path d="M560,118 Q640,104 720,124" fill="none" stroke="#8a2f63" stroke-width="12" stroke-opacity="0.25"/>'
               '<path d="M560,140 Q640,128 720,146" fill="none" stroke="#ffffff" stroke-width="5" stroke-opacity="0.15"/>'
               '<circle cx="670" cy="135" r="60" fill="#3a1450" fill-opacity="0.18"/>'
               '</g>\n')
    out.append(ring.format('<path d="M530,105 A110,24 0 0,0 750,105" fill="none" stroke="#f7d9ff" '
                           'stroke-width="9" stroke-opacity="0.9"/>'
                           '<path d="M530,105 A110,24 0 0,0 750,105" fill="none" stroke="#c79ae8" '
                           'stroke-width="2.5" stroke-opacity="0.8"/>'))
    # A pale moon with craters.
    out.append(f'<circle cx="150" cy="88" r="30" fill="url(#moon)" stroke="{INK}" stroke-width="3"/>\n')
    for x, y, r in ((140, 80, 6), (162, 96, 4.5), (148, 104, 3), (164, 74, 3)):
        out.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#9ca6d8" stroke="#7b86bd" stroke-width="1"/>\n')
    # Small far planets.
    out.append(f'<circle cx="385" cy="58" r="11" fill="url(#pinky)" stroke="{INK}" stroke-width="2"/>\n')
    out.append(f'<circle cx="262" cy="196" r="7" fill="url(#minty)" stroke="{INK}" stroke-width="1.8"/>\n')
    # Far hills, melting into the dark ground below the backdrop.
    hills = (f'M-20,{h + 20} L-20,336 C40,318 90,322 140,334 C200,348 240,326 300,322 '
             'C370,317 410,340 470,338 C530,336 560,318 620,316 C690,314 740,334 820,330 '
             f'L820,{h + 20} Z')
    out.append(f'<path d="{hills}" fill="url(#hills)"/>\n')
    out.append(f'<path d="M-20,{h - 10} L820,{h - 10} L820,{h + 20} L-20,{h + 20} Z" fill="#000000"/>\n')
    return document(w, h, defs, ''.join(out))


# ----------------------------------------------------------- the font ---

# A rounded stroke font for lower-case text. Units: the x-height is 10 and the
# baseline is y = 0 (ascenders reach -16, descenders 6). Each glyph is its
# advance width and its strokes as path data.
_O = 'M10,-5 A5,5 0 0,1 0,-5 A5,5 0 0,1 10,-5'
_HOOK = 'A5,4.5 0 0,1 0.8,4.5'
GLYPHS = {
    'a': (10, _O + ' M10,-10 V0'),
    'b': (10, _O + ' M0,-16 V0'),
    'd': (10, _O + ' M10,-16 V0'),
    'e': (10, 'M0.4,-5 H10 A5,5 0 1,0 8.54,-1.46'),
    'f': (7, 'M7,-15.2 A3.5,3.5 0 0,0 3,-12.5 V0 M0,-10 H6.5'),
    'g': (10, _O + ' M10,-10 V2 ' + _HOOK),
    'h': (10, 'M0,0 V-16 M0,-5 A5,5 0 0,1 10,-5 V0'),
    'i': (2, 'M1,-10 V0 M1,-14.6 V-14.5'),
    'k': (9, 'M0,-16 V0 M8.5,-10 L0.5,-4 M3.6,-6.2 L9,0'),
    'l': (4, 'M1,-16 V-2.5 A2.5,2.5 0 0,0 3.5,0 H4'),
    'm': (14, 'M0,0 V-10 M0,-6 A3.5,3.5 0 0,1 7,-6 V0 M7,-6 A3.5,3.5 0 0,1 14,-6 V0'),
    'n': (10, 'M0,0 V-10 M0,-5 A5,5 0 0,1 10,-5 V0'),
    'o': (10, _O),
    'p': (10, _O + ' M0,-10 V6'),
    'r': (8, 'M0,0 V-10 M0,-5 A5,5 0 0,1 8,-8.6'),
    's': (9, 'M8.5,-8.7 C7,-10.6 1,-10.8 1,-7.6 C1,-4.6 8.6,-5.6 8.6,-2.5 C8.6,0.8 2,0.8 0.4,-1.3'),
    't': (7, 'M3,-15 V-2.5 A2.5,2.5 0 0,0 5.5,0 H7 M0,-10 H6.5'),
    'v': (10, 'M0,-10 L5,0 L10,-10'),
    'y': (10, 'M0,-10 V-5 A5,5 0 0,0 10,-5 M10,-10 V2 ' + _HOOK),
    '!': (2, 'M1,-16 V-5 M1,-0.1 V0'),
    ' ': (5, ''),
}
LETTER_GAP = 3


def text_width(text):
    return sum(GLYPHS[c][0] for c in text) + LETTER_GAP * (len(text) - 1)


def text(s, cx, baseline, scale, layers):
    """s centred on cx, as strokes: layers are (stroke, width, dx, dy, opacity)
    drawn in order, widths in font units."""
    x0 = cx - text_width(s) * scale / 2
    glyphs, x = [], 0
    for c in s:
        advance, d = GLYPHS[c]
        if d:
            glyphs.append(f'<path transform="translate({x},0)" d="{d}"/>')
        x += advance + LETTER_GAP
    out = []
    for stroke, width, dx, dy, opacity in layers:
        out.append(f'<g transform="translate({num(x0 + dx)},{num(baseline + dy)}) scale({scale})" '
                   f'fill="none" stroke="{stroke}" stroke-width="{width}" stroke-linecap="round" '
                   f'stroke-linejoin="round" opacity="{opacity}">{"".join(glyphs)}</g>\n')
    return ''.join(out)


# -------------------------------------------------------------- credits ---

def credits():
    """The end titles, shown over the fading backdrop."""
    defs = ('<linearGradient id="title" gradientUnits="userSpaceOnUse" x1="0" y1="-16" x2="0" y2="0">'
            '<stop offset="0" stop-color="#fff3a0"/><stop offset="0.5" stop-color="#ffc94a"/>'
            '<stop offset="1" stop-color="#ff8a3d"/></linearGradient>\n' + bobby_defs(False))
    out = []
    for x, y, s in ((70, 60, 12), (585, 80, 10), (120, 300, 8), (540, 300, 9), (40, 190, 6), (610, 200, 6),
                    (200, 40, 6), (450, 30, 7)):
        out.append(sparkle(x, y, s))
    out.append(text('tovik', 290, 168, 7.0, (
        (INK, 4.6, 5, 6, 0.45),
        (INK, 4.6, 0, 0, 1),
        ('url(#title)', 3.0, 0, 0, 1),
        ('#ffffff', 0.7, -3, -3, 0.35))))
    # bobby, jumping for joy beside the title.
    out.append(f'<g transform="translate(446,70) rotate(-12 80 45) scale(0.95)">{bobby_body(False)}</g>\n')
    out.append(text('made by the tovik developers', 320, 238, 1.75, (
        (INK, 4.4, 0, 0, 0.9),
        ('#f4f1ff', 2.4, 0, 0, 1))))
    out.append(text('thanks for playing!', 320, 292, 1.35, (
        (INK, 4.4, 0, 0, 0.9),
        ('#7fe3ff', 2.4, 0, 0, 1))))
    return document(640, 360, defs, ''.join(out))


PICTURES = {
    'tovik.svg': lambda: bobby(False),
    'dead.svg': lambda: bobby(True),
    'astro.svg': astro,
    'crater.svg': crater,
    'planets.svg': planets,
    'credits.svg': credits,
}


def main(argv):
    if len(argv) != 2:
        sys.stderr.write('usage: pictures.py OUTDIR\n')
        return 2
    for name, draw in PICTURES.items():
        with open(os.path.join(argv[1], name), 'w', encoding='utf-8', newline='\n') as f:
            f.write(draw())
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
