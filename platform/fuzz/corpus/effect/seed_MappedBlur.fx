// Motion blur over a full-screen quad given in clip space: each pixel of "tex" is smeared along
// the velocity that "blurMap" holds for it (as the lit-object effect writes it: texture units
// around mid-grey, blue 0.5 marking a written value), scaled by "radius". Samples that lie
// clearly behind the pixel in "depthTex" count less, so backgrounds do not bleed over the
// objects in front of them. Without a blur map the image passes through.
float4x4 worldViewProjection;
float radius = 1.0;
texture depthTex { AddressU = Clamp; AddressV = Clamp; MinFilter = Point; MagFilter = Point; };
texture blurMap { AddressU = Clamp; AddressV = Clamp; MinFilter = Point; MagFilter = Point; };
texture tex { AddressU = Clamp; AddressV = Clamp; MinFilter = Linear; MagFilter = Linear; };

technique MappedBlur {
    pass p0 { VertexShader = quadVS; PixelShader = blurPS; ZEnable = false; CullMode = None; }
}

glsl {
    const int kSamples = 12;
    const float kVelocityRange = 4.0;
    const float kDepthTolerance = 0.02;

    varying vec2 uv;

    void quadVS() {
        gl_Position = worldViewProjection * vec4(POSITION0.xyz, 1.0);
        uv = TEXCOORD0.xy;
    }

    vec2 velocityAt(vec2 at) {
        vec4 stored = texture(blurMap, at);
        if (stored.b < 0.25) return vec2(0.0);  // nothing written: no blur map bound
        return (stored.rg * 255.0 - 128.0) / (127.0 * kVelocityRange);
    }

    void blurPS() {
        vec2 velocity = velocityAt(uv) * radius;
        float centreDepth = texture(depthTex, uv).r;
        vec4 sum = vec4(0.0);
        float total = 0.0;
        for (int i = 0; i < kSamples; ++i) {
            vec2 at = uv + velocity * (float(i) / float(kSamples - 1) - 0.5);
            float behind = texture(depthTex, at).r - centreDepth;
            float weight = behind > kDepthTolerance ? 0.25 : 1.0;
            sum += weight * texture(tex, at);
            total += weight;
        }
        COLOR0 = vec4((sum / total).rgb, 1.0);
    }
}
