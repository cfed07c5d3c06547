// Bloom over a full-screen quad given in clip space: the picture of "tex" stays as it is and gains
// the glow of what is brighter than a threshold (sharpened by "power"), with a standard deviation
// of 0.4 x "radius" (texture units) in both directions; the glow grows in with the radius, so a
// radius of 0 passes the image through unchanged.
// Pass 0 reads the picture at level 0 and, on a texture with a mip chain (the demo's slides), the
// glow from the bright texels of the two levels whose texels are about twice the deviation wide,
// each filtered bilinearly: what is bright is judged at that scale. Without a chain it adds no
// glow. Its output alpha is "alpha".
// Pass 1 unweights what pass 0 left in a cleared target (drawn weighted by "alpha"), adds the glow
// and writes it opaque: the caller applies the bloom's strength once when it draws the result. Its
// glow comes from "glow", the bright parts of "tex" judged texel by texel and averaged down a mip
// chain, read with four taps at the level whose texels are about 1.5 deviations wide.
float4x4 worldViewProjection;
texture tex { AddressU = Clamp; AddressV = Clamp; MinFilter = Linear; MagFilter = Linear; MipFilter = Linear; };
texture glow { Source = tex; Reduce = brightOfFour; AddressU = Clamp; AddressV = Clamp; MinFilter = Linear; MagFilter = Linear; MipFilter = Linear; };
float radius = 0.0;
float power = 2.0;
float alpha = 1.0;

technique BloomEffect {
    pass p0 { VertexShader = quadVS; PixelShader = pictureAndCoarseGlow; ZEnable = false; CullMode = None; }
    pass p1 { VertexShader = quadVS; PixelShader = unweightAndChainGlow; ZEnable = false; CullMode = None; }
}

glsl {
    const float kThreshold = 0.6;
    const float kFullGlowRadius = 0.01;  // radius at which the glow reaches full strength
    const float kSpreadPerRadius = 0.4;  // standard deviation of the glow per unit of radius

    varying vec2 uv;

    void quadVS() {
        gl_Position = worldViewProjection * vec4(POSITION0.xyz, 1.0);
        uv = TEXCOORD0.xy;
    }

    float strength() { return clamp(alpha, 0.0, 1.0); }

    float reach() { return clamp(abs(radius) / kFullGlowRadius, 0.0, 1.0); }

    vec3 brightPart(vec3 colour) {
        float luma = dot(colour, vec3(0.2126, 0.7152, 0.0722));
        float over = clamp((luma - kThreshold) / (1.0 - kThreshold), 0.0, 1.0);
        return colour * pow(max(over, 1e-6), max(power, 1e-3));
    }

    // Lengths in texels of level 0 of "tex".
    float texelsPerUnit() {
        vec2 size = vec2(textureSize(tex, 0));
        return max(size.x, size.y);
    }

    float spread() { return kSpreadPerRadius * abs(radius) * texelsPerUnit(); }

    // A colour weighted by how far its brightness lies over the threshold, that weight, and its square.
    vec4 overThreshold(vec3 colour, out float squared) {
        float luma = dot(colour, vec3(0.2126, 0.7152, 0.0722));
        float over = clamp((luma - kThreshold) / (1.0 - kThreshold), 0.0, 1.0);
        squared = over * over;
        return vec4(colour * over, over);
    }

    // The bright part of one mip level around uv, judged texel by texel and filtered bilinearly, with
    // its weight and squared weight filtered alike. Fetched texels cost the software renderer far
    // less than filtered reads of a coarse level.
    vec4 brightOfLevel(int level, out float squared) {
        ivec2 size = textureSize(tex, level);
        vec2 at = uv * vec2(size) - 0.5;
        ivec2 first = ivec2(floor(at));
        vec2 f = at - vec2(first);
        ivec2 last = size - 1;
        float sa, sb, sc, sd;
        vec4 a = overThreshold(texelFetch(tex, clamp(first, ivec2(0), last), level).rgb, sa);
        vec4 b = overThreshold(texelFetch(tex, clamp(first + ivec2(1, 0), ivec2(0), last), level).rgb, sb);
        vec4 c = overThreshold(texelFetch(tex, clamp(first + ivec2(0, 1), ivec2(0), last), level).rgb, sc);
        vec4 d = overThreshold(texelFetch(tex, clamp(first + ivec2(1, 1), ivec2(0), last), level).rgb, sd);
        squared = mix(mix(sa, sb, f.x), mix(sc, sd, f.x), f.y);
        return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
    }

    // The glow comes from the levels whose texels are about twice the deviation wide (a level's box
    // filter and the bilinear tent spread by half a texel), blended between the two nearest so it
    // widens smoothly with the radius. "power" sharpens the threshold once, by the weight of the
    // bright texels nearby (the filtered squared weight over the filtered weight), so a bright
    // area's halo keeps its strength past its edge.
    void pictureAndCoarseGlow() {
        vec3 picture = textureLod(tex, uv, 0.0).rgb;
        int levels = textureQueryLevels(tex);
        float level = clamp(log2(max(2.0 * spread(), 1e-3)), 0.0, float(levels - 1));
        int below = int(level);
        float squaredBelow, squaredAbove;
        vec4 brightBelow = brightOfLevel(below, squaredBelow);
        vec4 brightAbove = brightOfLevel(min(below + 1, levels - 1), squaredAbove);
        vec4 bright = mix(brightBelow, brightAbove, fract(level));
        float squared = mix(squaredBelow, squaredAbove, fract(level));
        float sharpness = squared / max(bright.a, 1e-6);
        vec3 glow = bright.rgb * pow(max(sharpness, 1e-6), max(power, 1e-3) - 1.0);
        float hasChain = levels > 1 ? 1.0 : 0.0;
        COLOR0 = vec4(picture + hasChain * reach() * glow, strength());
    }

    // What pass 0 left, drawn weighted by "alpha", as it was.
    vec3 unweight(vec3 colour) { return colour / max(strength(), 1.0 / 255.0); }

    // A texel of level 0 of "glow": the mean bright part of the 2 x 2 texels of "tex" it covers.
    vec4 brightOfFour(ivec2 texel) {
        ivec2 last = textureSize(tex, 0) - 1;
        vec3 sum = vec3(0.0);
        for (int i = 0; i < 4; ++i) {
            ivec2 at = min(2 * texel + ivec2(i & 1, i >> 1), last);
            sum += brightPart(unweight(texelFetch(tex, at, 0).rgb));
        }
        return vec4(0.25 * sum, 1.0);
    }

    // Widths in texels of "tex" of a texel of a level of "glow" (its sizes are rounded down).
    vec2 glowTexel(int level) { return vec2(textureSize(tex, 0)) / vec2(textureSize(glow, level)); }

    // A level of "glow" spreads a bright texel over its texels' box and the bilinear tent, a
    // variance of w^2 / 4 for texels w wide; four taps 0.42 w out each way add 0.18 w^2 and stay
    // close enough to merge, so the glow's deviation is about 0.66 w. The level between the two
    // whose widths enclose the wanted one is blended by their variances, so the width follows the
    // radius smoothly.
    void unweightAndChainGlow() {
        float wanted = spread() / 0.66;
        int last = textureQueryLevels(glow) - 1;
        int below = clamp(int(floor(log2(max(wanted, 1.0) / 2.0))), 0, last);
        if (below > 0 && glowTexel(below).x > wanted) below -= 1;
        vec2 widthBelow = glowTexel(below), widthAbove = glowTexel(min(below + 1, last));
        float between = clamp((wanted * wanted - widthBelow.x * widthBelow.x) /
                              max(widthAbove.x * widthAbove.x - widthBelow.x * widthBelow.x, 1e-3), 0.0, 1.0);
        float level = float(below) + between;
        vec2 offset = 0.42 * mix(widthBelow, widthAbove, between) / vec2(textureSize(tex, 0));
        vec3 sum = textureLod(glow, uv + vec2(-offset.x, -offset.y), level).rgb;
        sum += textureLod(glow, uv + vec2(offset.x, -offset.y), level).rgb;
        sum += textureLod(glow, uv + vec2(-offset.x, offset.y), level).rgb;
        sum += textureLod(glow, uv + vec2(offset.x, offset.y), level).rgb;
        COLOR0 = vec4(unweight(textureLod(tex, uv, 0.0).rgb) + reach() * 0.25 * sum, 1.0);
    }
}
