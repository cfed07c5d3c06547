#!/usr/bin/env python3
"""Writes d3dx9_triangle_bin.x: the triangle of d3dx9_triangle.x in the binary .x format
(header "xof 0303bin 0032", then little-endian tokens: names, braces, integer and float lists)."""
import os
import struct

TOKEN_NAME, TOKEN_INTEGER_LIST, TOKEN_FLOAT_LIST, TOKEN_OBRACE, TOKEN_CBRACE = 1, 6, 7, 10, 11

out = bytearray(b"xof 0303bin 0032")


def name(text):
    out.extend(struct.pack("<HI", TOKEN_NAME, len(text)) + text.encode())


def brace(token):
    out.extend(struct.pack("<H", token))


def integers(*values):
    out.extend(struct.pack("<HI", TOKEN_INTEGER_LIST, len(values)) + struct.pack("<%dI" % len(values), *values))


def floats(*values):
    out.extend(struct.pack("<HI", TOKEN_FLOAT_LIST, len(values)) + struct.pack("<%df" % len(values), *values))


name("Mesh"); name("Triangle"); brace(TOKEN_OBRACE)
integers(3); floats(1, 2, 3, 4, 5, 6, 7, 8, 9.5); integers(1, 3, 0, 1, 2)
name("MeshNormals"); brace(TOKEN_OBRACE)
integers(3); floats(0, 0, -1, 0, 1, 0, 1, 0, 0); integers(1, 3, 0, 1, 2)
brace(TOKEN_CBRACE)
name("MeshTextureCoords"); brace(TOKEN_OBRACE)
integers(3); floats(0, 0.25, 1, 0.5, 0.5, 1)
brace(TOKEN_CBRACE)
brace(TOKEN_CBRACE)

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "d3dx9_triangle_bin.x"), "wb") as f:
    f.write(out)
