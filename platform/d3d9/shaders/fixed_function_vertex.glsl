#version 450 core
// Position × world × view × projection, DIFFUSE and texture coordinate set 0.
// Matrices arrive as Direct3D stores them (row-major, row vectors); read as a GL mat4 they
// are transposed, so "matrix * vector" gives the row-vector product.
layout(location = 0) in vec4 POSITION0;
layout(location = 2) in vec4 COLOR0;
layout(location = 3) in vec4 TEXCOORD0;
uniform mat4 worldViewProj;
out vec4 diffuse;
out vec2 uv;

void main() {
    gl_Position = worldViewProj * POSITION0;
    diffuse = COLOR0;
    uv = TEXCOORD0.xy;
}
