"""Tileable gravel texture: three layers of rounded stones (periodic Voronoi
cells), the highest stone wins each pixel, lit from the upper left."""
import numpy as np

STONE_COLOURS = np.array([
    (0.56, 0.55, 0.52), (0.63, 0.57, 0.48), (0.46, 0.40, 0.33), (0.48, 0.51, 0.54),
    (0.60, 0.47, 0.39), (0.34, 0.33, 0.32), (0.70, 0.67, 0.61), (0.52, 0.46, 0.36),
])


def stones(size, cells, rng):
    """Height (0..1) and stone number of each pixel for one layer of stones."""
    points = rng.random((cells, cells, 2))
    coords = (np.arange(size) + 0.5) * cells / size
    u, v = np.meshgrid(coords, coords)
    cu, cv = np.floor(u).astype(int), np.floor(v).astype(int)
    first = np.full(u.shape, np.inf)
    second = np.full(u.shape, np.inf)
    owner = np.zeros(u.shape, dtype=int)
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            nx, ny = cu + dx, cv + dy
            wx, wy = nx % cells, ny % cells
            px = nx + points[wy, wx, 0]
            py = ny + points[wy, wx, 1]
            d = np.hypot(px - u, py - v)
            closer = d < first
            second = np.where(closer, first, np.minimum(second, d))
            owner = np.where(closer, wy * cells + wx, owner)
            first = np.where(closer, d, first)
    edge = second - first  # 0 on a cell border, larger towards its middle
    height = np.sqrt(np.clip(edge / 0.45, 0.0, 1.0))
    return height, owner


def fractal_noise(size, rng, falloff=1.6):
    """Periodic noise with most of its energy in coarse detail, scaled to -1..1."""
    f = np.fft.fftfreq(size)
    radius = np.hypot(f[:, None], f[None, :])
    radius[0, 0] = 1.0
    spectrum = np.fft.fft2(rng.standard_normal((size, size))) / radius ** falloff
    spectrum[0, 0] = 0.0
    noise = np.real(np.fft.ifft2(spectrum))
    return noise / np.max(np.abs(noise))


def gravel(size, rng):
    """RGB floats (size x size x 3) of the texture."""
    height = np.full((size, size), -1.0)
    colour = np.zeros((size, size, 3))
    for cells, lift, weight in ((7, 0.22, 1.0), (13, 0.10, 0.85), (26, 0.0, 0.6)):
        h, owner = stones(size, cells, rng)
        h = h * weight + lift
        tone = STONE_COLOURS[rng.integers(0, len(STONE_COLOURS), cells * cells)]
        tone = tone * rng.uniform(0.8, 1.15, (cells * cells, 1))
        top = h > height
        height = np.where(top, h, height)
        colour = np.where(top[..., None], tone[owner], colour)
    grain = fractal_noise(size, rng, 0.6)
    blotch = fractal_noise(size, rng, 1.8)
    height = height + 0.015 * grain
    gx = (np.roll(height, -1, 1) - np.roll(height, 1, 1)) * size / 24
    gy = (np.roll(height, -1, 0) - np.roll(height, 1, 0)) * size / 24
    normal = np.stack([-gx, -gy, np.ones_like(gx)], -1)
    normal /= np.linalg.norm(normal, axis=-1, keepdims=True)
    light = np.array([-0.55, -0.6, 0.58])
    light /= np.linalg.norm(light)
    lambert = np.clip(normal @ light, 0.0, 1.0)
    half = light + np.array([0.0, 0.0, 1.0])
    half /= np.linalg.norm(half)
    shine = np.clip(normal @ half, 0.0, 1.0) ** 24 * 0.18
    occlusion = np.clip(height / 0.5, 0.15, 1.0) ** 0.8
    colour = colour * (1.0 + 0.12 * blotch[..., None] + 0.08 * grain[..., None])
    return colour * (0.25 + 0.9 * lambert[..., None]) * occlusion[..., None] + shine[..., None]
