# Draws the viewer's toolbar pictures and splash as 24-bit bitmaps (run once; the pictures are kept).
import os, math, struct
HERE = os.path.dirname(os.path.abspath(__file__))
SYSTEM = os.path.join(HERE, '..', 'system')

def write_bmp(path, pixels):
    h = len(pixels); w = len(pixels[0])
    row = (w * 3 + 3) & ~3
    data = bytearray()
    for y in range(h - 1, -1, -1):
        line = bytearray()
        for (r, g, b) in pixels[y]:
            line += bytes((b, g, r))
        line += b'\0' * (row - len(line))
        data += line
    header = b'BM' + struct.pack('<IHHI', 54 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(header + info + data)

MASK = (255, 0, 255)
INK = (0, 0, 127)
TEAL = (0, 128, 128)

def canvas(w, h, c=MASK):
    return [[c for _ in range(w)] for _ in range(h)]

def dot(p, x, y, c):
    if 0 <= y < len(p) and 0 <= x < len(p[0]): p[y][x] = c

def fill_poly(p, pts, c):
    h = len(p); w = len(p[0])
    for y in range(h):
        for x in range(w):
            inside = False
            j = len(pts) - 1
            for i in range(len(pts)):
                xi, yi = pts[i]; xj, yj = pts[j]
                if (yi > y + .5) != (yj > y + .5) and x + .5 < (xj - xi) * (y + .5 - yi) / (yj - yi) + xi:
                    inside = not inside
                j = i
            if inside: p[y][x] = c

def rect(p, x0, y0, x1, y1, c, filled=True):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if filled or x in (x0, x1) or y in (y0, y1): dot(p, x, y, c)

def ring(p, cx, cy, r, width, c):
    for y in range(len(p)):
        for x in range(len(p[0])):
            d = math.hypot(x - cx, y - cy)
            if r - width <= d <= r: p[y][x] = c

def tri_left(p, x, c=INK): fill_poly(p, [(x, 12), (x + 9, 4), (x + 9, 20)], c)
def tri_right(p, x, c=INK): fill_poly(p, [(x + 9, 12), (x, 4), (x, 20)], c)

icons = {}
p = canvas(24, 24); tri_left(p, 7); icons['prior'] = p
p = canvas(24, 24); tri_right(p, 8); icons['next'] = p
p = canvas(24, 24); rect(p, 5, 4, 7, 20, INK); tri_left(p, 9); icons['first'] = p
p = canvas(24, 24); tri_right(p, 6); rect(p, 16, 4, 18, 20, INK); icons['last'] = p
p = canvas(24, 24); tri_left(p, 2); tri_left(p, 11); icons['priorchapter'] = p
p = canvas(24, 24); tri_right(p, 3); tri_right(p, 12); icons['nextchapter'] = p
p = canvas(24, 24); fill_poly(p, [(3, 12), (11, 5), (11, 9), (20, 9), (20, 15), (11, 15), (11, 19)], TEAL); icons['back'] = p
p = canvas(24, 24); fill_poly(p, [(21, 12), (13, 5), (13, 9), (4, 9), (4, 15), (13, 15), (13, 19)], TEAL); icons['forward'] = p
p = canvas(24, 24); ring(p, 10, 10, 7, 2.2, INK); fill_poly(p, [(14, 16), (16, 14), (22, 20), (20, 22)], INK); icons['search'] = p
p = canvas(24, 24); fill_poly(p, [(3, 20), (9, 4), (11, 4), (17, 20), (14, 20), (10, 8), (6, 20)], INK); rect(p, 6, 14, 14, 15, INK)
fill_poly(p, [(17, 20), (19.5, 13), (20.5, 13), (23, 20), (21.5, 20), (20, 15.5), (18.5, 20)], TEAL); icons['fontsize'] = p
pts = [(12 + 9 * math.cos(math.radians(-90 + 36 * k)) * (1 if k % 2 == 0 else .45),
        12.5 + 9 * math.sin(math.radians(-90 + 36 * k)) * (1 if k % 2 == 0 else .45)) for k in range(10)]
p = canvas(24, 24); fill_poly(p, pts, (224, 176, 0)); icons['favourites'] = p
p = canvas(24, 24); rect(p, 6, 3, 17, 9, (255, 255, 255)); rect(p, 6, 3, 17, 9, INK, False); rect(p, 2, 9, 21, 17, INK)
rect(p, 6, 14, 17, 21, (255, 255, 255)); rect(p, 6, 14, 17, 21, INK, False); icons['print'] = p
p = canvas(24, 24); rect(p, 3, 3, 13, 15, (255, 255, 255)); rect(p, 3, 3, 13, 15, INK, False)
rect(p, 9, 8, 20, 20, (255, 255, 255)); rect(p, 9, 8, 20, 20, INK, False); icons['copy'] = p
p = canvas(24, 24); ring(p, 12, 12, 8, 2.2, TEAL); rect(p, 12, 2, 21, 11, MASK); fill_poly(p, [(13, 2), (20, 6), (13, 11)], TEAL); icons['refresh'] = p
p = canvas(24, 24); fill_poly(p, [(12, 3), (21, 11), (18, 11), (18, 20), (6, 20), (6, 11), (3, 11)], TEAL); rect(p, 10, 14, 13, 20, MASK); icons['home'] = p
p = canvas(24, 24); ring(p, 12, 12, 10, 10, INK); rect(p, 11, 10, 13, 18, (255, 255, 255)); rect(p, 11, 6, 13, 8, (255, 255, 255)); icons['about'] = p
p = canvas(24, 24)
for k in range(-1, 2):
    for i in range(4, 20):
        dot(p, i + k, i, (191, 0, 0)); dot(p, 23 - i + k, i, (191, 0, 0))
icons['exit'] = p
for name, pic in icons.items():
    write_bmp(os.path.join(SYSTEM, 'toolbar', name + '.bmp'), pic)

# The start splash: a lactate curve and a heart-rate line over a grid.
W, H = 360, 200
p = canvas(W, H, TEAL)
for x in range(20, W - 20, 30):
    for y in range(20, H - 40): 
        if y % 4 == 0: dot(p, x, y, (64, 160, 160))
for y in range(20, H - 40, 30):
    for x in range(20, W - 20):
        if x % 4 == 0: dot(p, x, y, (64, 160, 160))
for x in range(20, W - 20):
    v = (x - 20) / (W - 40)
    la = H - 45 - 4 * math.exp(4.2 * v)
    hr = H - 60 - 110 * v
    for d in range(-1, 2):
        dot(p, x, int(la) + d, (255, 255, 0)); dot(p, x, int(hr) + d, (255, 64, 64))
FONT = {'H': ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
        'A': ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
        'R': ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
        'V': ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
        'E': ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
        'L': ["10000", "10000", "10000", "10000", "10000", "10000", "11111"]}
x0, scale = 110, 4
for ch in "HARVEL":
    for r, bits in enumerate(FONT[ch]):
        for c, bit in enumerate(bits):
            if bit == '1': rect(p, x0 + c * scale, H - 34 + r * scale // 2, x0 + c * scale + scale - 1, H - 34 + r * scale // 2 + 1, (255, 255, 255))
    x0 += 6 * scale
write_bmp(os.path.join(SYSTEM, 'SplashS.bmp'), p)
