"""Float RGB canvas for tools/make_images: gradients, anti-aliased shapes and
type as masks, glows, and saving at half the drawing size."""
import numpy as np
from PIL import Image, ImageDraw, ImageFont

FONT_DIR = "/usr/share/fonts/opentype/urw-base35/"


def rgb(hex_colour):
    hex_colour = hex_colour.lstrip("#")
    return np.array([int(hex_colour[i:i + 2], 16) / 255.0 for i in (0, 2, 4)])


def mix(a, b, t):
    t = np.asarray(t)[..., None]
    return a * (1.0 - t) + b * t


class Canvas:
    """An image drawn at twice its saved size, in floats from 0 to 1."""

    def __init__(self, width, height, scale=2):
        self.scale = scale
        self.w, self.h = width * scale, height * scale
        self.px = np.zeros((self.h, self.w, 3))
        ys, xs = np.mgrid[0:self.h, 0:self.w]
        self.u = (xs + 0.5) / self.w  # 0..1 across
        self.v = (ys + 0.5) / self.h  # 0..1 down

    def vertical(self, stops):
        """Fills with a gradient through (position, colour) stops, top to bottom."""
        pos = [p for p, _ in stops]
        for c in range(3):
            self.px[..., c] = np.interp(self.v, pos, [col[c] for _, col in stops])

    def blend(self, colour, alpha):
        """Paints colour (one colour or a per-pixel array) with a coverage mask."""
        a = np.clip(alpha, 0.0, 1.0)[..., None]
        self.px = self.px * (1.0 - a) + np.asarray(colour) * a

    def add(self, colour, amount):
        """Adds light: glows and stars."""
        self.px = self.px + np.asarray(colour) * np.asarray(amount)[..., None]

    def mask(self, draw_fn):
        """Coverage mask (0..1) of whatever draw_fn(ImageDraw, scale) draws in white."""
        img = Image.new("L", (self.w, self.h), 0)
        draw_fn(ImageDraw.Draw(img), self.scale)
        return np.asarray(img, dtype=float) / 255.0

    def text_mask(self, text, font_file, size, centre, spacing=0.0):
        """Mask of a line of type centred on centre (fractions of the canvas)."""
        font = ImageFont.truetype(FONT_DIR + font_file, int(size * self.scale))
        gap = spacing * size * self.scale
        widths = [font.getlength(ch) for ch in text]
        total = sum(widths) + gap * (len(text) - 1)
        x = centre[0] * self.w - total / 2
        y = centre[1] * self.h

        def draw(d, _):
            nonlocal x
            for ch, cw in zip(text, widths):
                d.text((x, y), ch, font=font, fill=255, anchor="lm")
                x += cw + gap
        return self.mask(draw)

    @staticmethod
    def blur(mask, radius):
        """Gaussian blur (sigma = radius pixels), through padded FFTs."""
        pad = int(radius * 3)
        h, w = mask.shape
        padded = np.pad(mask, pad)
        fy = np.fft.fftfreq(padded.shape[0])[:, None]
        fx = np.fft.rfftfreq(padded.shape[1])[None, :]
        kernel = np.exp(-2.0 * (np.pi * radius) ** 2 * (fx ** 2 + fy ** 2))
        out = np.fft.irfft2(np.fft.rfft2(padded) * kernel, padded.shape)
        return out[pad:pad + h, pad:pad + w]

    def save(self, path, rng, **options):
        """Dithers, halves the size and writes RGB (PNG or JPEG)."""
        px = np.clip(self.px + rng.uniform(-0.5, 0.5, self.px.shape) / 255.0, 0, 1)
        img = Image.fromarray((px * 255.0 + 0.5).astype(np.uint8), "RGB")
        img = img.resize((self.w // self.scale, self.h // self.scale), Image.LANCZOS)
        img.save(path, **options)
