#!/usr/bin/env python3
"""Draws the program's pictures, cursor and icons and writes them into res/.

Pure standard library: a small anti-aliased rasterizer plus hand-written
PNG, BMP, ICO and CUR encoders.  Output is deterministic.

    python3 res/make_art.py          regenerate everything
    python3 res/make_art.py --check  verify the files on disk
"""
import math
import os
import struct
import sys
import zlib

OUT = os.path.dirname(os.path.abspath(__file__))

HAND_HOTSPOT = (12, 9)


def R(v):
    """Round half up (Python's round() rounds half to even)."""
    return int(math.floor(v + 0.5))


def rgb(h, a=255):
    h = h.lstrip('#')
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), a)


# ---------------------------------------------------------------- rasterizer

class Canvas:
    """RGBA canvas; pixels held premultiplied as floats 0..1."""

    def __init__(self, w, h, scale=1):
        """`scale`: pixels per unit of the drawing's coordinates and widths."""
        self.w, self.h, self.scale = w, h, scale
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def _at(self, pts):
        return [(x * self.scale, y * self.scale) for x, y in pts]

    def paint(self, mask, color):
        r, g, b, a = (c / 255.0 for c in color)
        for y, row in enumerate(mask):
            base = y * self.w
            for x, cov in enumerate(row):
                if cov <= 0.0:
                    continue
                k = min(cov, 1.0) * a
                p = self.px[base + x]
                inv = 1.0 - k
                p[0] = r * k + p[0] * inv
                p[1] = g * k + p[1] * inv
                p[2] = b * k + p[2] * inv
                p[3] = k + p[3] * inv

    def fill(self, contours, color):
        self.paint(poly_mask(self.w, self.h, [self._at(c) for c in contours]), color)

    def rect(self, x0, y0, x1, y1, color):
        self.fill([[(x0, y0), (x1, y0), (x1, y1), (x0, y1)]], color)

    def stroke(self, pts, width, color, closed=False):
        self.paint(stroke_mask(self.w, self.h, self._at(pts), width * self.scale, closed), color)

    def rgba(self):
        """Straight-alpha RGBA tuples, row-major, top row first."""
        out = []
        for r, g, b, a in self.px:
            A = R(a * 255)
            if A == 0:
                out.append((0, 0, 0, 0))
            else:
                out.append((min(255, R(r / a * 255)), min(255, R(g / a * 255)),
                            min(255, R(b / a * 255)), A))
        return out


def poly_mask(w, h, contours, ss=5):
    """Even-odd coverage of polygons: exact in x, ss samples per pixel in y."""
    m = [[0.0] * w for _ in range(h)]
    edges = []
    for c in contours:
        for i in range(len(c)):
            edges.append((c[i], c[(i + 1) % len(c)]))
    ys = [p[1] for c in contours for p in c]
    wt = 1.0 / ss
    for py in range(max(0, int(math.floor(min(ys)))), min(h, int(math.ceil(max(ys))))):
        row = m[py]
        for k in range(ss):
            sy = py + (k + 0.5) / ss
            xs = sorted(ax + (sy - ay) * (bx - ax) / (by - ay)
                        for (ax, ay), (bx, by) in edges
                        if (ay <= sy < by) or (by <= sy < ay))
            for i in range(0, len(xs) - 1, 2):
                a, b = max(0.0, xs[i]), min(float(w), xs[i + 1])
                if b <= a:
                    continue
                ia, ib = int(a), int(b)
                if ia == ib:
                    row[ia] += (b - a) * wt
                    continue
                row[ia] += (ia + 1 - a) * wt
                for x in range(ia + 1, ib):
                    row[x] += wt
                if ib < w:
                    row[ib] += (b - ib) * wt
    return m


def _seg_dist2(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    L = dx * dx + dy * dy
    t = 0.0 if L == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / L))
    ex, ey = ax + t * dx - px, ay + t * dy - py
    return ex * ex + ey * ey


def stroke_mask(w, h, pts, width, closed=False, ss=5):
    """Coverage of a round-capped thick polyline, by supersampling."""
    segs = list(zip(pts, pts[1:] + (pts[:1] if closed else [])))
    r = width / 2.0
    r2 = r * r
    m = [[0.0] * w for _ in range(h)]
    x0 = max(0, int(min(p[0] for p in pts) - r - 1))
    x1 = min(w, int(max(p[0] for p in pts) + r + 2))
    y0 = max(0, int(min(p[1] for p in pts) - r - 1))
    y1 = min(h, int(max(p[1] for p in pts) + r + 2))
    for y in range(y0, y1):
        for x in range(x0, x1):
            d = min(_seg_dist2(x + 0.5, y + 0.5, *a, *b) for a, b in segs) ** 0.5
            if d >= r + 0.75:
                continue
            if d <= r - 0.75:
                m[y][x] = 1.0
                continue
            hits = 0
            for j in range(ss):
                for i in range(ss):
                    sx, sy = x + (i + 0.5) / ss, y + (j + 0.5) / ss
                    if any(_seg_dist2(sx, sy, *a, *b) <= r2 for a, b in segs):
                        hits += 1
            m[y][x] = hits / float(ss * ss)
    return m


def cubic(p0, p1, p2, p3, n=24):
    pts = []
    for i in range(n + 1):
        t = i / float(n)
        u = 1 - t
        pts.append(tuple(u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d
                         for a, b, c, d in zip(p0, p1, p2, p3)))
    return pts


def inset(poly, t):
    """Shrink a convex, clockwise (in screen coordinates) polygon by t."""
    n = len(poly)
    lines = []
    for i in range(n):
        (ax, ay), (bx, by) = poly[i], poly[(i + 1) % n]
        L = math.hypot(bx - ax, by - ay)
        nx, ny = -(by - ay) / L, (bx - ax) / L      # inward normal
        lines.append(((ax + nx * t, ay + ny * t), (bx - ax, by - ay)))
    out = []
    for i in range(n):
        (p, d), (q, e) = lines[i - 1], lines[i]
        den = d[0] * e[1] - d[1] * e[0]
        s = ((q[0] - p[0]) * e[1] - (q[1] - p[1]) * e[0]) / den
        out.append((p[0] + s * d[0], p[1] + s * d[1]))
    return out


# ---------------------------------------------------------------- encoders

def png(w, h, pixels):
    raw = b''.join(b'\0' + bytes(c for p in pixels[y * w:(y + 1) * w] for c in p)
                   for y in range(h))

    def chunk(tag, data):
        return (struct.pack('>I', len(data)) + tag + data +
                struct.pack('>I', zlib.crc32(tag + data) & 0xffffffff))
    return (b'\x89PNG\r\n\x1a\n' +
            chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def bih(w, h, bpp, image_size):
    return struct.pack('<IiiHHIIiiII', 40, w, h, 1, bpp, 0, image_size, 0, 0, 0, 0)


def rows_up(w, h, pixels):
    return [pixels[y * w:(y + 1) * w] for y in range(h - 1, -1, -1)]


def pack_bits(values, bpp):
    """One row of palette indices packed MSB-first, padded to 32 bits."""
    out, acc, nbits = bytearray(), 0, 0
    for v in values:
        acc = (acc << bpp) | v
        nbits += bpp
        if nbits == 8:
            out.append(acc)
            acc, nbits = 0, 0
    if nbits:
        out.append(acc << (8 - nbits))
    while len(out) % 4:
        out.append(0)
    return bytes(out)


def and_mask(w, h, transparent):
    return b''.join(pack_bits([1 if t else 0 for t in row], 1)
                    for row in rows_up(w, h, transparent))


def bmp32(w, h, pixels):
    """32 bpp BI_RGB bitmap file, bottom-up, straight (not premultiplied) alpha."""
    data = b''.join(bytes((b, g, r, a)) for row in rows_up(w, h, pixels)
                    for r, g, b, a in row)
    head = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 32, 0, len(data), 2835, 2835, 0, 0)
    return struct.pack('<2sIHHI', b'BM', 14 + 40 + len(data), 0, 0, 54) + head + data


def dib32(w, h, pixels):
    xor = b''.join(bytes((b, g, r, a)) for row in rows_up(w, h, pixels)
                   for r, g, b, a in row)
    msk = and_mask(w, h, [p[3] < 128 for p in pixels])
    return bih(w, 2 * h, 32, len(xor) + len(msk)) + xor + msk


def dib_indexed(w, h, bpp, palette, indices, transparent):
    """Palette DIB for an icon or cursor from row-major indices;
    transparent pixels must index a black entry."""
    pal = palette + [(0, 0, 0)] * ((1 << bpp) - len(palette))
    xor = b''.join(pack_bits(row, bpp) for row in rows_up(w, h, indices))
    msk = and_mask(w, h, transparent)
    return (bih(w, 2 * h, bpp, len(xor) + len(msk)) +
            b''.join(bytes((b, g, r, 0)) for r, g, b in pal) + xor + msk)


def icon_file(entries, kind=1):
    """entries: (width, height, colour count, planes or hot x, bpp or hot y, DIB)."""
    out = struct.pack('<HHH', 0, kind, len(entries))
    offset = 6 + 16 * len(entries)
    for w, h, ncol, f1, f2, dib in entries:
        out += struct.pack('<BBBBHHII', w & 255, h & 255, ncol, 0, f1, f2, len(dib), offset)
        offset += len(dib)
    return out + b''.join(e[5] for e in entries)


def median_cut(colors, limit):
    """Palette of at most `limit` colours for a {rgb: count} histogram."""
    boxes = [sorted(colors.items())]
    while len(boxes) < limit:
        best, bi, ch = -1, None, 0
        for i, box in enumerate(boxes):
            if len(box) < 2:
                continue
            for c in range(3):
                vals = [k[c] for k, _ in box]
                if max(vals) - min(vals) > best:
                    best, bi, ch = max(vals) - min(vals), i, c
        if bi is None:
            break
        box = sorted(boxes.pop(bi), key=lambda kv: (kv[0][ch], kv[0]))
        total, run, cut = sum(n for _, n in box), 0, 1
        for j, (_, n) in enumerate(box[:-1]):
            run += n
            cut = j + 1
            if run * 2 >= total:
                break
        boxes[bi:bi] = [box[:cut], box[cut:]]
    pal = []
    for box in boxes:
        n = sum(c for _, c in box)
        pal.append(tuple(R(sum(k[i] * c for k, c in box) / n) for i in range(3)))
    return pal


def to_8bpp(pixels):
    """Alpha threshold at 128 and a palette of at most 256 entries (entry 0 black)."""
    transparent = [p[3] < 128 for p in pixels]
    hist = {}
    for p, t in zip(pixels, transparent):
        if not t:
            hist[p[:3]] = hist.get(p[:3], 0) + 1
    hist.pop((0, 0, 0), None)
    pal = [(0, 0, 0)] + (sorted(hist) if len(hist) <= 255 else median_cut(hist, 255))
    lookup = {}

    def nearest(c):
        if c not in lookup:
            lookup[c] = min(range(len(pal)), key=lambda i: (
                sum((a - b) ** 2 for a, b in zip(c, pal[i])), i))
        return lookup[c]
    idx = [0 if t else nearest(p[:3]) for p, t in zip(pixels, transparent)]
    return pal, idx, transparent


# ---------------------------------------------------------------- 24 x 24 pictures
# Drawn in a 24 unit square, at 24 pixels and, for screens of 144 and 192
# DPI, at 36 and 48.

PICTURE_SIZES = (24, 36, 48)


def picture_canvas(size):
    return Canvas(size, size, size / 24)


FOLDER_LINE = rgb('8a5a10')
FOLDER_BACK = rgb('e3a72f')
FOLDER_FRONT = rgb('ffd55c')
FOLDER_SHINE = rgb('fff0b0')
ARROW_DARK = rgb('1d6b1f')
ARROW = rgb('3cc23f')
PAGE_LINE = rgb('6b7686')
PAGE = rgb('ffffff')
PAGE_FOLD = rgb('dde3eb')
TEXT = rgb('8796ad')
DASH = rgb('1f5fe0')


def draw_folder(c):
    back = [(1.5, 5.5), (8.5, 5.5), (10.5, 7.5), (21.5, 7.5), (21.5, 21.5), (1.5, 21.5)]
    c.fill([back], FOLDER_BACK)
    c.stroke(back, 1, FOLDER_LINE, closed=True)
    front = [(4.5, 11.5), (22.5, 11.5), (20.5, 21.5), (1.5, 21.5)]
    c.fill([front], FOLDER_FRONT)
    c.stroke([(5.5, 12.5), (21, 12.5)], 1, FOLDER_SHINE)
    c.stroke(front, 1, FOLDER_LINE, closed=True)


def draw_arrow(c, path, head):
    """Stem along `path`, head triangle; dark rim one pixel wide."""
    c.stroke(path, 5, ARROW_DARK)
    c.fill([head], ARROW_DARK)
    c.stroke(head, 2, ARROW_DARK, closed=True)
    c.stroke(path, 3, ARROW)
    c.fill([head], ARROW)


def pic_input(size=24):
    c = picture_canvas(size)
    draw_folder(c)
    path = cubic((20.5, 3.0), (16.5, 2.5), (12.5, 3.5), (12.5, 9.0))
    draw_arrow(c, path, [(8.0, 9.0), (17.0, 9.0), (12.5, 14.5)])
    return c


def pic_target(size=24):
    c = picture_canvas(size)
    draw_folder(c)
    draw_arrow(c, [(13.5, 17.5), (13.5, 7.0)], [(9.0, 7.5), (18.0, 7.5), (13.5, 2.0)])
    return c


def draw_page(c, lines):
    page = [(4.5, 1.5), (14.5, 1.5), (19.5, 6.5), (19.5, 22.5), (4.5, 22.5)]
    c.fill([page], PAGE)
    c.stroke(page, 1, PAGE_LINE, closed=True)
    fold = [(14.5, 1.5), (19.5, 6.5), (14.5, 6.5)]
    c.fill([fold], PAGE_FOLD)
    c.stroke(fold, 1, PAGE_LINE, closed=True)
    for y, x1 in lines:
        c.rect(7, y, x1, y + 1, TEXT)


def pic_master(size=24):
    c = picture_canvas(size)
    draw_page(c, [(4, 13), (6, 12), (8, 17), (10, 16), (12, 17), (14, 15),
                  (16, 17), (18, 17), (20, 14)])
    return c


def pic_separator(size=24):
    c = picture_canvas(size)
    draw_page(c, [(4, 13), (6, 11), (11, 17), (13, 14), (18, 17), (20, 15)])
    for y in (8, 15):
        for x in range(0, 24, 5):
            c.rect(x, y, min(x + 3, 24), y + 2, DASH)
    return c


# ---------------------------------------------------------------- hand cursor

# X black, o white, . transparent.  Fingertip at the hot spot (12, 9).
HAND = """
................................
................................
................................
................................
................................
................................
................................
................................
................................
...........XXX..................
..........XoooX.................
..........XoooX.................
..........XoooX.................
..........XoooX.................
..........XoooXXXX..............
..........XoooXoooXXX...........
..........XoooXoooXoooXX........
..........XoooXoooXoooXooX......
.....XXX..XoooXoooXoooXooX......
....XoooX.XoooXoooXoooXooX......
....XooooXXooooooooooooooX......
.....XoooooooooooooooooooX......
......XooooooooooooooooooX......
.......XoooooooooooooooooX......
........XooooooooooooooooX......
.........XoooooooooooooooX......
..........XooooooooooooooX......
...........XoooooooooooX........
...........XoooooooooooX........
...........XXXXXXXXXXXXX........
................................
................................
""".split()


def hand_pixels():
    return [{'X': (0, 0, 0, 255), 'o': (255, 255, 255, 255)}.get(ch, (0, 0, 0, 0))
            for row in HAND for ch in row]


def hand_cur():
    idx = [1 if ch == 'o' else 0 for row in HAND for ch in row]
    transparent = [ch == '.' for row in HAND for ch in row]
    dib = dib_indexed(32, 32, 1, [(0, 0, 0), (255, 255, 255)], idx, transparent)
    return icon_file([(32, 32, 2, HAND_HOTSPOT[0], HAND_HOTSPOT[1], dib)], kind=2)


# ---------------------------------------------------------------- icon "AAA"

DOC_LINE = rgb('52637d')
DOC_BACK = rgb('dbe5f2')
DOC_BACK_TEXT = rgb('a5b4ca')
DOC_FRONT = rgb('ffffff')
DOC_FOLD = rgb('c9d5e5')
DOC_TEXT = rgb('6f86aa')


def draw_doc(c, s, box, fill, text):
    u = s / 32.0
    x0, y0, x1, y1, d = (R(v * u) for v in box)
    t = max(1, R(s / 40.0))
    page = [(x0, y0), (x1 - d, y0), (x1, y0 + d), (x1, y1), (x0, y1)]
    c.fill([page], DOC_LINE)
    c.fill([inset(page, t)], fill)
    lt = max(1, R(s / 32.0))
    sp = max(2, R(3 * s / 32.0))
    m = max(2, R(3 * u))
    widths = (0, 3, 1, 5, 0, 2, 4)
    y, i = y0 + t + max(1, R(2 * u)), 0
    while y + lt <= y1 - t - max(1, R(2 * u)):
        right = x1 - d - t - max(1, R(u)) if y < y0 + d + t else x1 - m - R(widths[i % 7] * u)
        if right - (x0 + m) >= 2 * lt:
            c.rect(x0 + m, y, right, y + lt, text)
        y += sp
        i += 1
    fold = [(x1 - d, y0), (x1, y0 + d), (x1 - d, y0 + d)]
    c.fill([fold], DOC_LINE)
    if d > 2 * t + 1:
        c.fill([inset(fold, t)], DOC_FOLD)


def aaa(s):
    c = Canvas(s, s)
    draw_doc(c, s, (3, 1, 21, 24, 6), DOC_BACK, DOC_BACK_TEXT)
    draw_doc(c, s, (11, 8, 29, 31, 6), DOC_FRONT, DOC_TEXT)
    return c


def aaa_ico(renders):
    entries = []
    for s in (16, 24, 32, 48):
        pal, idx, tr = to_8bpp(renders[s])
        entries.append((s, s, 0, 1, 8, dib_indexed(s, s, 8, pal, idx, tr)))
    for s in (16, 24, 32, 48):
        entries.append((s, s, 0, 1, 32, dib32(s, s, renders[s])))
    return icon_file(entries)


# ---------------------------------------------------------------- icon 1

VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
       (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
       (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, NAVY, SILVER, GRAY, WHITE = 0, 4, 7, 8, 15


def window_grid(s, mono):
    """Palette indices (None = transparent) of a plain window of size s."""
    g = [[None] * s for _ in range(s)]

    def box(x0, y0, x1, y1, v):
        for y in range(y0, y1):
            for x in range(x0, x1):
                g[y][x] = v
    if s == 32:
        x0, y0, x1, y1, bar, btn = 1, 3, 31, 29, 7, 4
    else:
        x0, y0, x1, y1, bar, btn = 0, 1, 16, 15, 4, 2
    one = 1 if mono else 0
    box(x0, y0, x1, y1, BLACK)                                   # outline
    box(x0 + 1, y0 + 1, x1 - 1, y1 - 1, WHITE if mono else SILVER)  # frame
    inner = 1 if mono or s == 16 else 2
    box(x0 + inner, y0 + inner, x1 - inner, y0 + inner + bar, BLACK if mono else NAVY)
    by = y0 + inner + (bar - btn) // 2
    for k in range(3 if s == 32 else 1):
        bx = x1 - inner - 1 - (k + 1) * (btn + 1)
        box(bx, by, bx + btn, by + btn, WHITE if mono else SILVER)
    top = y0 + inner + bar + (one if s == 32 else 0)
    box(x0 + inner, top, x1 - inner, y1 - inner, WHITE)
    if not mono:
        box(x0 + inner, top, x1 - inner, top + 1, GRAY)             # sunken edge
        box(x0 + inner, top, x0 + inner + 1, y1 - inner, GRAY)
    return g


def app_ico():
    entries = []
    for s, bpp, pal in ((32, 1, [(0, 0, 0), (255, 255, 255)]), (32, 4, VGA), (16, 4, VGA)):
        g = window_grid(s, bpp == 1)
        if bpp == 1:
            idx = [1 if v == WHITE else 0 for row in g for v in row]
        else:
            idx = [v or 0 for row in g for v in row]
        tr = [v is None for row in g for v in row]
        entries.append((s, s, 1 << bpp, 1, bpp, dib_indexed(s, s, bpp, pal, idx, tr)))
    return icon_file(entries)


# ---------------------------------------------------------------- outputs

PICTURES = [('pic_input', pic_input), ('pic_target', pic_target),
            ('pic_master', pic_master), ('pic_separator', pic_separator)]
AAA_PNG = (16, 24, 32, 48, 64, 128, 256)


def picture_file(name, size):
    """pic_input at 24 pixels, pic_input-36 at 36."""
    return name if size == 24 else '%s-%d' % (name, size)


def build():
    files = {}
    for name, fn in PICTURES:
        for size in PICTURE_SIZES:
            px = fn(size).rgba()
            base = picture_file(name, size)
            files[base + '.png'] = png(size, size, px)
            files[base + '.bmp'] = bmp32(size, size, px)
    files['hand.cur'] = hand_cur()
    files['hand.png'] = png(32, 32, hand_pixels())
    renders = {s: aaa(s).rgba() for s in AAA_PNG}
    for s in AAA_PNG:
        files['aaa-%d.png' % s] = png(s, s, renders[s])
    files['aaa.ico'] = aaa_ico(renders)
    files['app.ico'] = app_ico()
    files['art.txt'] = (
        '# Generated by make_art.py; do not edit.\n'
        '# name  width  height  notes\n' +
        ''.join('%s.png %d %d picture; %s.bmp is the same, 32 bpp BI_RGB, straight alpha\n'
                % (picture_file(n, z), z, z, picture_file(n, z)) for n, _ in PICTURES for z in PICTURE_SIZES) +
        'hand.png 32 32 hotspot %d %d\n' % HAND_HOTSPOT +
        'hand.cur 32 32 hotspot %d %d\n' % HAND_HOTSPOT +
        ''.join('aaa-%d.png %d %d window icon\n' % (s, s, s) for s in AAA_PNG) +
        'aaa.ico 16,24,32,48 window icon, 8 bpp and 32 bpp\n'
        'app.ico 32,32,16 program file icon, 1 bpp and 4 bpp\n').encode()
    return files


def read_icon(data):
    """(type, [(w, h, colours, f1, f2, bih width, bih height, bih bpp)])"""
    _, kind, n = struct.unpack_from('<HHH', data)
    out = []
    for i in range(n):
        w, h, nc, _, f1, f2, size, off = struct.unpack_from('<BBBBHHII', data, 6 + 16 * i)
        hs, bw, bh, _, bpp = struct.unpack_from('<IiiHH', data, off)
        if hs != 40 or off + size > len(data):
            raise ValueError('bad icon entry %d' % i)
        out.append((w or 256, h or 256, nc, f1, f2, bw, bh, bpp))
    return kind, out


def png_payload(data):
    """IHDR plus inflated IDAT, so a different zlib build cannot fail the check."""
    out, pos = b'', 8
    while pos < len(data):
        n, tag = struct.unpack_from('>I4s', data, pos)
        body = data[pos + 8:pos + 8 + n]
        out += body if tag == b'IHDR' else zlib.decompress(body) if tag == b'IDAT' else b''
        pos += 12 + n
    return out


def check():
    def need(ok, what):
        if not ok:
            sys.exit('art check failed: ' + str(what))
    disk = {}
    for name, data in sorted(build().items()):
        with open(os.path.join(OUT, name), 'rb') as f:
            disk[name] = f.read()
        same = (png_payload(disk[name]) == png_payload(data) if name.endswith('.png')
                else disk[name] == data)
        need(same, name + ' is stale: rerun make_art.py')
    kind, imgs = read_icon(disk['hand.cur'])
    need(kind == 2 and imgs == [(32, 32, 2, 12, 9, 32, 64, 1)], imgs)
    kind, imgs = read_icon(disk['aaa.ico'])
    need(kind == 1 and [(i[0], i[7]) for i in imgs] ==
         [(s, b) for b in (8, 32) for s in (16, 24, 32, 48)], imgs)
    need(all(i[0] == i[1] == i[5] and i[6] == 2 * i[0] for i in imgs), imgs)
    kind, imgs = read_icon(disk['app.ico'])
    need(kind == 1 and [(i[0], i[1], i[2], i[7]) for i in imgs] ==
         [(32, 32, 2, 1), (32, 32, 16, 4), (16, 16, 16, 4)], imgs)
    for name, _ in PICTURES:
        for z in PICTURE_SIZES:
            f = picture_file(name, z)
            b = disk[f + '.bmp']
            need(b[:2] == b'BM' and len(b) == 54 + z * z * 4 and
                 struct.unpack_from('<iiHHI', b, 18) == (z, z, 1, 32, 0), f + '.bmp')
            need(disk[f + '.png'][12:26] == b'IHDR' + struct.pack('>IIBB', z, z, 8, 6),
                 f + '.png')
    print('art ok: %d files' % len(disk))


def main():
    if sys.argv[1:] == ['--check']:
        check()
        return
    for name, data in sorted(build().items()):
        with open(os.path.join(OUT, name), 'wb') as f:
            f.write(data)
        print('wrote res/' + name)


if __name__ == '__main__':
    main()
