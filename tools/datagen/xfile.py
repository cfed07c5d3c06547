"""Triangle meshes and their DirectX .x text form (Frame, Mesh, MeshNormals,
MeshTextureCoords, MeshMaterialList with one material)."""
import math


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def normalised(v):
    length = math.sqrt(dot(v, v))
    return (v[0] / length, v[1] / length, v[2] / length)


class TriMesh:
    """Vertices (position, normal, uv) and triangles whose front faces are
    clockwise seen from outside in left-handed space, as Direct3D culls."""

    def __init__(self):
        self.positions, self.normals, self.uvs, self.faces = [], [], [], []

    def add_grid(self, rows, cols, vertex):
        """A (rows+1) x (cols+1) vertex sheet; vertex(i, j) gives (position,
        normal, uv). Each cell becomes two triangles facing along the normals."""
        base = len(self.positions)
        for i in range(rows + 1):
            for j in range(cols + 1):
                p, n, uv = vertex(i, j)
                self.positions.append(p)
                self.normals.append(normalised(n))
                self.uvs.append(uv)
        at = lambda i, j: base + i * (cols + 1) + j  # noqa: E731
        for i in range(rows):
            for j in range(cols):
                a, b, c, d = at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)
                self.add_triangle(a, b, c)
                self.add_triangle(a, c, d)

    def add_triangle(self, a, b, c):
        """Adds a triangle, turned so that it faces where its vertex normals point."""
        p = self.positions
        facing = cross(sub(p[b], p[a]), sub(p[c], p[a]))
        outward = tuple(sum(self.normals[k][axis] for k in (a, b, c)) for axis in range(3))
        side = dot(facing, outward)
        if abs(side) < 1e-12:
            raise ValueError(f"degenerate triangle {a}, {b}, {c}")
        self.faces.append((a, b, c) if side > 0 else (a, c, b))


def number(x):
    text = f"{x:.5f}"
    return "0.00000" if text == "-0.00000" else text


def array(items, row):
    """Elements of an .x array: separated by ',' and closed with ';'."""
    lines = [row(item) for item in items]
    return ",\n".join(lines) + ";"


def write_x(path, name, mesh, diffuse=(1.0, 1.0, 1.0, 1.0), power=24.0, specular=(0.35, 0.35, 0.35)):
    vector = lambda v: "   " + ";".join(number(c) for c in v) + ";"  # noqa: E731
    face = lambda f: f"   3;{f[0]},{f[1]},{f[2]};"  # noqa: E731
    out = ["xof 0303txt 0032", "", f"Frame {name} {{", " FrameTransformMatrix {",
           "  1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0;;", " }",
           f" Mesh {name}Mesh {{", f"  {len(mesh.positions)};", array(mesh.positions, vector),
           f"  {len(mesh.faces)};", array(mesh.faces, face),
           "  MeshNormals {", f"   {len(mesh.normals)};", array(mesh.normals, vector),
           f"   {len(mesh.faces)};", array(mesh.faces, face), "  }",
           "  MeshTextureCoords {", f"   {len(mesh.uvs)};", array(mesh.uvs, vector), "  }",
           "  MeshMaterialList {", "   1;", f"   {len(mesh.faces)};",
           ",\n".join("   0" for _ in mesh.faces) + ";;",
           f"   Material {name}Material {{",
           "    " + ";".join(number(c) for c in diffuse) + ";;",
           f"    {number(power)};",
           "    " + ";".join(number(c) for c in specular) + ";;",
           "    0.00000;0.00000;0.00000;;", "   }", "  }", " }", "}", ""]
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(out))
