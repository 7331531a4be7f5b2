#!/usr/bin/env python3
"""Draws the meta-game's sprites (icons, coins, keys, chests, gift, particles) into assets/.

Pure Python (zlib and struct only), so it runs on a fresh machine: python3 tools/make_sprites.py
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
SS = 3  # samples per pixel side


def hexrgb(h, a=255):
    h = h.lstrip("#")
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), a)


class Canvas:
    def __init__(self, size):
        self.w = self.h = size
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]

    def shape(self, inside, color):
        """inside(x, y) in unit coordinates (0..1, y down); covered samples are painted over."""
        r, g, b, a = [c / 255 for c in color]
        for j in range(self.h):
            for i in range(self.w):
                hits = 0
                for sj in range(SS):
                    for si in range(SS):
                        if inside((i + (si + 0.5) / SS) / self.w, (j + (sj + 0.5) / SS) / self.h):
                            hits += 1
                if not hits:
                    continue
                cov = a * hits / (SS * SS)
                p = self.px[j * self.w + i]
                out_a = cov + p[3] * (1 - cov)
                for k, c in enumerate((r, g, b)):
                    p[k] = (c * cov + p[k] * p[3] * (1 - cov)) / out_a if out_a else 0
                p[3] = out_a

    def save(self, rel):
        path = os.path.join(ROOT, rel + ".png")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        raw = bytearray()
        for j in range(self.h):
            raw.append(0)
            for i in range(self.w):
                p = self.px[j * self.w + i]
                raw += bytes(max(0, min(255, round(v * 255))) for v in p)
        chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def rrect(x0, y0, x1, y1, rad):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        dx = max(x0 + rad - x, 0, x - (x1 - rad))
        dy = max(y0 + rad - y, 0, y - (y1 - rad))
        return dx * dx + dy * dy <= rad * rad
    return inside


def poly(points):
    def inside(x, y):
        n, c = len(points), False
        for k in range(n):
            (xa, ya), (xb, yb) = points[k], points[(k + 1) % n]
            if (ya > y) != (yb > y) and x < (xb - xa) * (y - ya) / (yb - ya) + xa:
                c = not c
        return c
    return inside


def star(cx, cy, r_out, r_in, n=4, turn=0.0):
    pts = []
    for k in range(2 * n):
        r = r_out if k % 2 == 0 else r_in
        a = turn + math.pi * k / n
        pts.append((cx + r * math.sin(a), cy - r * math.cos(a)))
    return poly(pts)


def shade(h, f):
    r, g, b, a = hexrgb(h)
    return (int(min(255, r * f)), int(min(255, g * f)), int(min(255, b * f)), a)


def car(c, body, size=128, dark=False):
    """A side view of the car, facing right."""
    s = shade(body, 0.7)
    c.shape(rrect(0.08, 0.48, 0.92, 0.72, 0.08), s)
    c.shape(rrect(0.08, 0.46, 0.92, 0.68, 0.08), hexrgb(body))
    c.shape(poly([(0.28, 0.48), (0.38, 0.28), (0.64, 0.28), (0.76, 0.48)]), hexrgb(body))
    if not dark:
        c.shape(poly([(0.34, 0.46), (0.41, 0.32), (0.50, 0.32), (0.50, 0.46)]), hexrgb("#BFE6FF"))
        c.shape(poly([(0.54, 0.46), (0.54, 0.32), (0.62, 0.32), (0.70, 0.46)]), hexrgb("#BFE6FF"))
        c.shape(rrect(0.84, 0.50, 0.92, 0.55, 0.02), hexrgb("#FFF3B0"))
        c.shape(rrect(0.14, 0.56, 0.86, 0.58, 0.01), shade(body, 1.25))
    for wx in (0.28, 0.72):
        c.shape(circle(wx, 0.72, 0.11), hexrgb("#23262B"))
        c.shape(circle(wx, 0.72, 0.05), hexrgb("#9AA3AD") if not dark else hexrgb("#3A3F46"))


def skin_icons():
    colours = {"default": "#E8E8E8", "red": "#E63946", "blue": "#2D7DD2", "green": "#2EAD5B",
               "yellow": "#F6C445", "purple": "#8E5BD6", "gold": "#D9A520"}
    for name, body in colours.items():
        c = Canvas(128)
        if name == "gold":
            c.shape(star(0.18, 0.2, 0.12, 0.03), hexrgb("#FFF6C8"))
            c.shape(star(0.84, 0.18, 0.08, 0.02), hexrgb("#FFF6C8"))
        car(c, body)
        c.save("icons/skin_" + name)


def coin(rel, size=96):
    c = Canvas(size)
    c.shape(circle(0.5, 0.53, 0.44), hexrgb("#B7791F"))
    c.shape(circle(0.5, 0.5, 0.44), hexrgb("#F6C445"))
    c.shape(ring(0.5, 0.5, 0.30, 0.35), hexrgb("#E0A526"))
    c.shape(rrect(0.44, 0.28, 0.56, 0.72, 0.04), hexrgb("#E0A526"))
    c.shape(circle(0.36, 0.32, 0.07), hexrgb("#FFF6C8", 200))
    c.save(rel)


def key(rel, main, dark, size=96):
    c = Canvas(size)
    c.shape(ring(0.32, 0.36, 0.10, 0.22), hexrgb(dark))
    c.shape(ring(0.30, 0.34, 0.10, 0.21), hexrgb(main[0], main[1]))
    shaft = poly([(0.44, 0.44), (0.50, 0.38), (0.88, 0.76), (0.82, 0.82)])
    c.shape(shaft, hexrgb(main[0], main[1]))
    c.shape(poly([(0.70, 0.64), (0.76, 0.58), (0.86, 0.62), (0.80, 0.68)]), hexrgb(main[0], main[1]))
    c.shape(poly([(0.60, 0.54), (0.66, 0.48), (0.74, 0.52), (0.68, 0.58)]), hexrgb(main[0], main[1]))
    c.save(rel)


def chest(rel, state, size=128):
    c = Canvas(size)
    wood, dark, band = "#A0612B", "#6B3E18", "#F2C14E"
    if state != "closed":
        glow = "#FFE27A" if state == "coins" else "#C38BFF"
        c.shape(circle(0.5, 0.45, 0.42), hexrgb(glow, 90))
        c.shape(circle(0.5, 0.45, 0.30), hexrgb(glow, 120))
    c.shape(rrect(0.12, 0.46, 0.88, 0.86, 0.05), hexrgb(dark))
    c.shape(rrect(0.15, 0.49, 0.85, 0.83, 0.04), hexrgb(wood))
    if state == "closed":
        c.shape(rrect(0.12, 0.22, 0.88, 0.50, 0.14), hexrgb(dark))
        c.shape(rrect(0.15, 0.25, 0.85, 0.47, 0.12), shade(wood, 1.12))
        for bx in (0.26, 0.70):
            c.shape(rrect(bx, 0.22, bx + 0.06, 0.86, 0.01), hexrgb(band))
        c.shape(rrect(0.42, 0.42, 0.58, 0.60, 0.03), hexrgb(band))
        c.shape(circle(0.5, 0.49, 0.03), hexrgb(dark))
    else:
        c.shape(poly([(0.14, 0.46), (0.86, 0.46), (0.80, 0.16), (0.20, 0.16)]), hexrgb(dark))
        c.shape(poly([(0.18, 0.44), (0.82, 0.44), (0.77, 0.19), (0.23, 0.19)]), shade(wood, 0.85))
        if state == "coins":
            for cx, cy in ((0.34, 0.47), (0.5, 0.44), (0.66, 0.47), (0.42, 0.40), (0.58, 0.40)):
                c.shape(circle(cx, cy, 0.08), hexrgb("#B7791F"))
                c.shape(circle(cx, cy - 0.01, 0.07), hexrgb("#F6C445"))
        else:
            c.shape(star(0.5, 0.36, 0.2, 0.07), hexrgb("#FFFFFF"))
            c.shape(star(0.5, 0.36, 0.14, 0.05), hexrgb("#E3C7FF"))
        for bx in (0.26, 0.70):
            c.shape(rrect(bx, 0.49, bx + 0.06, 0.86, 0.01), hexrgb(band))
    c.save(rel)


def tile_icons():
    c = Canvas(128)
    car(c, "#4A4F57", dark=True)
    c.shape(circle(0.5, 0.22, 0.14), hexrgb("#FFFFFF", 230))
    c.shape(rrect(0.47, 0.13, 0.53, 0.25, 0.02), hexrgb("#4A4F57"))
    c.shape(circle(0.5, 0.29, 0.025), hexrgb("#4A4F57"))
    c.save("sprites/ui/skin_closed")
    c = Canvas(128)
    car(c, "#3A3F46", dark=True)
    c.shape(ring(0.5, 0.30, 0.08, 0.13), hexrgb("#C9CED6"))
    c.shape(rrect(0.33, 0.30, 0.67, 0.56, 0.04), hexrgb("#C9CED6"))
    c.shape(circle(0.5, 0.41, 0.04), hexrgb("#3A3F46"))
    c.shape(rrect(0.48, 0.41, 0.52, 0.50, 0.01), hexrgb("#3A3F46"))
    c.save("sprites/ui/skin_locked")
    c = Canvas(128)
    car(c, "#D5D9DF", dark=True)
    c.save("sprites/ui/skin_loading")


def gift(rel, ready, size=128):
    c = Canvas(size)
    if ready:
        for k in range(8):
            a = k * math.pi / 4
            c.shape(poly([(0.5, 0.5), (0.5 + 0.5 * math.sin(a - 0.12), 0.5 - 0.5 * math.cos(a - 0.12)),
                          (0.5 + 0.5 * math.sin(a + 0.12), 0.5 - 0.5 * math.cos(a + 0.12))]), hexrgb("#FFE27A", 150))
    c.shape(rrect(0.18, 0.44, 0.82, 0.86, 0.04), hexrgb("#B8232F"))
    c.shape(rrect(0.14, 0.34, 0.86, 0.48, 0.04), hexrgb("#E63946"))
    c.shape(rrect(0.45, 0.34, 0.55, 0.86, 0.01), hexrgb("#F6C445"))
    c.shape(poly([(0.5, 0.34), (0.28, 0.16), (0.24, 0.30)]), hexrgb("#F6C445"))
    c.shape(poly([(0.5, 0.34), (0.72, 0.16), (0.76, 0.30)]), hexrgb("#F6C445"))
    c.save(rel)


def particles():
    c = Canvas(32)
    c.shape(circle(0.5, 0.5, 0.48), hexrgb("#FFFFFF", 120))
    c.shape(circle(0.5, 0.5, 0.32), hexrgb("#FFFFFF"))
    c.save("sprites/ui/particle")
    c = Canvas(48)
    c.shape(star(0.5, 0.5, 0.48, 0.12), hexrgb("#FFFFFF"))
    c.save("sprites/ui/sparkle")


if __name__ == "__main__":
    skin_icons()
    coin("sprites/ui/coin")
    key("sprites/ui/key", ("#F6C445", 255), "#B7791F")
    key("sprites/ui/key_empty", ("#7C89A8", 150), "#4A5573")
    for state in ("closed", "coins", "skin"):
        chest("sprites/ui/chest_" + state, state)
    tile_icons()
    gift("sprites/ui/gift", False)
    gift("sprites/ui/gift_ready", True)
    particles()
