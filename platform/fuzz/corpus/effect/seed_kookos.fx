// Velmora's scene: the gravel-textured donut and its cage of bands, lit from the camera with a
// warm key light, a cool fill and a neon rim. "texture1" is a screen-sized image added where
// the surface faces away from the eye, a reflection that vanishes while the image is black.
// RenderScene draws the shaded surface; RenderScene2 shades it cooler and adds a glowing shell.
texture texture0 { AddressU = Wrap; AddressV = Wrap; MinFilter = Linear; MagFilter = Linear; MipFilter = Linear; };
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
    varying vec4 clipPosition;

    void emit(vec3 position) {
        vec4 world = World * vec4(position, 1.0);
        viewPosition = (View * world).xyz;
        viewNormal = mat3(View) * (mat3(World) * NORMAL0.xyz);
        uv = TEXCOORD0.xy;
        gl_Position = Proj * vec4(viewPosition, 1.0);
        clipPosition = gl_Position;
    }

    void sceneVS() { emit(POSITION0.xyz); }
    void shellVS() { emit(POSITION0.xyz + normalize(NORMAL0.xyz) * kShellThickness); }

    // Unit normal turned towards the eye, and the unit vector to the eye.
    void surfaceFrame(out vec3 normal, out vec3 toEye) {
        toEye = normalize(-viewPosition);
        normal = normalize(viewNormal);
        if (dot(normal, toEye) < 0.0) normal = -normal;
    }

    vec3 reflection(float facing) {
        vec2 screen = clipPosition.xy / clipPosition.w * vec2(0.5, -0.5) + 0.5;
        return texture(texture1, screen).rgb * (1.0 - facing);
    }

    vec3 shade(vec3 keyColour, vec3 fillColour) {
        vec3 normal, toEye;
        surfaceFrame(normal, toEye);
        vec3 toKey = normalize(kKeyDirection);
        vec3 gravel = texture(texture0, uv).rgb;
        float key = max(dot(normal, toKey), 0.0);
        float fill = 0.5 + 0.5 * normal.y;
        float facing = max(dot(normal, toEye), 0.0);
        float rim = pow(1.0 - facing, 3.0);
        float shine = pow(max(dot(normal, normalize(toKey + toEye)), 0.0), 40.0);
        vec3 colour = gravel * (0.12 + key * keyColour + fill * fillColour * 0.35);
        colour += shine * keyColour * 0.5 + rim * kRimColour * 0.8 + reflection(facing);
        return colour;
    }

    void warmPS() { COLOR0 = vec4(shade(vec3(1.0, 0.85, 0.65), vec3(0.35, 0.45, 1.0)), 1.0); }
    void coolPS() { COLOR0 = vec4(shade(vec3(0.6, 0.75, 1.0), vec3(0.8, 0.3, 0.9)), 1.0); }

    void shellPS() {
        vec3 normal, toEye;
        surfaceFrame(normal, toEye);
        float rim = pow(1.0 - max(dot(normal, toEye), 0.0), 2.0);
        COLOR0 = vec4(kRimColour * rim * 0.6, 1.0);
    }
}
