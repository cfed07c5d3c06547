// Bloom over a full-screen quad given in clip space: the picture of "tex" stays as it is and gains
// the glow of what is brighter than a threshold (sharpened by "power"), with a standard deviation
// of 0.4 x "radius" (texture units) in both directions; the glow grows in with the radius, so a
// radius of 0 passes the image through unchanged.
// Pass 0 reads the picture at level 0 and, on a texture with a mip chain (the demo's slides), the
// glow from the bright texels of the two levels whose texels are about twice the deviation wide,
// each filtered bilinearly: what is bright is judged at that scale. Without a chain it adds no
// glow. Its output alpha is "alpha".
// Pass 1 unweights what pass 0 left in a cleared target (drawn weighted by "alpha"), adds the glow
// from a grid of taps a texel apart (up to 12 x 12, about 6 texels) and writes it opaque: the
// caller applies the bloom's strength once when it draws the result.
float4x4 worldViewProjection;
texture tex { AddressU = Clamp; AddressV = Clamp; MinFilter = Linear; MagFilter = Linear; MipFilter = Linear; };
float radius = 0.0;
float power = 2.0;
float alpha = 1.0;

technique BloomEffect {
    pass p0 { VertexShader = quadVS; PixelShader = pictureAndCoarseGlow; ZEnable = false; CullMode = None; }
    pass p1 { VertexShader = quadVS; PixelShader = unweightAndGridGlow; ZEnable = false; CullMode = None; }
}

glsl {
    const float kThreshold = 0.6;
    const float kFullGlowRadius = 0.01;  // radius at which the glow reaches full strength
    const float kSpreadPerRadius = 0.4;  // standard deviation of the glow per unit of radius
    const float kTapReach = 1.73;  // the grid's outermost taps lie this many deviations out
    const int kMostTapsPerAxis = 12;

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

    vec3 unweighted(vec2 at) { return textureLod(tex, at, 0.0).rgb / max(strength(), 1.0 / 255.0); }

    // The taps' bilinear tents spread by about half a texel; their weights add the rest.
    void unweightAndGridGlow() {
        float wanted = spread();
        float gridSpread = sqrt(max(wanted * wanted - 0.25, 0.0625));
        int perAxis = clamp(int(ceil(2.0 * kTapReach * gridSpread - 1e-3)) + 1, 2, kMostTapsPerAxis);
        vec2 toUnits = vec2(1.0 / texelsPerUnit());
        vec3 sum = vec3(0.0);
        float total = 0.0;
        for (int y = 0; y < perAxis; ++y) {
            for (int x = 0; x < perAxis; ++x) {
                vec2 offset = vec2(x, y) - 0.5 * float(perAxis - 1);
                float weight = exp(-0.5 * dot(offset, offset) / (gridSpread * gridSpread));
                sum += weight * brightPart(unweighted(uv + offset * toUnits));
                total += weight;
            }
        }
        COLOR0 = vec4(unweighted(uv) + reach() * sum / total, 1.0);
    }
}
