// Textured particles: each particle's six vertices share its centre and spread to the corners
// of a quad that faces the camera. The particle's first parameter is the quad's half size in
// view units, its second the quad's turn in radians.
texture tex { AddressU = Clamp; AddressV = Clamp; MinFilter = Linear; MagFilter = Linear; MipFilter = Linear; };
float alpha = 1.0;
float4x4 projection;
float4x4 worldView;

technique TexParticleAdditive {
    pass p0 {
        VertexShader = particleVS; PixelShader = particlePS;
        ZEnable = true; ZWriteEnable = false; CullMode = None;
        AlphaBlendEnable = true; BlendOp = Add; SrcBlend = SrcAlpha; DestBlend = One;
    }
}

technique TexParticleTransparent {
    pass p0 {
        VertexShader = particleVS; PixelShader = particlePS;
        ZEnable = true; ZWriteEnable = false; CullMode = None;
        AlphaBlendEnable = true; BlendOp = Add; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha;
    }
}

glsl {
    varying vec2 uv;

    void particleVS() {
        vec2 corner = TEXCOORD0.xy * 2.0 - 1.0;  // (-1, -1) bottom left .. (1, 1) top right
        float turn = TEXCOORD1.x;
        float halfSize = TEXCOORD1.y;
        vec2 spread = mat2(cos(turn), sin(turn), -sin(turn), cos(turn)) * corner * halfSize;
        vec4 centre = worldView * vec4(POSITION0.xyz, 1.0);
        gl_Position = projection * vec4(centre.xy + spread, centre.z, 1.0);
        uv = vec2(TEXCOORD0.x, 1.0 - TEXCOORD0.y);
    }

    void particlePS() {
        vec4 texel = texture(tex, uv);
        COLOR0 = vec4(texel.rgb, texel.a * alpha);
    }
}
