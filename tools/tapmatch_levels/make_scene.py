#!/usr/bin/env python3
"""Writes the tile-matching game's template (Resources/64_TAPMATCH.json) and its SVG art
(Resources/TapMatch/...): 13 chapter tile sets with as many icons as each chapter deals (12 in
chapters 1-2, 16 in 3-5, 20 in 6-13), tile faces, the tray, the chapter backgrounds, the power
buttons, the tutorial pointer and bubble. The animations the template's animators play (power
buttons, tutorial steps, pointer) are authored by hand in Resources/TapMatch/Animations/. Run from
the repository root; the output is committed."""
import json
import math
import os

ROOT = "Games/Separate/64_TAPMATCH/Resources"
ART = os.path.join(ROOT, "TapMatch")
NS = "Quorvane.Vessaros.TapMatch."


def icons_of(chapter):
    return 12 if chapter <= 2 else 16 if chapter <= 5 else 20


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def darker(hexcol, k=0.62):
    r, g, b = (int(hexcol[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02X%02X%02X" % (int(r * k), int(g * k), int(b * k))


def lighter(hexcol, k=0.45):
    r, g, b = (int(hexcol[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02X%02X%02X" % (int(r + (255 - r) * k), int(g + (255 - g) * k), int(b + (255 - b) * k))


def svg(w, h, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %d %d" width="%d" height="%d">\n%s\n</svg>\n'
            % (w, h, w, h, body))


def star_points(cx, cy, n, ro, ri, rot=-90):
    pts = []
    for i in range(2 * n):
        r = ro if i % 2 == 0 else ri
        a = math.radians(rot + 180.0 * i / n)
        pts.append("%.1f,%.1f" % (cx + r * math.cos(a), cy + r * math.sin(a)))
    return " ".join(pts)


def poly(n, cx, cy, r, rot=-90):
    return " ".join("%.1f,%.1f" % (cx + r * math.cos(math.radians(rot + 360.0 * i / n)),
                                   cy + r * math.sin(math.radians(rot + 360.0 * i / n))) for i in range(n))


# Twenty emblem shapes in a 100 x 100 box, centred on (50, 50), about 56 units across.
def shape(i, fill, line):
    st = 'fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"' % (fill, line)
    hi = 'fill="#FFFFFF" fill-opacity="0.45"'
    s = [
        '<circle cx="50" cy="50" r="26" %s/><circle cx="41" cy="41" r="7" %s/>' % (st, hi),
        '<polygon points="%s" %s/>' % (star_points(50, 52, 5, 30, 13), st),
        '<path d="M50 78 C18 58 20 30 36 28 C44 27 49 33 50 38 C51 33 56 27 64 28 C80 30 82 58 50 78 Z" %s/>'
        '<ellipse cx="37" cy="39" rx="5" ry="7" %s/>' % (st, hi),
        '<polygon points="50,20 78,50 50,80 22,50" %s/><polygon points="50,28 58,40 50,44 42,40" %s/>' % (st, hi),
        '<path d="M60 22 A29 29 0 1 0 78 64 A23 23 0 1 1 60 22 Z" %s/>' % st,
        '<path d="M24 74 C24 40 44 24 76 24 C76 56 60 76 24 74 Z" %s/>'
        '<path d="M30 68 L66 32" stroke="%s" stroke-width="4" fill="none" stroke-linecap="round"/>' % (st, line),
        '<path d="M50 20 C62 38 72 50 72 60 A22 22 0 0 1 28 60 C28 50 38 38 50 20 Z" %s/>'
        '<ellipse cx="41" cy="60" rx="5" ry="8" %s/>' % (st, hi),
        '<polygon points="56,18 30,54 48,54 42,82 70,44 52,44" %s/>' % st,
        ''.join('<circle cx="%.1f" cy="%.1f" r="12" %s/>' % (50 + 15 * math.cos(math.radians(a)),
                                                              50 + 15 * math.sin(math.radians(a)), st)
                for a in range(-90, 270, 72)) + '<circle cx="50" cy="50" r="9" fill="#FFF3C4" stroke="%s" stroke-width="4"/>' % line,
        '<polygon points="50,20 80,74 20,74" %s/><polygon points="50,32 56,44 44,44" %s/>' % (st, hi),
        '<polygon points="%s" %s/>' % (poly(6, 50, 50, 29), st),
        '<path d="M40 22 H60 V40 H78 V60 H60 V78 H40 V60 H22 V40 H40 Z" %s/>' % st,
        '<circle cx="50" cy="50" r="27" %s/><circle cx="50" cy="50" r="12" fill="#FFFFFF" stroke="%s" stroke-width="4"/>'
        % (st, line),
        '<rect x="24" y="24" width="52" height="52" rx="12" %s/><rect x="31" y="31" width="14" height="9" rx="4" %s/>'
        % (st, hi),
        ''.join('<line x1="50" y1="50" x2="%.1f" y2="%.1f" stroke="%s" stroke-width="7" stroke-linecap="round"/>'
                % (50 + 31 * math.cos(math.radians(a)), 50 + 31 * math.sin(math.radians(a)), line)
                for a in range(0, 360, 45)) + '<circle cx="50" cy="50" r="17" %s/>' % st,
        '<path d="M40 72 V30 L70 24 V64" fill="none" stroke="%s" stroke-width="7" stroke-linejoin="round"/>'
        '<ellipse cx="33" cy="72" rx="11" ry="8" %s/><ellipse cx="63" cy="66" rx="11" ry="8" %s/>' % (line, st, st),
        '<path d="M30 70 A14 14 0 0 1 28 42 A18 18 0 0 1 62 34 A15 15 0 0 1 74 70 Z" %s/>' % st,
        ''.join('<circle cx="%.1f" cy="%.1f" r="13" %s/>' % (50 + 13 * math.cos(math.radians(a)),
                                                              46 + 13 * math.sin(math.radians(a)), st)
                for a in (-90, 0, 90, 180)) +
        '<path d="M50 56 L56 80" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % line,
        '<polygon points="22,70 22,34 36,50 50,26 64,50 78,34 78,70" %s/>' % st,
        '<circle cx="36" cy="50" r="15" %s/><circle cx="36" cy="50" r="5" fill="#FFFFFF"/>'
        '<path d="M50 46 H80 V54 H74 V62 H66 V54 H50 Z" %s/>' % (st, st),
    ]
    return s[i % len(s)]


# A palette per chapter: the tile face colour, the background's two tones and twenty icon colours.
BASE_ICONS = ["#E53935", "#1E88E5", "#43A047", "#FFB300", "#8E24AA", "#00897B", "#F4511E", "#3949AB",
              "#C0CA33", "#D81B60", "#6D4C41", "#00ACC1", "#7CB342", "#5E35B1", "#FB8C00", "#546E7A",
              "#EC407A", "#26A69A", "#FDD835", "#8D6E63"]
CHAPTERS = [
    ("#FFF8E7", "#3E7C59", "#4E9A6E"), ("#FFFDF5", "#2E6F8E", "#3F86A8"), ("#FFF4E0", "#8E5B3E", "#A8714F"),
    ("#F7FBFF", "#455A9C", "#5A70B8"), ("#FFF9F0", "#7A3E6C", "#935486"), ("#FBFFF4", "#2F7D6D", "#3F9684"),
    ("#FFF6EC", "#B5532F", "#CC6A45"), ("#F6F8FF", "#2B2D42", "#3D4060"), ("#FFFBEA", "#5C6B2E", "#74853C"),
    ("#FFF5F7", "#A33D5A", "#BD5472"), ("#F2FAFF", "#1F5E7A", "#2C7898"), ("#FFF8F0", "#6B4A8E", "#8260A8"),
    ("#FFFDF2", "#37474F", "#4A5D66"),
]


def art():
    for c in range(1, 14):
        face, bg1, bg2 = CHAPTERS[c - 1]
        write(os.path.join(ART, "Faces", "Face%02d.svg" % c), svg(100, 100,
              '<rect x="4" y="4" width="92" height="92" rx="16" fill="%s" stroke="%s" stroke-width="4"/>'
              '<rect x="10" y="9" width="80" height="14" rx="7" fill="#FFFFFF" fill-opacity="0.7"/>'
              '<rect x="4" y="80" width="92" height="16" rx="8" fill="%s" fill-opacity="0.25"/>'
              % (face, darker(face, 0.72), darker(face, 0.8))))
        write(os.path.join(ART, "Backgrounds", "Chapter%02d.svg" % c), svg(1125, 2000,
              '<rect width="1125" height="2000" fill="%s"/>' % bg1 +
              ''.join('<circle cx="%d" cy="%d" r="%d" fill="%s" fill-opacity="0.55"/>'
                      % ((i * 397 + c * 131) % 1125, (i * 613 + c * 211) % 2000, 60 + (i * 37) % 110, bg2)
                      for i in range(14)) +
              '<rect x="40" y="360" width="1045" height="1180" rx="60" fill="#000000" fill-opacity="0.12"/>'))
        # Each chapter turns the icon colours and the shapes, so every set looks its own.
        for i in range(1, icons_of(c) + 1):
            col = BASE_ICONS[(i - 1 + 3 * (c - 1)) % len(BASE_ICONS)]
            write(os.path.join(ART, "Icons", "Chapter%02d" % c, "Icon%02d.svg" % i),
                  svg(100, 100, shape(i - 1 + (c - 1) * 7, col, darker(col))))
    write(os.path.join(ART, "TileShadow.svg"), svg(100, 100,
          '<rect x="4" y="4" width="92" height="92" rx="16" fill="#000000" fill-opacity="0.28"/>'))
    write(os.path.join(ART, "Tray.svg"), svg(900, 150,
          '<rect x="4" y="4" width="892" height="142" rx="30" fill="#6D4C41" stroke="#4E342E" stroke-width="6"/>'
          '<rect x="16" y="12" width="868" height="20" rx="10" fill="#FFFFFF" fill-opacity="0.18"/>'))
    write(os.path.join(ART, "Slot.svg"), svg(110, 110,
          '<rect x="5" y="5" width="100" height="100" rx="18" fill="#3E2723" fill-opacity="0.55"/>'))
    write(os.path.join(ART, "Pointer.svg"), svg(100, 120,
          '<path d="M30 8 C38 8 40 14 40 20 V52 L46 50 C52 46 60 48 62 54 L70 52 C76 50 82 54 82 60 L88 60'
          ' C94 60 96 66 96 72 V92 C96 106 86 116 72 116 H50 C40 116 34 110 28 100 L10 70 C6 62 14 56 20 60'
          ' L20 20 C20 14 22 8 30 8 Z" fill="#FFFFFF" stroke="#212121" stroke-width="4" stroke-linejoin="round"/>'))
    write(os.path.join(ART, "Bubble.svg"), svg(700, 200,
          '<rect x="4" y="4" width="692" height="192" rx="40" fill="#FFFFFF" stroke="#212121" stroke-width="6"/>'))
    # The first-loss overlay's hole: a light frame drawn around the tray it leaves visible.
    write(os.path.join(ART, "Hole.svg"), svg(940, 190,
          '<rect x="6" y="6" width="928" height="178" rx="40" fill="none" stroke="#FFC107" stroke-width="10"/>'))
    write(os.path.join(ART, "Burst.svg"), svg(200, 200,
          '<polygon points="%s" fill="#FFC107" fill-opacity="0.85"/>' % star_points(100, 100, 12, 96, 52) +
          '<circle cx="100" cy="100" r="44" fill="#FFFFFF" fill-opacity="0.9"/>'))
    write(os.path.join(ART, "Dim.svg"), svg(100, 100, '<rect width="100" height="100" fill="#000000" fill-opacity="0.55"/>'))
    # Power button art: a round button, its three pictures, the badges and the lock.
    write(os.path.join(ART, "PowerButton.svg"), svg(160, 160,
          '<circle cx="80" cy="80" r="74" fill="#FFC107" stroke="#C79100" stroke-width="6"/>'
          '<ellipse cx="62" cy="44" rx="26" ry="12" fill="#FFFFFF" fill-opacity="0.45"/>'))
    write(os.path.join(ART, "PowerLocked.svg"), svg(160, 160,
          '<circle cx="80" cy="80" r="74" fill="#B0BEC5" stroke="#78909C" stroke-width="6"/>'
          '<rect x="52" y="74" width="56" height="44" rx="8" fill="#546E7A"/>'
          '<path d="M62 74 V60 A18 18 0 0 1 98 60 V74" fill="none" stroke="#546E7A" stroke-width="9"/>'))
    write(os.path.join(ART, "PowerBack.svg"), svg(100, 100,
          '<path d="M40 24 L16 46 L40 68 V54 C60 54 72 60 82 76 C80 52 66 38 40 38 Z" fill="#FFFFFF"'
          ' stroke="#5D4037" stroke-width="5" stroke-linejoin="round"/>'))
    write(os.path.join(ART, "PowerComplete.svg"), svg(100, 100,
          '<polygon points="%s" fill="#FFFFFF" stroke="#5D4037" stroke-width="5" stroke-linejoin="round"/>'
          % star_points(50, 52, 4, 38, 14, -90)))
    write(os.path.join(ART, "PowerReshuffle.svg"), svg(100, 100,
          '<path d="M18 34 H58 L50 24 M58 34 L50 44" fill="none" stroke="#FFFFFF" stroke-width="9"'
          ' stroke-linecap="round" stroke-linejoin="round"/>'
          '<path d="M82 66 H42 L50 56 M42 66 L50 76" fill="none" stroke="#FFFFFF" stroke-width="9"'
          ' stroke-linecap="round" stroke-linejoin="round"/>'))
    write(os.path.join(ART, "Badge.svg"), svg(80, 80,
          '<circle cx="40" cy="40" r="36" fill="#E53935" stroke="#FFFFFF" stroke-width="6"/>'))
    write(os.path.join(ART, "BadgeFree.svg"), svg(120, 60,
          '<rect x="3" y="3" width="114" height="54" rx="27" fill="#43A047" stroke="#FFFFFF" stroke-width="6"/>'))
    write(os.path.join(ART, "BadgeGrey.svg"), svg(80, 80,
          '<circle cx="40" cy="40" r="36" fill="#90A4AE" stroke="#FFFFFF" stroke-width="6"/>'))
    write(os.path.join(ART, "Panel.svg"), svg(300, 300,
          '<rect x="5" y="5" width="290" height="290" rx="45" fill="#FFFFFF" stroke="#DADADA" stroke-width="6"/>'))
    write(os.path.join(ART, "Pill.svg"), svg(300, 100,
          '<rect x="4" y="4" width="292" height="92" rx="46" fill="#FFFFFF" fill-opacity="0.92"'
          ' stroke="#212121" stroke-opacity="0.2" stroke-width="4"/>'))


# ---- the template ----

def sprite(asset, order=0, color=None):
    c = {"type": "SpriteRenderer", "sprite": {"asset": asset}, "sortingOrder": order}
    if color:
        c["color"] = color
    return c


def node(name, comps=None, children=None, pos=None, active=True, **extra):
    n = {"name": name}
    if not active:
        n["active"] = False
    if pos is not None:
        n["position"] = pos
    n.update(extra)
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def ui(name, anchor, size, pos, comps=None, children=None, active=True):
    n = {"name": name, "rect": {"anchorMin": anchor, "anchorMax": anchor, "sizeDelta": size, "anchoredPosition": pos}}
    if not active:
        n["active"] = False
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def text(t, size, color="#212121", bold=True):
    return {"type": "Text", "text": t, "fontSize": size, "fontStyle": "Bold" if bold else "Normal",
            "alignment": "MiddleCenter", "color": color, "horizontalOverflow": "Overflow",
            "verticalOverflow": "Overflow", "raycastTarget": False}


IT = {"FREE": "GRATIS", "LV": "LIV", "Tray full!": "Vassoio pieno!",
      "Clear a triple and keep going": "Libera un tris e continua", "Continue": "Continua", "Give up": "Rinuncia",
      "Tap three equal tiles\nto clear them": "Tocca tre tessere uguali\nper toglierle",
      "Undo: the last tile\ngoes back to the board": "Indietro: l'ultima tessera\ntorna sul tavolo",
      "Complete: tiles fly in\nto finish a triple": "Completa: le tessere volano\na chiudere un tris",
      "The tray is full!\nOne more try?": "Il vassoio è pieno!\nRiprovi?",
      "Shuffle: the board's tiles\nare dealt again": "Mescola: le tessere del tavolo\nsono distribuite di nuovo"}


def tr(english):
    return {"type": "Traduzione_UI", "usaStringaGlobale": False,
            "listaTraduzioni": {"listaElementi": [{"lingua": "English", "testo": english},
                                                  {"lingua": "Italian", "testo": IT[english]}]}}


def label(t, size, color="#212121", bold=True):
    return [text(t, size, color, bold), tr(t)]


def image(asset, color="#FFFFFF", raycast=False):
    return {"type": "Image", "sprite": {"asset": asset}, "color": color, "raycastTarget": raycast}


def tile_template(chapter, icon, name):
    return node(name, [{"type": NS + "Levels.View.StandardTileView"}], [
        node("Content", [{"type": NS + "Levels.View.TileAnimator"}], [
            node("Shadow", [sprite("TapMatch/TileShadow")], pos=[0.04, -0.07, 0.004]),
            node("Face", [sprite("TapMatch/Faces/Face%02d" % chapter)], pos=[0, 0, 0]),
            node("Icon", [sprite("TapMatch/Icons/Chapter%02d/Icon%02d" % (chapter, icon))], pos=[0, 0.02, -0.002]),
        ])
    ])


def tile_sets():
    sets = []
    for c in range(1, 14):
        tiles = [node("Tile00", [{"type": NS + "Levels.View.StandardTileView"}], [
            node("Content", [{"type": NS + "Levels.View.TileAnimator"}], [
                node("Face", [sprite("TapMatch/Faces/Face%02d" % c)])])])]
        for i in range(1, icons_of(c) + 1):
            tiles.append(tile_template(c, i, ("MandatoryTile%02d" if i <= 6 else "Tile%02d") % i))
        sets.append(node("Chapter%02d" % c, [{"type": NS + "Levels.View.TileSetView"}], tiles))
    return sets


def animator(controller):
    return {"type": "Animator", "runtimeAnimatorController": {"asset": "TapMatch/Animations/" + controller}}


def tutorial_step(bubble_text, bubble_pos, pointer_pos):
    return node("Step1", [{"type": NS + "Tutorials.TutorialStepView"}, animator("TutorialStep")], [
        node("Overlay", [sprite("TapMatch/Dim", 50)], pos=[0, 0, 0], scale=[12, 21, 1]),
        node("SpeechBubbleHolder", None, [
            node("Bubble", [sprite("TapMatch/Bubble", 60)]),
            node("Text", [{"type": "TextMesh", "text": bubble_text, "fontSize": 48, "characterSize": 0.1,
                           "anchor": "MiddleCenter", "alignment": "Center", "color": "#212121", "sortingOrder": 61},
                          tr(bubble_text)],
                 pos=[0, 0, -0.01]),
        ], pos=bubble_pos),
        node("PointerHolder", None, [node("Pointer", [sprite("TapMatch/Pointer", 150), animator("Pointer")])], pos=pointer_pos),
    ])


def power_button(name, kind, picture, x):
    return ui(name, [0.5, 0], [170, 170], [x, 365], [{"type": NS + "Game.View." + kind}], [
        ui("PowerButton", [0.5, 0.5], [170, 170], [0, 0],
           [image("TapMatch/PowerButton", raycast=True), {"type": "Button"}, {"type": "ButtonExtension"},
            animator("PowerButton")], [
               ui("Available", [0.5, 0.5], [170, 170], [0, 0], None, [
                   ui("Picture", [0.5, 0.5], [100, 100], [0, 0], [image("TapMatch/" + picture)]),
                   ui("Free", [0.5, 0.5], [110, 55], [40, 62], [image("TapMatch/BadgeFree")],
                      [ui("Label", [0.5, 0.5], [110, 55], [0, 0], label("FREE", 36, "#FFFFFF"))]),
                   ui("Value", [0.5, 0.5], [70, 70], [56, 56], [image("TapMatch/Badge")],
                      [ui("Number", [0.5, 0.5], [70, 70], [0, 0], [text("1", 40, "#FFFFFF")])]),
                   ui("Add", [0.5, 0.5], [70, 70], [56, 56], [image("TapMatch/Badge", "#43A047")],
                      [ui("Plus", [0.5, 0.5], [70, 70], [0, 0], [text("+", 48, "#FFFFFF")])]),
                   ui("AddNoVideo", [0.5, 0.5], [70, 70], [56, 56], [image("TapMatch/BadgeGrey")],
                      [ui("Plus", [0.5, 0.5], [70, 70], [0, 0], [text("+", 48, "#FFFFFF")])]),
               ]),
               ui("Locked", [0.5, 0.5], [170, 170], [0, 0], [image("TapMatch/PowerLocked")]),
           ]),
    ])


TRANS = {"type": "Transizione",
         "animazioneEntrata": {"SCALA": True, "scala": {"scala": [0.85, 0.85, 1], "parametri": {"durata": 0.3}},
                               "OPACITA": True, "opacita": {"opacita": 0, "parametri": {"durata": 0.3}}},
         "animazioneUscita": {"SCALA": True, "scala": {"scala": [0.85, 0.85, 1], "parametri": {"durata": 0.24}},
                              "OPACITA": True, "opacita": {"opacita": 0, "parametri": {"durata": 0.24}}}}


def button(name, pos, caption, color, method, size=(420, 130)):
    return ui(name, [0.5, 0.5], list(size), pos,
              [image("TapMatch/Pill", color, raycast=True),
               {"type": "Button", "onClick": [{"target": {"ref": "HUD/GameOver"}, "method": "TapMatchGameOver." + method}]},
               {"type": "ButtonExtension"}],
              [ui("Label", [0.5, 0.5], list(size), [0, 0], label(caption, 48, "#FFFFFF"))])


def template():
    board_anchor_y = 1.9
    tray_y = -4.45
    slots = [node("Slot%d" % i, [sprite("TapMatch/Slot", -4)], pos=[(i - 3) * 1.15, 0, 0]) for i in range(7)]
    hud = node("HUD", [
        {"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 5},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
         "matchWidthOrHeight": 1},
        {"type": "GraphicRaycaster"}], rect={"sizeDelta": [0, 0]}, children=[
        ui("LevelInfo", [0.5, 1], [300, 100], [0, -120], [image("TapMatch/Pill")], [
            ui("Caption", [0.5, 0.5], [140, 90], [-60, 0], label("LV", 40, "#757575")),
            ui("Value", [0.5, 0.5], [160, 90], [50, 0], [text("1", 56)]),
        ]),
        ui("Powers", [0.5, 0], [0, 0], [0, 0], None, [
            power_button("BackPower", "BackPowerView", "PowerBack", -250),
            power_button("CompletePower", "CompletePowerView", "PowerComplete", 0),
            power_button("ReshufflePower", "ReshufflePowerView", "PowerReshuffle", 250),
        ]),
        ui("GameOver", [0.5, 0.5], [1080, 1920], [0, 0], [{"type": "CanvasGroup"}, TRANS,
                                                          {"type": NS + "TapMatchGameOver"}], [
            ui("Dim", [0.5, 0.5], [1080, 1920], [0, 0], [image("TapMatch/Dim", "#FFFFFFCC", raycast=True)]),
            ui("Card", [0.5, 0.5], [760, 640], [0, 0], [image("TapMatch/Panel")], [
                ui("Title", [0.5, 0.5], [700, 120], [0, 200], label("Tray full!", 72)),
                ui("Hint", [0.5, 0.5], [700, 100], [0, 90], label("Clear a triple and keep going", 40, "#555555", False)),
                button("SaveMe", [0, -40], "Continue", "#43A047", "SaveMePressed"),
                button("Close", [0, -200], "Give up", "#D32F2F", "ClosePressed"),
            ]),
        ], active=False),
        ui("ClickCover", [0.5, 0.5], [1080, 1920], [0, 0],
           [image("TapMatch/Dim", "#00000000", raycast=True), {"type": "Button"}, {"type": "ButtonExtension"}],
           active=False),
    ])
    power_step = lambda txt: tutorial_step(txt, [0, -1.2, -30], [0.8, -6.4, -30])
    tutorials = node("Tutorials", [{"type": NS + "Tutorials.TutorialsView", "clickCoverChild": {"ref": "HUD/ClickCover"}}], [
        node("SolveTriplesTutorial", [{"type": NS + "Tutorials.SolveTriplesTutorialView"}],
             [tutorial_step("Tap three equal tiles\nto clear them", [0, 7.1, -30], [0, 0, -30])]),
        node("PowerBackTutorial", [{"type": NS + "Tutorials.PowerBackTutorialView"}],
             [tutorial_step("Undo: the last tile\ngoes back to the board", [0, -1.2, -30], [-1.8, -6.4, -30])]),
        node("PowerCompleteTutorial", [{"type": NS + "Tutorials.PowerCompleteTutorialView"}],
             [power_step("Complete: tiles fly in\nto finish a triple")]),
        node("FirstTimeLoseTutorial", [{"type": NS + "Tutorials.FirstTimeLoseTutorialView"}], [
            node("Step1", [{"type": NS + "Tutorials.TutorialStepView"}, animator("TutorialCard")], [
                node("HoleHolder", None, [node("Hole", [sprite("TapMatch/Hole", 51)])], pos=[0, 0, -30]),
                node("Overlay", [sprite("TapMatch/Dim", 50)], pos=[0, 0, -29], scale=[12, 21, 1]),
                ui("SpeechBubbleHolder", [0.5, 0.5], [0, 0], [0, 0], [
                    {"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 20},
                    {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
                     "matchWidthOrHeight": 1},
                    {"type": "GraphicRaycaster"}], [
                    ui("Card", [0.5, 0.5], [760, 420], [0, 200], [image("TapMatch/Panel")], [
                        ui("Title", [0.5, 0.5], [700, 160], [0, 100], label("The tray is full!\nOne more try?", 52)),
                    ]),
                    ui("ButtonContinue", [0.5, 0.5], [420, 130], [0, 120],
                       [image("TapMatch/Pill", "#43A047", raycast=True), {"type": "Button"}, {"type": "ButtonExtension"}],
                       [ui("Label", [0.5, 0.5], [420, 130], [0, 0], label("Continue", 48, "#FFFFFF"))]),
                    ui("CloseButton", [0.5, 0.5], [130, 130], [330, 360],
                       [image("TapMatch/Badge", raycast=True), {"type": "Button"}, {"type": "ButtonExtension"}],
                       [ui("X", [0.5, 0.5], [130, 130], [0, 0], [text("×", 64, "#FFFFFF")])]),
                ]),
            ]),
        ]),
        node("PowerReshuffleTutorial", [{"type": NS + "Tutorials.PowerReshuffleTutorialView"}],
             [tutorial_step("Shuffle: the board's tiles\nare dealt again", [0, -1.2, -30], [3.4, -6.4, -30])]),
    ])
    return {
        "name": "64_TAPMATCH",
        "components": [
            {"type": NS + "TapMatchController", "levelInfoValueText": {"ref": "HUD/LevelInfo/Value"},
             "gameOver": {"ref": "HUD/GameOver"}},
            {"type": NS + "Levels.Controllers.LevelStackController", "solveTileAudioClip": {"asset": "Suoni/Right"},
             "tilesSolvedAnimationPrefab": {"ref": "LevelView/Prefabs/TripleBurst"},
             "solveTileVolume": 0.8},
            {"type": NS + "Game.Controllers.BackPowerController"},
            {"type": NS + "Game.Controllers.CompletePowerController"},
            {"type": NS + "Game.Controllers.ReshufflePowerController"},
        ],
        "children": [
            node("Telecamera", [{"type": "Camera", "orthographic": True, "orthographicSize": 10,
                                 "backgroundColor": "#F4F1EA", "depth": 0, "farClipPlane": 200},
                                {"type": "AudioListener"}], pos=[0, 0, -60]),
            # The level's UI canvas: a world canvas of 1125 x 2000 canvas pixels at 100 pixels a unit
            # (the camera's 11.25 x 20 units); the board reads its scale and the fly-in its corners.
            node("UICanvas", [{"type": "Canvas", "renderMode": "WorldSpace"},
                              {"type": "CanvasScaler", "referencePixelsPerUnit": 100}], [
                node("LevelBackgrounds", None, [node("Chapter%02d" % c, [sprite("TapMatch/Backgrounds/Chapter%02d" % c, -10)],
                                                     active=(c == 1)) for c in range(1, 14)], pos=[0, 0, 2000],
                     scale=[100, 100, 100]),
                node("BoardAnchor", pos=[0, board_anchor_y * 100, 0]),
            ], scale=[0.01, 0.01, 0.01], rect={"sizeDelta": [1125, 2000]}),
            node("LevelView", [
                {"type": NS + "Levels.View.LevelView", "uiCanvasGameObject": {"ref": "UICanvas"},
                 "uiPositionGameObject": {"ref": "UICanvas/BoardAnchor"}, "boardCamera": {"ref": "Telecamera"},
                 "tileSelectedSounds": [{"asset": "Suoni/Tap"}, {"asset": "Suoni/Pop"}],
                 "tileSelectedVolume": 0.7, "layerFlyInAudioClip": {"asset": "Suoni/Swoosh"}, "layerFlyInVolume": 0.5},
                {"type": "Quorvane.Shared.Views.CoroutineQueueComponent"},
            ], [
                node("Content"),
                node("Prefabs", None, [
                    node("TileSets", [{"type": NS + "Levels.View.TileSetsView"}], tile_sets()),
                    node("TripleBurst", [{"type": NS + "Levels.View.BurstEffect"}],
                         [node("Rays", [sprite("TapMatch/Burst", 5)])]),
                ]),
            ], pos=[0, board_anchor_y, 0]),
            node("Tray", [{"type": NS + "Levels.View.LevelStackView"}], [
                node("Background", [sprite("TapMatch/Tray", -5)], pos=[0, 0, 1]),
                node("Container", None, [
                    node("StackItemBackgroundContainer", None, slots),
                    node("LevelStackItemHolder"),
                ]),
            ], pos=[0, tray_y, 0]),
            tutorials,
            hud,
        ],
    }


def main():
    art()
    text_out = ("// The tile-matching game: the board view with its 13 chapter tile sets, the tray, the tutorials\n"
                "// and the in-game UI (level label, power buttons, rescue panel). Written by\n"
                "// tools/tapmatch_levels/make_scene.py.\n" + json.dumps(template(), indent=1) + "\n")
    write(os.path.join(ROOT, "64_TAPMATCH.json"), text_out)


if __name__ == "__main__":
    main()
