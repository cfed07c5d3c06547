"""The four full-screen slides, each drawn on a Canvas (canvas.py)."""
import numpy as np
from PIL import Image, ImageDraw

from canvas import Canvas, mix, rgb

TITLE_FONT = "URWGothic-Demi.otf"
TEXT_FONT = "URWGothic-Book.otf"


def centred(c, cx=0.5, cy=0.5):
    """Pixel coordinates in heights from (cx, cy), y down."""
    return (c.u - cx) * c.w / c.h, c.v - cy


def glow_text(c, text, font, size, centre, colour, glow, spacing=0.0, glow_radius=14):
    mask = c.text_mask(text, font, size, centre, spacing)
    c.add(glow, Canvas.blur(mask, glow_radius * c.scale) * 0.9)
    c.blend(colour, mask)


def title(c, rng):
    """f.png: the demo's name over rings and a glowing halo."""
    c.vertical([(0.0, rgb("#05041a")), (0.5, rgb("#180d36")), (1.0, rgb("#05041a"))])
    x, y = centred(c, 0.5, 0.46)
    r = np.hypot(x, y)
    c.add(rgb("#7b1fa2"), np.exp(-r ** 2 / 0.08) * 0.55)
    for i, radius in enumerate(np.linspace(0.12, 1.0, 23)):
        colour = rgb("#3de0ff") if i % 2 else rgb("#ff4fd8")
        c.add(colour, np.exp(-((r - radius) / 0.0025) ** 2) * 0.35 * (1.1 - radius))
    halo = np.exp(-((r - 0.33) / 0.035) ** 2)
    c.add(mix(rgb("#ff7a3d"), rgb("#ff2f92"), np.clip(0.5 - y * 1.4, 0, 1)), halo * 0.9)
    c.add(rgb("#ff2f92"), Canvas.blur(halo, 30 * c.scale) * 0.6)
    for shift, colour in ((-0.004, rgb("#00e5ff")), (0.004, rgb("#ff2fd0"))):
        c.add(colour, c.text_mask("VELMORA", TITLE_FONT, 120, (0.5 + shift, 0.46), 0.12) * 0.6)
    glow_text(c, "VELMORA", TITLE_FONT, 120, (0.5, 0.46), rgb("#ffffff"), rgb("#b04dff"), 0.12, 18)
    glow_text(c, "a real-time demo", TEXT_FONT, 26, (0.5, 0.7), rgb("#e7d9ff"), rgb("#6a3dff"), 0.35, 8)
    c.blend(rgb("#8d84b8"), c.text_mask("made with orvel", TEXT_FONT, 16, (0.5, 0.9), 0.4))


def ridge(rng, points, roughness):
    """Midpoint-displacement mountain line, values around 0."""
    line = np.zeros(2)
    spread = 1.0
    while len(line) < points:
        mids = (line[:-1] + line[1:]) / 2 + rng.uniform(-spread, spread, len(line) - 1)
        out = np.empty(len(line) * 2 - 1)
        out[0::2], out[1::2] = line, mids
        line, spread = out, spread * roughness
    return np.interp(np.linspace(0, 1, points), np.linspace(0, 1, len(line)), line)


def sunset(c, rng):
    """vorra1.png: a striped sun over mountains and a glowing grid floor."""
    horizon = 0.64
    c.vertical([(0.0, rgb("#0d0221")), (0.3, rgb("#2d0b4e")), (0.52, rgb("#8a1f6b")),
                (horizon, rgb("#ff6f61")), (horizon + 0.001, rgb("#14002e")), (1.0, rgb("#040010"))])
    stars = np.zeros((c.h, c.w))
    for _ in range(260):
        sx, sy = rng.integers(0, c.w), rng.integers(0, int(c.h * 0.5))
        stars[sy, sx] = rng.uniform(0.3, 1.0) * (1.0 - sy / (c.h * 0.5))
    c.add(rgb("#fff4e0"), np.clip(Canvas.blur(stars, 1.2 * c.scale) * 40, 0, 1))
    x, y = centred(c, 0.5, 0.44)
    sun = np.clip((0.27 - np.hypot(x, y)) * c.h * 0.5, 0, 1) * (c.v < horizon)
    depth = np.clip((y + 0.02) / 0.25, 0, 1)  # 0 above the sun's middle, 1 at its foot
    stripes = np.where(y > -0.02, (np.mod((y + 0.02) * 40, 1.0) > depth * 0.75).astype(float), 1.0)
    sun_colour = mix(rgb("#ffe66d"), rgb("#ff3d81"), np.clip((y + 0.27) / 0.54, 0, 1))
    c.add(rgb("#ff3d81"), Canvas.blur(sun, 40 * c.scale) * 0.7)
    c.blend(sun_colour, sun * stripes)
    for height, colour, valley_offset in ((0.16, rgb("#3b0f5e"), 0.0), (0.10, rgb("#1a0533"), 0.5)):
        line = ridge(rng, c.w, 0.55)
        line = (line - line.min()) / (np.ptp(line) + 1e-9)
        valley = 0.35 + 0.65 * np.abs(np.linspace(-1, 1, c.w) + valley_offset * 0.2) ** 1.3
        top = horizon - height * line * valley
        c.blend(colour, ((c.v >= top[None, :]) & (c.v < horizon)).astype(float))
    floor = c.v > horizon
    gx, gy = centred(c, 0.5, horizon)
    depth_z = np.where(floor, 0.12 / np.maximum(gy, 1e-4), 1e9)
    across = gx * depth_z
    lines_z = np.exp(-((np.abs(np.mod(depth_z * 3.0, 1.0) - 0.5) - 0.5) / (0.02 * depth_z + 0.004)) ** 2)
    lines_x = np.exp(-((np.abs(np.mod(across * 3.0, 1.0) - 0.5) - 0.5) / (0.01 * depth_z + 0.004)) ** 2)
    fade = np.clip(gy / 0.12, 0, 1) * floor
    lines = np.clip(lines_z + lines_x, 0, 1) * fade
    c.add(rgb("#ff2bd6"), lines * 0.9)
    c.add(rgb("#ff2bd6"), Canvas.blur(lines, 6 * c.scale) * 0.8)
    c.add(rgb("#ffb36b"), np.exp(-((c.v - horizon) / 0.006) ** 2) * 0.8)


def spiral(c, rng):
    """vorra2.png: a sunflower of glowing dots and a line of type."""
    x, y = centred(c, 0.34, 0.5)
    c.px[:] = mix(rgb("#0b3344"), rgb("#02080f"), np.clip(np.hypot(x, y) / 0.9, 0, 1))
    count = 900
    palette = [rgb(h) for h in ("#3de0ff", "#7dffb0", "#d6ff3d", "#ffc53d", "#ff5d73")]
    img = Image.new("I", (c.w, c.h), 0)
    draw = ImageDraw.Draw(img)
    cx, cy = 0.34 * c.w, 0.5 * c.h
    for i in range(count):
        t = i / count
        radius = 0.445 * c.h * np.sqrt(t)
        angle = i * np.deg2rad(137.50776)
        size = (0.004 + 0.014 * t) * c.h
        px, py = cx + radius * np.cos(angle), cy + radius * np.sin(angle)
        draw.ellipse((px - size, py - size, px + size, py + size), fill=i + 1)
    index = np.asarray(img)
    on = index > 0
    t = (index - 1) / count
    stops = np.linspace(0, 1, len(palette))
    colour = np.stack([np.interp(t, stops, [p[k] for p in palette]) for k in range(3)], -1)
    layer = colour * on[..., None]
    for k in range(3):
        c.px[..., k] += Canvas.blur(layer[..., k], 10 * c.scale) * 0.9
    c.blend(colour, on.astype(float))
    glow_text(c, "EVERY BEAT", TITLE_FONT, 58, (0.78, 0.44), rgb("#ffffff"), rgb("#1fa8c9"), 0.08, 12)
    glow_text(c, "moves the picture", TEXT_FONT, 30, (0.78, 0.56), rgb("#d6ff3d"), rgb("#3d8f1f"), 0.12, 8)


def torus_hits(x, y, tilt=1.05, big=0.55, small=0.22):
    """Ray-marches a tilted torus seen from z = -3.2: hit mask, normal, angle
    around the ring."""
    origin = np.array([0.0, 0.0, -3.2])
    direction = np.stack([x, y, np.full_like(x, 2.4)], -1)
    direction /= np.linalg.norm(direction, axis=-1, keepdims=True)
    cos_t, sin_t = np.cos(tilt), np.sin(tilt)

    def local(p):
        return np.stack([p[..., 0], cos_t * p[..., 1] - sin_t * p[..., 2],
                         sin_t * p[..., 1] + cos_t * p[..., 2]], -1)

    def distance(p):
        q = local(p)
        return np.hypot(np.hypot(q[..., 0], q[..., 2]) - big, q[..., 1]) - small

    travel = np.zeros(x.shape)
    for _ in range(80):
        step = distance(origin + direction * travel[..., None])
        travel += step
    point = origin + direction * travel[..., None]
    hit = distance(point) < 1e-3
    eps = 1e-3
    normal = np.stack([distance(point + np.eye(3)[k] * eps) - distance(point - np.eye(3)[k] * eps)
                       for k in range(3)], -1)
    normal /= np.linalg.norm(normal, axis=-1, keepdims=True) + 1e-12
    q = local(point)
    return hit, normal, np.arctan2(q[..., 2], q[..., 0])


def stripes(c, rng):
    """vorra3.png: a striped ring over diagonal bands, and greetings."""
    x, y = centred(c)
    along = x * np.cos(0.5) + y * np.sin(0.5)
    across = -x * np.sin(0.5) + y * np.cos(0.5)
    duty = 0.25 + 0.5 * (0.5 + 0.5 * np.sin(across * 3.0))
    band = (np.mod(along * 9.0, 1.0) < duty).astype(float)
    palette = [rgb("#17c3b2"), rgb("#227c9d"), rgb("#ffcb77"), rgb("#fe6d73")]
    s = np.clip(c.u, 0, 1) * (len(palette) - 1)
    colour = np.stack([np.interp(s, range(len(palette)), [p[k] for p in palette]) for k in range(3)], -1)
    c.px[:] = rgb("#0c1230")
    c.blend(colour * 0.55, band * 0.85)
    c.px *= np.clip(1.25 - 0.9 * (x ** 2 * 0.35 + y ** 2), 0.25, 1.0)[..., None]
    shadow = np.exp(-((x / 0.75) ** 2 + ((y - 0.36) / 0.1) ** 2))
    c.blend(rgb("#03040c"), shadow * 0.7)
    hit, normal, angle = torus_hits(x * 2.0, -y * 2.0 + 0.06)
    paint = np.mod(angle / (2 * np.pi) * 28, 1.0) < 0.5
    base = np.where(paint[..., None], rgb("#ffcb77"), rgb("#fe6d73"))
    light = np.array([-0.5, 0.7, -0.55])
    light /= np.linalg.norm(light)
    diffuse = np.clip(normal @ light, 0, 1)
    view = np.array([0.0, 0.0, -1.0])
    half = (light + view) / np.linalg.norm(light + view)
    shine = np.clip(normal @ half, 0, 1) ** 40
    rim = np.clip(1.0 + normal[..., 2], 0, 1) ** 3
    shaded = base * (0.22 + 0.85 * diffuse[..., None]) + shine[..., None] * 0.8 + rgb("#17c3b2") * rim[..., None] * 0.5
    coverage = Canvas.blur(hit.astype(float), 0.6 * c.scale)
    c.blend(shaded, coverage)
    glow_text(c, "GREETINGS", TITLE_FONT, 64, (0.5, 0.1), rgb("#ffffff"), rgb("#fe6d73"), 0.25, 14)
    glow_text(c, "to everyone who still makes demos", TEXT_FONT, 24, (0.5, 0.92), rgb("#ffe9c2"),
              rgb("#227c9d"), 0.12, 8)
