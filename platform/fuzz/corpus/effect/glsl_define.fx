float a = 1.0;
technique T { pass { VertexShader = vs; PixelShader = ps; } }
glsl {
void vs() { gl_Position = vec4(a); }
#define M0 a
#define M1 (M0 + M0)
#define M2 (M1 + M1)
void ps() { COLOR0 = vec4(M2); }
}
