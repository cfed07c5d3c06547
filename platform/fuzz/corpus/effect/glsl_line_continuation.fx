float a = 1.0;
technique T { pass { VertexShader = vs; PixelShader = ps; } }
glsl {
void vs() { gl_Position = vec4(a); }
void ps() {
float x = a;
#\
define B 1
COLOR0 = vec4(x); }
}
