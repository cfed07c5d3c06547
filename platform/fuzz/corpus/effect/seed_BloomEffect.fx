// Bloom in two separable passes over a full-screen quad given in clip space: pass 0 along
// rows, pass 1 along columns. Each pass blurs "tex" over "radius" (in texture units) and adds
// the glow of what is brighter than a threshold, sharpened by "power". The glow grows in with
// the radius, so a radius of 0 passes the image through unchanged. The output alpha is "alpha".
float4x4 worldViewProjection;
texture tex { AddressU = Clamp; AddressV = Clamp; MinFilter = Linear; MagFilter = Linear; };
float radius = 0.0;
float power = 2.0;
float alpha = 1.0;

technique BloomEffect {
    pass p0 { VertexShader = quadVS; PixelShader = alongRows; ZEnable = false; CullMode = None; }
    pass p1 { VertexShader = quadVS; PixelShader = alongColumns; ZEnable = false; CullMode = None; }
}

glsl {
    const int kTapsEachSide = 8;
    const float kThreshold = 0.6;
    const float kFullGlowRadius = 0.01;  // radius at which the glow reaches full strength

    varying vec2 uv;

    void quadVS() {
        gl_Position = worldViewProjection * vec4(POSITION0.xyz, 1.0);
        uv = TEXCOORD0.xy;
    }

    vec3 brightPart(vec3 colour) {
        float luma = dot(colour, vec3(0.2126, 0.7152, 0.0722));
        float over = clamp((luma - kThreshold) / (1.0 - kThreshold), 0.0, 1.0);
        return colour * pow(max(over, 1e-6), max(power, 1e-3));
    }

    vec4 bloomAlong(vec2 axis) {
        vec3 blurred = vec3(0.0);
        vec3 glow = vec3(0.0);
        float total = 0.0;
        for (int i = -kTapsEachSide; i <= kTapsEachSide; ++i) {
            float x = float(i) / float(kTapsEachSide);
            float weight = exp(-3.0 * x * x);
            vec3 colour = texture(tex, uv + axis * (x * radius)).rgb;
            blurred += weight * colour;
            glow += weight * brightPart(colour);
            total += weight;
        }
        float reach = clamp(radius / kFullGlowRadius, 0.0, 1.0);
        return vec4((blurred + reach * glow) / total, alpha);
    }

    void alongRows() { COLOR0 = bloomAlong(vec2(1.0, 0.0)); }
    void alongColumns() { COLOR0 = bloomAlong(vec2(0.0, 1.0)); }
}
