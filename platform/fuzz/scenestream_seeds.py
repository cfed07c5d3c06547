#!/usr/bin/env python3
"""Writes the seeds of corpus/scenestream/: scene streams as the import helper writes them
(orvel/import/scene_stream.h), one well-formed scene and the hostile kinds the loader's reader
must refuse without harm: nesting past the depth limit, a name claiming 65,536 bytes, a count of
128M meshes, a node naming mesh 1000 of one, a mesh naming material 50, a face index past the
vertices, a string property longer than its data, a header announcing more than follows."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "scenestream")
IDENTITY = struct.pack("<16f", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)
TYPE_FLOAT, TYPE_STRING = 1, 3


def u32(*values):
    return struct.pack("<%dI" % len(values), *values)


def name(text):
    data = text.encode() if isinstance(text, str) else text
    return u32(len(data)) + data


def prop(key, semantic, index, kind, data):
    return name(key) + u32(semantic, index, kind, len(data)) + data


def string_data(text):
    data = text.encode()
    return u32(len(data)) + data + b"\0"


def material(texture="gravel.jpg", string=None):
    props = [prop("$clr.diffuse", 0, 0, TYPE_FLOAT, struct.pack("<4f", 1, 0, 0, 1)),
             prop("$tex.file", 1, 0, TYPE_STRING, string if string is not None else string_data(texture))]
    return u32(len(props)) + b"".join(props)


def triangle(material_index=0, face=(1, 0, 2)):
    parts = 1 | (1 << 1) | (1 << 9)  # normals, colour set 0, texture set 0
    data = u32(7, material_index, 3, 1, parts, 2)
    data += struct.pack("<9f", 0, 0, 0, 1, 0, 0, 0, 1, 0)
    data += struct.pack("<9f", 0, 0, 1, 0, 0, 1, 0, 0, 1)
    data += struct.pack("<12f", 1, 0.5, 0, 1, 0, 0, 1, 0.5, 1, 1, 1, 1)
    data += struct.pack("<9f", 0.25, 0.75, 0, 1, 0, 0, 0, 1, 0)
    data += u32(len(face), *face)
    return data


def node(label, meshes=(), children=0):
    return name(label) + IDENTITY + u32(len(meshes), *meshes) + u32(children)


def stream(body, announced=None):
    length = len(body) + 4 if announced is None else announced
    return b"OrvScene" + struct.pack("<Q", length) + body + b"End."


def scene(materials=None, meshes=None, nodes=None):
    materials = [material()] if materials is None else materials
    meshes = [triangle()] if meshes is None else meshes
    nodes = node("Root", (), 1) + node("Child", (0,)) if nodes is None else nodes
    return u32(len(materials)) + b"".join(materials) + u32(len(meshes)) + b"".join(meshes) + nodes


def chain(depth):
    return b"".join(node("", (), 1) for _ in range(depth - 1)) + node("")


SEEDS = {
    "triangle.scene": stream(scene()),
    "empty_root.scene": stream(scene([], [], node("Root"))),
    "depth_256.scene": stream(scene(nodes=chain(256))),
    "deep_nodes_7000.scene": stream(scene(nodes=chain(7000))),
    "root_name_65536.scene": stream(scene(nodes=u32(65536) + b"R" * 64)),
    "mesh_count_128M.scene": stream(u32(1) + material() + u32(128 << 20)),
    "node_names_mesh_1000.scene": stream(scene(nodes=node("Root", (1000,)))),
    "mesh_names_material_50.scene": stream(scene(meshes=[triangle(50)])),
    "face_index_past_vertices.scene": stream(scene(meshes=[triangle(face=(0, 1, 3))])),
    "string_longer_than_data.scene": stream(scene([material(string=u32(65536) + b"gravel.jpg\0")])),
    "announces_more.scene": stream(scene(), announced=1 << 27),
    "children_promised_unread.scene": stream(scene(nodes=node("Root", (), 5) + node("Child"))),
}

os.makedirs(HERE, exist_ok=True)
for file_name, data in SEEDS.items():
    with open(os.path.join(HERE, file_name), "wb") as out:
        out.write(data)
