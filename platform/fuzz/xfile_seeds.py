#!/usr/bin/env python3
"""Writes the hand-made seeds of corpus/xfile/: small well-formed .x files in text and binary
form, compressed ones, and the damaged kinds the reader must refuse cleanly (truncation, garbage
after a valid header, counts larger than the file, an index equal to its array's length, deep
nesting, names over 255 bytes, damaged compressed blocks), and a file of 300 texture references.
Crashers the fuzzer finds are minimised and added beside them."""
import os
import random
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data"))
from d3dx9_make_compressed_x import compress_x  # noqa: E402

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "xfile")
NAME, STRING, INTEGER, GUID, INTEGER_LIST, FLOAT_LIST, OBRACE, CBRACE, SEMICOLON = 1, 2, 3, 5, 6, 7, 10, 11, 20
OBRACKET, CBRACKET, DOT, TEMPLATE, DWORD = 14, 15, 18, 31, 41

TEXT_TRIANGLE = """xof 0303txt 0032
template Header { <3D82AB43-62DA-11cf-AB39-0020AF71E433> WORD major; WORD minor; DWORD flags; }
Header { 1; 0; 1; }
Mesh Triangle {
 3; 1.0;2.0;3.0;, 4.0;5.0;6.0;, 7.0;8.0;9.5;;
 1; 3;0,1,2;;
 MeshNormals { 3; 0.0;0.0;-1.0;, 0.0;1.0;0.0;, 1.0;0.0;0.0;; 1; 3;0,1,2;; }
 MeshTextureCoords { 3; 0.0;0.25;, 1.0;0.5;, 0.5;1.0;; }
}
"""

TEXT_FRAMES = """xof 0303txt 0032
// Nested frames, a shared material, a split normal, vertex colours and skin weights.
Material Red { 1.0;0.0;0.0;1.0;; 10.0; 1.0;1.0;1.0;; 0.0;0.0;0.0;; TextureFilename { "red.png"; } }
Frame Root {
 FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 10,20,30,1;; }
 Frame Child {
  FrameTransformMatrix { 0,1,0,0, -1,0,0,0, 0,0,1,0, 0,0,0,1;; }
  Mesh Quads {
   6; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;, 2;0;0;, 2;1;0;;
   2; 4;0,3,2,1;, 4;1,2,5,4;;
   MeshNormals { 2; 0;0;-1;, 0;0;1;; 2; 4;0,0,0,0;, 4;1,1,1,1;; }
   MeshVertexColors { 2; 0;1;0;0;1;;, 5;0;1;0;1;;; }
   MeshMaterialList { 2; 2; 1, 0;; {Red} Material Blue { 0;0;1;1;; 5; 0;0;0;; 0;0;0;; } }
   SkinWeights { "Child"; 2; 0, 1; 0.5, 1.0; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; }
  }
 }
}
AnimationSet Turn { Animation { {Child} AnimationKey { 0; 2; 0; 4; 1;0;0;0;;, 10; 4; 0;0;1;0;;; } } }
"""


def binary(tokens, doubles=False):
    out = bytearray(b"xof 0303bin 0064" if doubles else b"xof 0303bin 0032")
    for kind, value in tokens:
        if kind in (OBRACE, CBRACE, SEMICOLON, OBRACKET, CBRACKET, DOT, TEMPLATE, DWORD):
            out += struct.pack("<H", kind)
        elif kind == GUID:
            out += struct.pack("<H", GUID) + value
        elif kind == NAME:
            out += struct.pack("<HI", NAME, len(value)) + value.encode()
        elif kind == STRING:
            out += struct.pack("<HI", STRING, len(value)) + value.encode() + struct.pack("<HH", SEMICOLON, 0)
        elif kind == INTEGER_LIST:
            out += struct.pack("<HI", INTEGER_LIST, len(value)) + struct.pack("<%dI" % len(value), *value)
        elif kind == FLOAT_LIST:
            code = "d" if doubles else "f"
            out += struct.pack("<HI", FLOAT_LIST, len(value)) + struct.pack("<%d%s" % (len(value), code), *value)
    return bytes(out)


def binary_triangle(faces=(1, 3, 0, 1, 2)):
    return [(NAME, "Mesh"), (NAME, "Triangle"), (OBRACE, None),
            (INTEGER_LIST, [3]), (FLOAT_LIST, [1, 2, 3, 4, 5, 6, 7, 8, 9.5]), (INTEGER_LIST, list(faces)),
            (NAME, "MeshMaterialList"), (OBRACE, None), (INTEGER_LIST, [1, 1, 0]),
            (NAME, "Material"), (OBRACE, None), (FLOAT_LIST, [1, 0, 0, 1, 8, 1, 1, 1, 0, 0, 0]),
            (NAME, "TextureFilename"), (OBRACE, None), (STRING, "tex.png"), (CBRACE, None),
            (CBRACE, None), (CBRACE, None), (CBRACE, None)]


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data.encode() if isinstance(data, str) else data)


os.makedirs(HERE, exist_ok=True)
write("text_triangle.x", TEXT_TRIANGLE)
write("text_frames.x", TEXT_FRAMES)
write("bin_triangle.x", binary(binary_triangle()))
TEMPLATE_DECLARATION = [(TEMPLATE, None), (NAME, "Mesh"), (OBRACE, None), (GUID, bytes(range(16))),
                        (DWORD, None), (NAME, "nVertices"), (SEMICOLON, None),
                        (OBRACKET, None), (DOT, None), (DOT, None), (DOT, None), (CBRACKET, None), (CBRACE, None)]
write("bin_template.x", binary(TEMPLATE_DECLARATION + binary_triangle()))
write("bin_triangle_doubles.x", binary(binary_triangle(), doubles=True))
write("bin_truncated.x", binary(binary_triangle())[:61])
write("tzip_without_blocks.x", "xof 0303tzip0032" + TEXT_TRIANGLE[16:])
# Compressed: valid in small blocks (each on the previous one's dictionary), and damaged.
tzip_frames = compress_x(TEXT_FRAMES.encode(), block=256)
write("tzip_frames.x", tzip_frames)
write("bzip_triangle.x", compress_x(binary(binary_triangle())))
write("tzip_cut.x", tzip_frames[:-9])
write("tzip_whole_size_too_large.x", tzip_frames[:16] + struct.pack("<I", len(TEXT_FRAMES) + 1) + tzip_frames[20:])
write("tzip_block_size_too_small.x", tzip_frames[:20] + struct.pack("<H", 255) + tzip_frames[22:])
write("tzip_bomb_claim.x", tzip_frames[:16] + struct.pack("<I", 0xFFFFFFFF) + tzip_frames[20:])
# Names at and beyond the 255-byte limit: frame, material and texture file names.
write("text_name_255.x", TEXT_FRAMES.replace("Frame Child", "Frame " + "c" * 255))
write("text_frame_name_1200.x", TEXT_FRAMES.replace("Frame Child", "Frame " + "c" * 1200))
write("text_texture_name_256.x", TEXT_FRAMES.replace("red.png", "r" * 252 + ".png"))
write("bin_material_name_256.x", binary([(NAME, "Material"), (NAME, "m" * 256), (OBRACE, None),
                                         (FLOAT_LIST, [1, 0, 0, 1, 8, 1, 1, 1, 0, 0, 0]), (CBRACE, None)]
                                        + binary_triangle()))
# Many material references to one texture.
MANY_MATERIALS = "".join(' Material { 1;1;1;1;; 1; 0;0;0;; 0;0;0;; TextureFilename { "red.png"; } }\n'
                         for _ in range(300))
write("text_300_texture_references.x", "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n"
      " MeshMaterialList { 300; 1; 0;;\n" + MANY_MATERIALS + " } }\n")
garbage = random.Random(141)
write("garbage_141.x", b"xof 0303bin 0032" + bytes(garbage.randrange(256) for _ in range(125)))
write("text_huge_counts.x", "xof 0303txt 0032\nMesh { 4294967295; 1;2;3;; 1; 3;0,0,0;; }\n")
write("text_huge_faces.x", "xof 0303txt 0032\nMesh { 1; 1;2;3;; 4000000000; 3;0,0,0;; }\n")
write("bin_huge_list.x", b"xof 0303bin 0032" + struct.pack("<HI", INTEGER_LIST, 0x7FFFFFFF) + b"\0" * 8)
write("text_index_equals_count.x", TEXT_TRIANGLE.replace("1; 3;0,1,2;;\n MeshNormals", "1; 3;0,1,3;;\n MeshNormals"))
write("text_normal_index_equals_count.x", TEXT_TRIANGLE.replace("0.0;; 1; 3;0,1,2;; }", "0.0;; 1; 3;0,1,3;; }"))
write("bin_index_equals_count.x", binary(binary_triangle(faces=(1, 3, 0, 1, 3))))
write("text_material_out_of_range.x", TEXT_FRAMES.replace("2; 2; 1, 0;;", "2; 2; 2, 0;;"))
write("text_deep_frames.x", "xof 0303txt 0032\n" + "Frame {" * 200 + "}" * 200 + "\n")
write("text_deep_braces.x", "xof 0303txt 0032\nUnknown {" + "{" * 5000 + "}" * 5001 + "\n")
