#!/usr/bin/env python3
"""Draws the official-rank art as SVG text into resources/Sprites/fame/.

One portrait (head, body) and one rank plaque per rank of the ladder, plus the ladder rows' state and
sign pictures, the steam puff and the congratulation window's ring, stars, ribbon and character tile.

The ladder runs from the scholars' degrees through the nine grades (each in its upper and lower step) to
the highest offices. A rank is recognisable by its hat, the colour of its robe and the badge on the
chest; the plaque's wood or metal says the tier and its pips the step. Run it again after changing the
ladder's length:  python3 tools/fame_art/make_fame_art.py [count]
Gradients use percentages (the SVG rasteriser reads bare numbers differently).
"""
import os
import sys

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "resources", "Sprites", "fame")
VERMILION, GOLD, INK, PAPER, JADE = "#B22222", "#F2C14E", "#2B1B17", "#F4E9D3", "#2E8B57"


def rank_kind(i, n):
    """(tier, grade, upper) of rank index i on a ladder of n ranks.

    tier: "scholar" (the first five), "official" (grades 9 … 1, lower step first), "top" (the rest).
    """
    scholars = min(5, n)
    officials = max(0, min(18, n - scholars))
    if i < scholars:
        return "scholar", i, False
    if i < scholars + officials:
        k = i - scholars
        return "official", 9 - k // 2, k % 2 == 1
    return "top", i - scholars - officials, False


# Robe colours: scholars in blue-grey to indigo, grades 9-8 green, 7-5 blue, 4-2 crimson, 1 deep red,
# the highest offices in purple.
def robe_colours(tier, grade, upper):
    if tier == "scholar":
        return [("#8AA1B1", "#5E7686"), ("#6F8FAF", "#48698A"), ("#4E7A8C", "#2F5565"),
                ("#3F6F9B", "#284C70"), ("#A83A32", "#7A2620")][grade]
    if tier == "top":  # purples deepening, then plum, then the apricot and gold of the very highest
        return [("#6A3A93", "#442061"), ("#5A2F86", "#3A1A58"), ("#7B3FA0", "#52246E"), ("#4B2A7B", "#2E1650"),
                ("#8C3A7E", "#5E1F54"), ("#C0872B", "#8A5A14"), ("#D4A62A", "#9C7410")][min(grade, 6)]
    if grade >= 8:
        return ("#3E9A66", "#236B45") if upper else ("#4FA56F", "#2E7A50")
    if grade >= 5:
        return ("#356CA8", "#224A78") if upper else ("#4379B0", "#2A5684")
    if grade >= 2:
        return ("#C23A30", "#8C1F1A") if upper else ("#B8453A", "#86251F")
    return ("#A41E22", "#6E1013")


# The jewel on the hat (and the badge's field) by grade.
JEWEL = {1: "#D0142C", 2: "#E8664A", 3: "#2F6FD0", 4: "#3B4FA8", 5: "#DDEBF2", 6: "#F3F1E6",
         7: "#E5B83B", 8: "#D2A23A", 9: "#C9CDD2"}


def gradient(gid, top, bottom, vertical=True):
    x2, y2 = ("0%", "100%") if vertical else ("100%", "0%")
    return (f'<linearGradient id="{gid}" x1="0%" y1="0%" x2="{x2}" y2="{y2}">'
            f'<stop offset="0%" stop-color="{top}"/><stop offset="100%" stop-color="{bottom}"/></linearGradient>')


def head_svg(i, n):
    tier, grade, upper = rank_kind(i, n)
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="300" height="300" viewBox="0 0 300 300">',
             f"<!-- Portrait head of rank {i + 1}: {tier} {grade}{' upper' if upper else ''}. -->",
             "<defs>", gradient("skin", "#F7DCC0", "#E9BE98"), gradient("gauze", "#3A3030", "#141010"),
             "</defs>"]
    # Ears, face, neck.
    parts += ['<rect x="128" y="230" width="44" height="50" rx="10" fill="#E3B48D"/>',
              '<ellipse cx="92" cy="178" rx="14" ry="20" fill="#E9BE98"/>',
              '<ellipse cx="208" cy="178" rx="14" ry="20" fill="#E9BE98"/>',
              '<ellipse cx="150" cy="172" rx="60" ry="72" fill="url(#skin)"/>']
    # Brows and eyes: sterner and thicker further up the ladder.
    brow = 3 + min(i, 24) // 6
    parts += [f'<path d="M112 150 Q126 {143 - brow} 140 150" stroke="{INK}" stroke-width="{brow}" fill="none" '
              'stroke-linecap="round"/>',
              f'<path d="M160 150 Q174 {143 - brow} 188 150" stroke="{INK}" stroke-width="{brow}" fill="none" '
              'stroke-linecap="round"/>',
              f'<ellipse cx="127" cy="166" rx="7" ry="5" fill="{INK}"/>',
              f'<ellipse cx="173" cy="166" rx="7" ry="5" fill="{INK}"/>',
              '<path d="M146 176 Q150 196 156 192" stroke="#C58F6A" stroke-width="3" fill="none"/>',
              '<ellipse cx="118" cy="196" rx="11" ry="6" fill="#F0A090" opacity="0.45"/>',
              '<ellipse cx="182" cy="196" rx="11" ry="6" fill="#F0A090" opacity="0.45"/>']
    # Mouth, moustache and beard by standing.
    if tier == "scholar" and grade < 2:
        parts.append(f'<path d="M134 212 Q150 224 166 212" stroke="#A24C3C" stroke-width="4" fill="none" '
                     'stroke-linecap="round"/>')
    else:
        parts.append('<path d="M138 214 Q150 220 162 214" stroke="#A24C3C" stroke-width="4" fill="none" '
                     'stroke-linecap="round"/>')
        parts.append(f'<path d="M150 204 Q130 202 118 216 Q134 210 150 210 Q166 210 182 216 Q170 202 150 204 Z" '
                     f'fill="{INK}"/>')
    if tier == "top" or (tier == "official" and grade <= 4):
        length = 40 + (10 if tier == "top" else 0) + (4 - min(grade, 4)) * 6
        parts.append(f'<path d="M138 226 Q150 {226 + length} 162 226 Z" fill="{INK}" opacity="0.9"/>')
    # Hair line.
    parts.append(f'<path d="M90 150 Q96 96 150 92 Q204 96 210 150 Q196 118 150 116 Q104 118 90 150 Z" '
                 f'fill="{INK}"/>')
    parts += hat(tier, grade, upper)
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def hat(tier, grade, upper):
    if tier == "scholar":
        if grade == 0:  # a child's topknot with a ribbon
            return [f'<circle cx="150" cy="84" r="26" fill="{INK}"/>',
                    '<rect x="128" y="92" width="44" height="10" rx="4" fill="#4A7FB5"/>',
                    '<path d="M172 96 L204 118 L196 124 L168 102 Z" fill="#4A7FB5"/>']
        colours = ["", "#2D4E7A", "#1F2A3A", "#22304A", "#1A1A1A"]
        out = [f'<path d="M96 124 L100 62 Q150 42 200 62 L204 124 Q150 110 96 124 Z" fill="{colours[grade]}"/>',
               f'<rect x="98" y="112" width="104" height="14" rx="5" fill="{GOLD if grade >= 3 else "#5A6B7C"}"/>']
        if grade == 4:  # the new doctor's cap with its gold flowers
            out += [f'<circle cx="{x}" cy="58" r="12" fill="{c}"/>' for x, c in ((118, "#E0453A"), (182, "#E0453A"))]
            out += [f'<circle cx="{x}" cy="58" r="5" fill="{GOLD}"/>' for x in (118, 182)]
        return out
    if tier == "top":
        out = ['<path d="M88 126 L94 58 Q150 30 206 58 L212 126 Q150 112 88 126 Z" fill="url(#gauze)"/>',
               f'<path d="M94 70 Q150 46 206 70" stroke="{GOLD}" stroke-width="6" fill="none"/>',
               f'<rect x="90" y="112" width="120" height="16" rx="6" fill="{GOLD}"/>']
        # A gold crest with one more point at each step of the highest offices.
        points = 3 + min(grade, 6)
        for k in range(points):
            x = 150 + (k - (points - 1) / 2) * 22
            out.append(f'<path d="M{x - 8} 52 L{x} 26 L{x + 8} 52 Z" fill="{GOLD}" stroke="#B8860B" stroke-width="2"/>')
        out.append('<circle cx="150" cy="74" r="12" fill="#D0142C" stroke="#FFE9A8" stroke-width="4"/>')
        # Long wings with jade tips.
        out += [f'<rect x="{x}" y="92" width="64" height="10" rx="5" fill="#141010"/>' for x in (30, 206)]
        out += [f'<circle cx="{x}" cy="97" r="9" fill="{JADE}"/>' for x in (30, 270)]
        return out
    # The black gauze hat of an official; its wings grow longer and its jewel changes with the grade.
    wing = 24 + (9 - grade) * 6 + (4 if upper else 0)
    out = ['<path d="M98 126 L104 70 Q150 50 196 70 L202 126 Q150 114 98 126 Z" fill="url(#gauze)"/>',
           '<path d="M118 72 Q150 36 182 72 Z" fill="#201818"/>',
           f'<rect x="{98 - wing}" y="96" width="{wing}" height="10" rx="5" fill="#141010"/>',
           f'<rect x="202" y="96" width="{wing}" height="10" rx="5" fill="#141010"/>',
           f'<circle cx="150" cy="96" r="{10 if upper else 8}" fill="{JEWEL[grade]}" stroke="{GOLD}" stroke-width="3"/>']
    if grade <= 3:
        out.append(f'<path d="M104 118 Q150 108 196 118" stroke="{GOLD}" stroke-width="4" fill="none"/>')
    return out


def body_svg(i, n):
    tier, grade, upper = rank_kind(i, n)
    light, dark = robe_colours(tier, grade, upper)
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="420" height="420" viewBox="0 0 420 420">',
             f"<!-- Portrait body of rank {i + 1}: a {tier} robe. -->",
             "<defs>", gradient("robe", light, dark), "</defs>",
             # Shoulders and robe, the round collar and the sleeves.
             '<path d="M40 420 Q44 170 120 120 Q160 100 210 100 Q260 100 300 120 Q376 170 380 420 Z" '
             'fill="url(#robe)"/>',
             f'<path d="M150 104 Q210 160 270 104 Q252 90 210 90 Q168 90 150 104 Z" fill="{PAPER}"/>',
             f'<path d="M156 106 Q210 170 264 106" stroke="{dark}" stroke-width="10" fill="none"/>',
             f'<path d="M60 420 Q66 260 110 200" stroke="{dark}" stroke-width="6" fill="none" opacity="0.6"/>',
             f'<path d="M360 420 Q354 260 310 200" stroke="{dark}" stroke-width="6" fill="none" opacity="0.6"/>']
    if tier == "scholar":
        parts.append(f'<path d="M210 150 L210 420" stroke="{dark}" stroke-width="8"/>')
        # A sash, and the ribbon of the new doctor.
        parts.append(f'<rect x="90" y="330" width="240" height="22" rx="8" fill="{"#E8D9A8" if grade < 4 else GOLD}"/>')
        if grade == 4:
            parts.append(f'<path d="M120 170 L300 330 L284 346 L104 186 Z" fill="{VERMILION}"/>')
            parts.append(f'<circle cx="210" cy="258" r="26" fill="{VERMILION}" stroke="{GOLD}" stroke-width="5"/>')
    else:
        # The badge on the chest: its field the grade's colour, a bird rising in it, more gold higher up.
        field = JEWEL[grade] if tier == "official" else "#F2C14E"
        edge = GOLD if tier == "top" or grade <= 4 else "#D9C9A0"
        parts += [f'<rect x="140" y="180" width="140" height="140" rx="10" fill="{edge}"/>',
                  f'<rect x="150" y="190" width="120" height="120" rx="6" fill="{field}"/>',
                  f'<circle cx="246" cy="214" r="14" fill="{VERMILION}"/>',
                  '<path d="M166 290 Q190 262 214 286 Q238 262 262 290 Z" fill="#3D7FB5" opacity="0.8"/>',
                  f'<path d="M172 258 Q196 216 226 230 Q246 206 258 236 Q232 238 220 256 Q200 270 172 258 Z" '
                  f'fill="{"#FFFFFF" if grade > 4 or tier == "top" else INK}" opacity="0.9"/>']
        if upper or tier == "top":
            parts.append(f'<rect x="150" y="190" width="120" height="120" rx="6" fill="none" stroke="{INK}" '
                         'stroke-width="3" stroke-dasharray="8 6"/>')
        # The belt: jade, gold, silver, horn by standing.
        belt = JADE if tier == "top" or grade == 1 else GOLD if grade <= 4 else "#C9CDD2" if grade <= 7 else "#7A5A3A"
        parts.append(f'<rect x="70" y="338" width="280" height="26" rx="10" fill="{belt}" stroke="{INK}" '
                     'stroke-width="3"/>')
        for k in range(5):
            parts.append(f'<rect x="{92 + k * 52}" y="342" width="26" height="18" rx="4" fill="{PAPER}" '
                         'opacity="0.55"/>')
        if tier == "top":
            parts.append(f'<path d="M40 420 Q44 170 120 120" stroke="{GOLD}" stroke-width="8" fill="none"/>')
            parts.append(f'<path d="M380 420 Q376 170 300 120" stroke="{GOLD}" stroke-width="8" fill="none"/>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def plaque_svg(i, n):
    tier, grade, upper = rank_kind(i, n)
    if tier == "scholar":
        face, rim, pips = ("#C89B6A", "#8A5A32"), "#6B4226", grade + 1
    elif tier == "top":
        face, rim, pips = ("#4E8F6A", "#2C5E43"), GOLD, grade + 1
    else:
        metal = {9: ("#B08D6A", "#7A5A3A"), 8: ("#B8946E", "#80603E"), 7: ("#C9CDD2", "#8E959C"),
                 6: ("#D5D9DD", "#979EA5"), 5: ("#E1E4E7", "#A2A8AE"), 4: ("#F2D27A", "#C99A2E"),
                 3: ("#F5D98A", "#CFA23A"), 2: ("#F7DE94", "#D4A840"), 1: ("#E2574C", "#A51D1D")}
        face, rim, pips = metal[grade], (GOLD if grade == 1 else INK), 10 - grade
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="360" height="120" viewBox="0 0 360 120">',
             f"<!-- Rank plaque {i + 1}: the tier in its material, the step in its pips. -->",
             "<defs>", gradient("face", face[0], face[1]), "</defs>",
             f'<path d="M24 10 H336 L352 60 L336 110 H24 L8 60 Z" fill="{rim}"/>',
             '<path d="M32 20 H328 L340 60 L328 100 H32 L20 60 Z" fill="url(#face)"/>',
             f'<path d="M44 30 H316 L324 60 L316 90 H44 L36 60 Z" fill="none" stroke="{PAPER}" stroke-width="3" '
             'opacity="0.6"/>']
    # Pips along the lower edge; an upper step's pips are filled, a lower step's are rings.
    for k in range(pips):
        x = 180 + (k - (pips - 1) / 2) * 24
        if tier == "official" and not upper:
            parts.append(f'<circle cx="{x}" cy="96" r="6" fill="none" stroke="{INK}" stroke-width="3"/>')
        else:
            parts.append(f'<circle cx="{x}" cy="96" r="7" fill="{VERMILION if tier != "top" else GOLD}" '
                         f'stroke="{INK}" stroke-width="2"/>')
    # Cloud scrolls at the ends.
    for x, d in ((30, 1), (330, -1)):
        parts.append(f'<path d="M{x} 60 q{12 * d} -18 {24 * d} 0 q{-12 * d} 18 {-24 * d} 0 Z" fill="{PAPER}" '
                     'opacity="0.7"/>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def write(name, text):
    with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as f:
        f.write(text)


def ladder_pictures():
    # Row states: 0 passed (rice paper with a jade edge), 1 held (gold), 2 not reached (grey).
    for k, (top, bottom, edge) in enumerate((("#FBF6EA", "#EFE3C8", JADE), ("#FFF1C2", "#F2C14E", VERMILION),
                                             ("#E4E1DC", "#C9C5BE", "#9A958E"))):
        write(f"state_{k}", f'<svg xmlns="http://www.w3.org/2000/svg" width="820" height="130" viewBox="0 0 820 130">\n'
              f'<!-- Ladder row background, state {k}. -->\n<defs>{gradient("g", top, bottom)}</defs>\n'
              f'<rect x="4" y="4" width="812" height="122" rx="22" fill="{edge}"/>\n'
              f'<rect x="10" y="10" width="800" height="110" rx="18" fill="url(#g)"/>\n'
              f'<rect x="20" y="20" width="780" height="90" rx="12" fill="none" stroke="{edge}" stroke-width="2" '
              'opacity="0.5"/>\n</svg>\n')
    write("sign_0", '<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">\n'
          '<!-- Ladder sign: a rank passed (a jade seal with a tick). -->\n'
          f'<circle cx="50" cy="50" r="44" fill="{JADE}"/><circle cx="50" cy="50" r="36" fill="none" '
          f'stroke="{PAPER}" stroke-width="3"/>\n'
          f'<path d="M30 52 L45 67 L72 36" stroke="{PAPER}" stroke-width="9" fill="none" stroke-linecap="round" '
          'stroke-linejoin="round"/>\n</svg>\n')
    write("sign_1", '<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">\n'
          '<!-- Ladder sign: the rank held (a vermilion seal with a gold star). -->\n'
          f'<circle cx="50" cy="50" r="46" fill="{GOLD}"/><circle cx="50" cy="50" r="40" fill="{VERMILION}"/>\n'
          f'<path d="M50 18 L58 40 L82 41 L63 55 L70 78 L50 64 L30 78 L37 55 L18 41 L42 40 Z" fill="{GOLD}"/>\n'
          '</svg>\n')
    write("sign_2", '<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">\n'
          '<!-- Ladder sign: not reached yet (a grey lock). -->\n'
          '<circle cx="50" cy="50" r="44" fill="#B5B0A8"/>\n'
          '<path d="M36 46 V36 Q36 22 50 22 Q64 22 64 36 V46" stroke="#6E6A64" stroke-width="8" fill="none"/>\n'
          '<rect x="28" y="44" width="44" height="34" rx="6" fill="#6E6A64"/>\n'
          '<circle cx="50" cy="58" r="5" fill="#D8D4CC"/><rect x="48" y="60" width="4" height="10" fill="#D8D4CC"/>\n'
          '</svg>\n')


def effect_pictures():
    rays = []
    for k in range(24):
        rays.append(f'<path d="M400 400 L{400 - 34} 20 L{400 + 34} 20 Z" fill="{GOLD if k % 2 == 0 else "#FFE9A8"}" '
                    f'opacity="{0.55 if k % 2 == 0 else 0.35}" transform="rotate({k * 15} 400 400)"/>')
    write("levelup_ring", '<svg xmlns="http://www.w3.org/2000/svg" width="800" height="800" viewBox="0 0 800 800">\n'
          '<!-- The ring of light behind the promoted portrait: gold rays around a soft glow. -->\n'
          '<defs><radialGradient id="glow" cx="50%" cy="50%" r="50%">'
          '<stop offset="0%" stop-color="#FFF6D6" stop-opacity="0.95"/>'
          '<stop offset="60%" stop-color="#F2C14E" stop-opacity="0.45"/>'
          '<stop offset="100%" stop-color="#F2C14E" stop-opacity="0"/></radialGradient></defs>\n'
          + "\n".join(rays) + '\n<circle cx="400" cy="400" r="300" fill="url(#glow)"/>\n'
          f'<circle cx="400" cy="400" r="250" fill="none" stroke="{GOLD}" stroke-width="8" opacity="0.8"/>\n</svg>\n')
    stars = []
    spots = [(90, 120, 26), (220, 60, 16), (700, 90, 24), (820, 200, 18), (60, 330, 14), (840, 400, 26),
             (150, 460, 20), (760, 470, 16)]
    for x, y, r in spots:
        s = r * 0.38
        stars.append(f'<path d="M{x} {y - r} L{x + s} {y - s} L{x + r} {y} L{x + s} {y + s} L{x} {y + r} '
                     f'L{x - s} {y + s} L{x - r} {y} L{x - s} {y - s} Z" fill="#FFF3C4" stroke="{GOLD}" '
                     'stroke-width="2"/>')
    write("levelup_stars", '<svg xmlns="http://www.w3.org/2000/svg" width="900" height="520" viewBox="0 0 900 520">\n'
          '<!-- Sparkles around the portrait once the promotion is revealed. -->\n' + "\n".join(stars) + "\n</svg>\n")
    write("title_ribbon", '<svg xmlns="http://www.w3.org/2000/svg" width="820" height="200" viewBox="0 0 820 200">\n'
          '<!-- The red ribbon under the four title characters, with swallow-tail ends. -->\n'
          f'<defs>{gradient("r", "#D8453A", "#861616")}</defs>\n'
          '<path d="M0 70 L120 60 L120 170 L0 180 L40 125 Z" fill="#8C1F1A"/>\n'
          '<path d="M820 70 L700 60 L700 170 L820 180 L780 125 Z" fill="#8C1F1A"/>\n'
          '<path d="M90 40 Q410 0 730 40 L730 160 Q410 120 90 160 Z" fill="url(#r)"/>\n'
          f'<path d="M100 54 Q410 16 720 54" stroke="{GOLD}" stroke-width="5" fill="none"/>\n'
          f'<path d="M100 146 Q410 108 720 146" stroke="{GOLD}" stroke-width="5" fill="none"/>\n</svg>\n')
    write("title_tile", '<svg xmlns="http://www.w3.org/2000/svg" width="150" height="150" viewBox="0 0 150 150">\n'
          '<!-- The round gold seal each title character sits on. -->\n'
          f'<defs><radialGradient id="t" cx="40%" cy="35%" r="70%"><stop offset="0%" stop-color="#FFF1B8"/>'
          f'<stop offset="100%" stop-color="#D9A12B"/></radialGradient></defs>\n'
          f'<circle cx="75" cy="75" r="70" fill="#8C1F1A"/><circle cx="75" cy="75" r="62" fill="url(#t)"/>\n'
          f'<circle cx="75" cy="75" r="54" fill="none" stroke="{VERMILION}" stroke-width="3"/>\n</svg>\n')


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 30
    os.makedirs(OUT, exist_ok=True)
    for i in range(count):
        write(f"head_{i + 1:02d}", head_svg(i, count))
        write(f"body_{i + 1:02d}", body_svg(i, count))
        write(f"plaque_{i + 1:02d}", plaque_svg(i, count))
    ladder_pictures()
    effect_pictures()


if __name__ == "__main__":
    main()
