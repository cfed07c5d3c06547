// Velmora's scene: the gravel-textured donut and its cage of bands, lit from the camera with a
// warm key light, a cool fill and a neon rim.
// RenderScene draws the shaded surface; RenderScene2 shades it cooler and adds a glowing shell.
texture texture0 { AddressU = Wrap; AddressV = Wrap; MinFilter = Linear; MagFilter = Linear; MipFilter = Linear; };
// The client binds its reflection target here, but nothing is ever drawn into it: it stays
// black, so the shaders do not read it.
texture texture1 { AddressU = Clamp; AddressV = Clamp; MinFilter = Linear; MagFilter = Linear; };
float4x4 World;
float4x4 View;
float4x4 Proj;
float4x4 worldViewProjection;

technique RenderScene {
    pass surface {
        VertexShader = sceneVS; PixelShader = warmPS;
        ZEnable = true; ZWriteEnable = true; ZFunc = LessEqual; CullMode = None; AlphaBlendEnable = false;
    }
}

technique RenderScene2 {
    pass surface {
        VertexShader = sceneVS; PixelShader = coolPS;
        ZEnable = true; ZWriteEnable = true; ZFunc = LessEqual; CullMode = None; AlphaBlendEnable = false;
    }
    pass shell {
        VertexShader = shellVS; PixelShader = shellPS;
        ZEnable = true; ZWriteEnable = false; ZFunc = LessEqual; CullMode = None;
        AlphaBlendEnable = true; BlendOp = Add; SrcBlend = One; DestBlend = One;
    }
}

glsl {
    const vec3 kKeyDirection = vec3(-0.4, 0.5, -0.75);  // view space, towards the light
    const vec3 kRimColour = vec3(1.0, 0.25, 0.75);
    const float kShellThickness = 0.04;

    varying vec3 viewPosition;
    varying vec3 viewNormal;
    varying vec2 uv;

    void emit(vec3 position) {
        vec4 world = World * vec4(position, 1.0);
        viewPosition = (View * world).xyz;
        viewNormal = mat3(View) * (mat3(World) * NORMAL0.xyz);
        uv = TEXCOORD0.xy;
        gl_Position = Proj * vec4(viewPosition, 1.0);
    }

    void sceneVS() { emit(POSITION0.xyz); }
    void shellVS() { emit(POSITION0.xyz + normalize(NORMAL0.xyz) * kShellThickness); }

    // Unit normal turned towards the eye, the unit vector to the eye, and how directly the
    // surface faces it (their dot product, never negative).
    float surfaceFrame(out vec3 normal, out vec3 toEye) {
        toEye = normalize(-viewPosition);
        normal = normalize(viewNormal);
        float facing = dot(normal, toEye);
        if (facing < 0.0) normal = -normal;
        return abs(facing);
    }

    // x^40 as x^32 · x^8.
    float power40(float x) {
        float x2 = x * x;
        float x4 = x2 * x2;
        float x8 = x4 * x4;
        float x16 = x8 * x8;
        return x16 * x16 * x8;
    }

    vec3 shade(vec3 keyColour, vec3 fillColour) {
        vec3 normal, toEye;
        float facing = surfaceFrame(normal, toEye);
        vec3 toKey = normalize(kKeyDirection);
        vec3 gravel = texture(texture0, uv).rgb;
        float key = max(dot(normal, toKey), 0.0);
        float fill = 0.5 + 0.5 * normal.y;
        float grazing = 1.0 - facing;
        float rim = grazing * grazing * grazing;
        float shine = power40(max(dot(normal, normalize(toKey + toEye)), 0.0));
        vec3 colour = gravel * (0.12 + key * keyColour + fill * fillColour * 0.35);
        colour += shine * keyColour * 0.5 + rim * kRimColour * 0.8;
        return colour;
    }

    void warmPS() { COLOR0 = vec4(shade(vec3(1.0, 0.85, 0.65), vec3(0.35, 0.45, 1.0)), 1.0); }
    void coolPS() { COLOR0 = vec4(shade(vec3(0.6, 0.75, 1.0), vec3(0.8, 0.3, 0.9)), 1.0); }

    void shellPS() {
        vec3 normal, toEye;
        float grazing = 1.0 - surfaceFrame(normal, toEye);
        COLOR0 = vec4(kRimColour * (grazing * grazing) * 0.6, 1.0);
    }
}
