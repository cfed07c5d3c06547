// The GLSL of this effect does not compile: orvel_fxc must refuse it.
float4 tint;
technique T { pass p0 { VertexShader = vs; PixelShader = ps; } }
glsl {
    void vs() { gl_Position = vec4(0.0); }
    void ps() { COLOR0 = tint * missingValue; }
}
