// Built into d3dx9_round_trip.fxo by the test build.
float4x4 worldViewProjection;
texture tex { AddressU = Clamp; AddressV = Clamp; MinFilter = Linear; MagFilter = Linear; };
float radius = 0.01;

technique BloomEffect {
    pass p0 { VertexShader = quadVS; PixelShader = blurH; ZWriteEnable = false; }
    pass p1 { VertexShader = quadVS; PixelShader = blurV; ZWriteEnable = false; }
}

glsl {
    varying vec2 uv;
    void quadVS() { gl_Position = worldViewProjection * POSITION0; uv = TEXCOORD0.xy; }
    void blurH() { COLOR0 = 0.5 * (texture(tex, uv - vec2(radius, 0.0)) + texture(tex, uv + vec2(radius, 0.0))); }
    void blurV() { COLOR0 = 0.5 * (texture(tex, uv - vec2(0.0, radius)) + texture(tex, uv + vec2(0.0, radius))); }
}
