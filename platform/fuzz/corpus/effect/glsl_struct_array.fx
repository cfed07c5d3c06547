float a = 1.0;
technique T { pass { VertexShader = vs; PixelShader = ps; } }
glsl {
void vs() { gl_Position = vec4(a); }
struct S { float m[4096]; };
void ps() { S s[4096]; COLOR0 = vec4(s[1].m[int(a)]); }
}
