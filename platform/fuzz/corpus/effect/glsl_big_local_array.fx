float a = 1.0;
technique T { pass { VertexShader = vs; PixelShader = ps; } }
glsl {
void vs() { gl_Position = vec4(a); }
void ps() { float big[400000000]; big[int(a)] = a; COLOR0 = vec4(big[1]); }
}
