#!/usr/bin/env python3
"""Writes the hand-made seeds of corpus/scene/: small valid models in formats the importer reads
besides .x, and the hostile kinds its helper process must contain: nesting deep enough to
overflow the importer's stack (AC3D objects, COLLADA nodes, glTF nodes), an ASE face index past
its vertices, and headers that claim hundreds of millions of elements (OFF faces, PLY vertices).
The fuzz target takes a file's bytes without its name, as the importer then finds the format."""
import json
import os

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "scene")
DEPTH = 20000

OBJ = """o quad
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vn 0 0 1
f 1/1/1 2/2/1 3/3/1 4/4/1
"""

PLY = """ply
format ascii 1.0
element vertex 3
property float x
property float y
property float z
property uchar red
property uchar green
property uchar blue
element face 1
property list uchar int vertex_indices
end_header
0 0 0 255 0 0
1 0 0 0 255 0
0 1 0 0 0 255
3 0 1 2
"""

OFF = "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"

AC3D_HEADER = ('AC3Db\nMATERIAL "red" rgb 1 0 0  amb 0.2 0.2 0.2  emis 0 0 0  spec 0.5 0.5 0.5  shi 10  trans 0\n'
               "OBJECT world\nkids 1\n")
AC3D_TRIANGLE = ('OBJECT poly\nname "tri"\nnumvert 3\n0 0 0\n1 0 0\n0 1 0\nnumsurf 1\nSURF 0x10\nmat 0\nrefs 3\n'
                 "0 0 0\n1 0 0\n2 0 0\nkids 0\n")

ASE_TRIANGLE = """*3DSMAX_ASCIIEXPORT 200
*GEOMOBJECT {
 *NODE_NAME "tri"
 *MESH {
  *MESH_NUMVERTEX 3
  *MESH_NUMFACES 1
  *MESH_VERTEX_LIST {
   *MESH_VERTEX 0 0 0 0
   *MESH_VERTEX 1 1 0 0
   *MESH_VERTEX 2 0 1 0
  }
  *MESH_FACE_LIST {
   *MESH_FACE 0: A: 0 B: 1 C: %d AB: 1 BC: 1 CA: 1
  }
 }
}
"""

COLLADA = """<?xml version="1.0"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
<library_visual_scenes><visual_scene id="s">%s</visual_scene></library_visual_scenes>
<scene><instance_visual_scene url="#s"/></scene>
</COLLADA>
"""


def gltf(nodes):
    return json.dumps({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": nodes},
                      separators=(",", ":"))


SEEDS = {
    "quad.obj": OBJ,
    "triangle.ply": PLY,
    "triangle.off": OFF,
    "triangle.ac": AC3D_HEADER + AC3D_TRIANGLE,
    "triangle.ase": ASE_TRIANGLE % 2,
    "nodes.dae": COLLADA % '<node id="a"><node id="b"/></node>',
    "nodes.gltf": gltf([{"name": "a", "children": [1]}, {"name": "b"}]),
    # The importer crashes on these: its helper dies, the loader refuses the file.
    "crash_deep_objects.ac": AC3D_HEADER + "OBJECT group\nkids 1\n" * DEPTH + AC3D_TRIANGLE,
    "crash_deep_nodes.dae": COLLADA % ("<node>" * DEPTH + "</node>" * DEPTH),
    "crash_deep_nodes.gltf": gltf([{"children": [i + 1]} for i in range(DEPTH)] + [{}]),
    "crash_face_index_past_vertices.ase": ASE_TRIANGLE % 100000000,
    # Sixteen bytes that make a 12 MB scene, within every limit.
    "amplified_vertices.off": "OFF\n1000000 1 0\n",
    # Headers claiming 3e8 elements in a few bytes: the helper's memory limit refuses them.
    "bomb_faces.off": "OFF\n3 300000000 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n",
    "bomb_vertices.ply": PLY.replace("element vertex 3", "element vertex 300000000"),
}

if __name__ == "__main__":
    os.makedirs(HERE, exist_ok=True)
    for name, text in SEEDS.items():
        with open(os.path.join(HERE, name), "w") as out:
            out.write(text)
