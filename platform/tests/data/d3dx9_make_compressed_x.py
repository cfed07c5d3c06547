#!/usr/bin/env python3
"""Writes compressed copies of .x files: d3dx9_donut_tzip.x from the demo's donut.x (several
blocks, each on the previous block's dictionary) and d3dx9_triangle_bzip.x from
d3dx9_triangle_bin.x. Format: the header with "tzip"/"bzip" in place of "txt "/"bin ", the size
of the whole uncompressed file, then per block of at most 32768 bytes: its uncompressed size and
compressed size (2 bytes each; the compressed size counts the "CK" after it), "CK" and raw
deflate data. Also used by the fuzz seeds' generator."""
import os
import struct
import zlib

BLOCK = 32768
HERE = os.path.dirname(os.path.abspath(__file__))


def compress_x(data, block=BLOCK):
    kind = {b"txt ": b"tzip", b"bin ": b"bzip"}[data[8:12]]
    out = bytearray(data[:8] + kind + data[12:16]) + struct.pack("<I", len(data))
    body, previous = data[16:], b""
    for start in range(0, len(body), block):
        chunk = body[start:start + block]
        packer = zlib.compressobj(9, zlib.DEFLATED, -15, zdict=previous) if previous else \
            zlib.compressobj(9, zlib.DEFLATED, -15)
        packed = packer.compress(chunk) + packer.flush()
        out += struct.pack("<HH", len(chunk), len(packed) + 2) + b"CK" + packed
        previous = chunk
    return bytes(out)


def convert(source, target):
    with open(source, "rb") as f:
        data = f.read()
    with open(os.path.join(HERE, target), "wb") as f:
        f.write(compress_x(data))


if __name__ == "__main__":
    convert(os.path.join(HERE, "../../../demos/velmora/data/donut.x"), "d3dx9_donut_tzip.x")
    convert(os.path.join(HERE, "d3dx9_triangle_bin.x"), "d3dx9_triangle_bzip.x")
