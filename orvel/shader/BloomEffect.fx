// Bloom over a full-screen quad given in clip space, in texture units of "radius".
// Pass 0 blurs "tex" in both directions and adds the glow of what is brighter than a threshold,
// sharpened by "power"; the glow grows in with the radius, so a radius of 0 passes the image
// through unchanged. Its output alpha is "alpha". On a texture with a full mip chain (the
// demo's slides) pass 0 is the whole bloom, at the same cost for any radius; on a texture
// without one its blur stops at about a texel.
// Pass 1 reads what pass 0 left in a cleared target without a mip chain (blended additively,
// so its colour is weighted by "alpha"), spreads it by the rest of the radius and writes it back
// unweighted and opaque: the two passes in a row make one bloom, whose strength the caller
// applies once when it draws the result.
float4x4 worldViewProjection;
texture tex { AddressU = Clamp; AddressV = Clamp; MinFilter = Linear; MagFilter = Linear; MipFilter = Linear; };
float radius = 0.0;
float power = 2.0;
float alpha = 1.0;

technique BloomEffect {
    pass p0 { VertexShader = quadVS; PixelShader = bloom; ZEnable = false; CullMode = None; }
    pass p1 { VertexShader = quadVS; PixelShader = spreadUnweighted; ZEnable = false; CullMode = None; }
}

glsl {
    const float kThreshold = 0.6;
    const float kFullGlowRadius = 0.01;  // radius at which the glow reaches full strength
    const float kSpreadPerRadius = 0.37;  // standard deviation of the blur per unit of radius
    const int kMostTapsPerAxis = 8;

    varying vec2 uv;

    void quadVS() {
        gl_Position = worldViewProjection * vec4(POSITION0.xyz, 1.0);
        uv = TEXCOORD0.xy;
    }

    float strength() { return clamp(alpha, 0.0, 1.0); }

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

    float wantedSpread() { return kSpreadPerRadius * abs(radius) * texelsPerUnit(); }

    // Two taps half a texel to either side of a point on the mip level whose texels are w wide
    // spread by w / sqrt(2): the level's filtering gives w^2 / 4 of variance, the taps the
    // other w^2 / 4. Without a level that coarse the taps stay a texel of level 0 apart.
    float tapSpacing(float spread) {
        float widest = exp2(float(textureQueryLevels(tex) - 1));
        return min(sqrt(2.0) * spread, widest);
    }

    // Pass 0 reads 2 x 2 taps around each pixel quad's centre at the spacing above, one per
    // pixel, with the mip level the spacing of those reads selects, and every pixel gathers the
    // other three through fine derivatives: one texture read per pixel at any radius. The
    // taps on the pixel's own side weigh more, so the blur stays centred on the pixel; at a
    // radius of 0 only its own read counts, which is the image itself.
    vec2 quadSide() {
        // Quads start at even window coordinates; the derivative corrects the guess otherwise.
        vec2 guess = mod(floor(gl_FragCoord.xy), 2.0);
        return vec2(dFdxFine(guess.x) > 0.0 ? guess.x : 1.0 - guess.x,
                    dFdyFine(guess.y) > 0.0 ? guess.y : 1.0 - guess.y);
    }

    vec3 gatherQuad(vec3 own, vec2 towardNeighbour, vec2 neighbourWeight) {
        vec3 row = own + neighbourWeight.x * towardNeighbour.x * dFdxFine(own);
        return row + neighbourWeight.y * towardNeighbour.y * dFdyFine(row);
    }

    void bloom() {
        float spacing = tapSpacing(wantedSpread()) / texelsPerUnit();
        vec2 step = vec2(dFdx(uv.x), dFdy(uv.y));
        vec2 pixel = abs(step);
        vec2 side = quadSide();
        // The taps lie on the pixel's own side in the texture too, whichever way the quad maps it.
        vec2 along = vec2(step.x < 0.0 ? -1.0 : 1.0, step.y < 0.0 ? -1.0 : 1.0);
        // One level coarser than the reads' spacing selects once the taps stand apart: the finer
        // of the two levels trilinear filtering blends would otherwise be narrower than the
        // spacing and show each tap as a copy of its own.
        float apart = clamp(spacing / max(max(pixel.x, pixel.y), 1e-6), 0.0, 1.0);
        vec3 colour = texture(tex, uv + along * (side - 0.5) * spacing, apart).rgb;
        vec2 towardNeighbour = 1.0 - 2.0 * side;
        vec2 neighbourWeight = 0.5 * spacing / (pixel + spacing);
        vec3 blurred = gatherQuad(colour, towardNeighbour, neighbourWeight);
        vec3 glow = gatherQuad(brightPart(colour), towardNeighbour, neighbourWeight);
        float reach = clamp(abs(radius) / kFullGlowRadius, 0.0, 1.0);
        COLOR0 = vec4(blurred + reach * glow, strength());
    }

    // Pass 1: a square grid of bilinear taps, dense enough to leave no gaps (up to
    // kMostTapsPerAxis squared taps), spreads by what pass 0 could not.
    void spreadUnweighted() {
        float spread = wantedSpread();
        float done = min(sqrt(2.0) * spread, 1.0) / sqrt(2.0);
        float gridVariance = max(spread * spread - done * done - 0.25, 0.0);
        int perAxis = clamp(int(ceil(sqrt(1.0 + 12.0 * gridVariance) - 1e-3)), 1, kMostTapsPerAxis);
        float spacing = perAxis > 1 ? sqrt(12.0 * gridVariance / float(perAxis * perAxis - 1)) : 0.0;
        vec2 step = vec2(spacing / texelsPerUnit());
        vec2 first = uv - 0.5 * float(perAxis - 1) * step;
        vec3 sum = vec3(0.0);
        for (int y = 0; y < perAxis; ++y) {
            for (int x = 0; x < perAxis; ++x) {
                sum += textureLod(tex, first + vec2(x, y) * step, 0.0).rgb;
            }
        }
        vec3 weighted = sum / float(perAxis * perAxis);
        COLOR0 = vec4(weighted / max(strength(), 1.0 / 255.0), 1.0);
    }
}
