#!/usr/bin/python3
"""Writes the hand-made image seeds of corpus/image/ for the decoder's limits: PNG image data
that inflates past what its header allows, is damaged or stops short; images whose decoding
needs more memory than the decode limit (16-bit samples, CMYK progressive coefficients); and a
progressive JPEG that repeats one scan hundreds of times. Also writes the small progressive
JPEG the texture tests build their scan-count cases from. Needs Debian's python3-pil."""
import io
import os
import struct
import zlib

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus", "image")
TEST_DATA = os.path.join(HERE, "..", "tests", "data")


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(width, height, depth, colour_type, image_data):
    header = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", image_data) +
            chunk(b"IEND", b""))


def progressive_jpeg(mode, size, colour):
    out = io.BytesIO()
    image = Image.new(mode, size, colour)
    for x in range(size[0]):  # some detail, so that every scan carries coefficients
        image.putpixel((x, x % size[1]), 0 if mode == "L" else (0,) * len(colour))
    image.save(out, "JPEG", progressive=True, quality=90)
    return out.getvalue()


def with_frame_size(jpeg, width, height):
    at = jpeg.index(b"\xff\xc2")
    return jpeg[:at + 5] + struct.pack(">HH", height, width) + jpeg[at + 9:]


def with_last_scan_repeated(jpeg, times):
    last = jpeg.rindex(b"\xff\xda")
    scan = jpeg[last:-2]  # up to the end-of-image marker
    return jpeg[:-2] + scan * times + jpeg[-2:]


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def main():
    rgb_8x8 = bytes((1 + 8 * 3) * 8)
    stream = zlib.compress(rgb_8x8, 9)
    write(CORPUS, "png_data_inflates_1mib_for_1x1.png", png(1, 1, 8, 2, zlib.compress(bytes(1 << 20), 9)))
    write(CORPUS, "png_data_damaged.png", png(8, 8, 8, 2, b"\x78\x9c\x07" + stream[3:]))
    write(CORPUS, "png_data_stops_short.png", png(8, 8, 8, 2, stream[:len(stream) // 2]))
    write(CORPUS, "png_16bit_rgba_16384x4096.png", png(16384, 4096, 16, 6, stream))

    cmyk = progressive_jpeg("CMYK", (16, 16), (10, 200, 30, 40))
    write(CORPUS, "jpeg_cmyk_progressive_8192x8192.jpg", with_frame_size(cmyk, 8192, 8192))
    write(CORPUS, "jpeg_cmyk_progressive_5000x5000.jpg", with_frame_size(cmyk, 5000, 5000))
    grey = progressive_jpeg("L", (16, 16), 128)
    write(CORPUS, "jpeg_progressive_scan_repeated_600.jpg", with_last_scan_repeated(grey, 600))
    write(TEST_DATA, "d3dx9_progressive_grey.jpg", grey)


if __name__ == "__main__":
    main()
