float a = 1.0;
technique T { pass { VertexShader = vs; PixelShader = ps; } }
glsl {
void vs() { gl_Position = vec4(a); }
const int N = 1 << 28;
void ps() { float big[N], b[2]; COLOR0 = vec4(big[1]); }
}
