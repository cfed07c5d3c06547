// Lit objects: Blinn-Phong or Cook-Torrance shading of a diffuse texture, a normal map and
// parallax from a depth map, under one directional light and up to ten point lights.
// Lighting happens in the object's own space, where the point lights arrive.
// Render targets 1 to 3 receive the screen velocity, the linear depth and the view-space normal.

// Scene and camera
float deltaTime;
float time;
texture depthTex { AddressU = Clamp; AddressV = Clamp; };  // also render target 2: never sampled here
float4x4 viewProjection;
float4x4 projection;
float4x4 projectionInv;
float z_far = 100.0;  // bound by the camera form only; the depth falls back on it (farPlane)
float z_near = 1.0;

// Mesh instance
bool enableParallax;
bool enableDiffuseTexture;
bool enableNormalmap;
bool enableDirectionallight;

struct SurfaceMaterial {
    float4 ambient;
    float4 diffuse;
    float4 specular;
    float specularPower;
    float roughness;
    float reflectance;
    float bumpiness;
};
SurfaceMaterial material = { {0.1, 0.1, 0.1, 1.0}, {1.0, 1.0, 1.0, 1.0}, {1.0, 1.0, 1.0, 1.0}, 2.0, 0.5, 0.5, 1.0 };

struct DirectionalLight {
    float3 dir;  // towards the light
    float4 color;
};
DirectionalLight directionallight = { {1.0, 1.0, 0.0}, {1.0, 1.0, 1.0, 1.0} };

struct PointLight {
    float3 position;  // in the object's space
    float4 color;
    float attConst;
    float attLin;
    float attQuad;
};
PointLight pointLight[10];
int pointLightAmount;

float parallaxHeightScale = 0.1;
float velocityScale = 1.0;

texture tex { MinFilter = Linear; MagFilter = Linear; MipFilter = Linear; };
texture normalmap { MinFilter = Linear; MagFilter = Linear; MipFilter = Linear; };
texture depthmap { MinFilter = Linear; MagFilter = Linear; MipFilter = Linear; };

// Mesh
float4x4 worldViewProjection;
float4x4 worldViewProjInv;
float4x4 world;
float4x4 worldView;
float4x4 worldViewInv;
float4x4 worldInv;
float4x4 view;
float4x4 viewInv;
float4x4 velocityTransform;  // this frame's world-view minus the previous one
float3 eyePos;
float4x4 matrixPalette[32];

technique SolidObjectBlinnPhong { pass p0 { VertexShader = staticVS; PixelShader = blinnPhongPS; } }
technique SolidObjectCookTorrance { pass p0 { VertexShader = staticVS; PixelShader = cookTorrancePS; } }
technique SolidObjectBlinnPhongParallax { pass p0 { VertexShader = staticVS; PixelShader = blinnPhongParallaxPS; } }
technique SolidObjectCookTorranceParallax { pass p0 { VertexShader = staticVS; PixelShader = cookTorranceParallaxPS; } }
technique SolidObjectBlinnPhongSkinned { pass p0 { VertexShader = skinnedVS; PixelShader = blinnPhongPS; } }
technique SolidObjectCookTorranceSkinned { pass p0 { VertexShader = skinnedVS; PixelShader = cookTorrancePS; } }
technique SolidObjectBlinnPhongParallaxSkinned { pass p0 { VertexShader = skinnedVS; PixelShader = blinnPhongParallaxPS; } }
technique SolidObjectCookTorranceParallaxSkinned { pass p0 { VertexShader = skinnedVS; PixelShader = cookTorranceParallaxPS; } }

glsl {
    const int kMaxPointLights = 10;
    const int kPaletteSize = 32;
    // Velocity in texture units is stored around mid-grey, the cleared buffer's "no motion".
    const float kVelocityRange = 4.0;
    const float kPi = 3.14159265;

    varying vec3 objectPosition;
    varying vec3 objectNormal;
    varying vec3 objectTangent;
    varying vec3 objectBinormal;
    varying vec2 uv;
    varying vec4 clipNow;
    varying vec4 clipBefore;
    varying float linearDepth;  // 0 at the eye, 1 on the far plane
    varying vec3 viewNormal;

    // ---- vertex stage

    // The far plane of the bound projection, a left-handed perspective (_33 = f / (f - n),
    // _43 = -n f / (f - n)). With the near plane at 0 the matrix does not hold it; z_far then.
    float farPlane() {
        float far = -projection[3][2] / (projection[2][2] - 1.0);
        return far > 0.0 && !isinf(far) ? far : z_far;
    }

    void emitVertex(vec3 position, vec3 normal, vec3 tangent, vec3 binormal) {
        vec4 p = vec4(position, 1.0);
        gl_Position = worldViewProjection * p;
        vec4 viewPosition = worldView * p;
        vec4 viewBefore = viewPosition - velocityTransform * p;
        clipNow = gl_Position;
        clipBefore = projection * vec4(viewBefore.xyz, 1.0);
        linearDepth = viewPosition.z / farPlane();
        viewNormal = mat3(worldView) * normal;
        objectPosition = position;
        objectNormal = normal;
        objectTangent = tangent;
        objectBinormal = binormal;
        uv = TEXCOORD0.xy;
    }

    void staticVS() { emitVertex(POSITION0.xyz, NORMAL0.xyz, TEXCOORD2.xyz, TEXCOORD3.xyz); }

    // Two bones per vertex: the first index takes the blend weight, the second the rest.
    void skinnedVS() {
        ivec4 bones = clamp(ivec4(BLENDINDICES0 + 0.5), 0, kPaletteSize - 1);
        float weight = BLENDWEIGHT0.x;
        mat4 skin = matrixPalette[bones.x] * weight + matrixPalette[bones.y] * (1.0 - weight);
        mat3 turn = mat3(skin);
        emitVertex((skin * vec4(POSITION0.xyz, 1.0)).xyz, turn * NORMAL0.xyz, turn * TEXCOORD2.xyz,
                   turn * TEXCOORD3.xyz);
    }

    // ---- pixel stage

    struct Shading {
        vec3 albedo;
        float alpha;
        vec3 normal;
        vec3 toEye;
    };

    bool hasTangentFrame() { return dot(objectTangent, objectTangent) > 1e-8 && dot(objectBinormal, objectBinormal) > 1e-8; }

    mat3 tangentFrame(vec3 normal) { return mat3(normalize(objectTangent), normalize(objectBinormal), normal); }

    vec3 eyeInObjectSpace() { return (worldInv * vec4(eyePos, 1.0)).xyz; }

    // Screen derivatives of uv, taken before any per-pixel branch. The depth map is read inside
    // such branches and in a walk of varying length, where implicit derivatives are undefined.
    struct Footprint {
        vec2 dx;
        vec2 dy;
    };

    // Depth map: 0 on the surface, 1 at parallaxHeightScale below it.
    float surfaceDepth(vec2 at, Footprint footprint) { return textureGrad(depthmap, at, footprint.dx, footprint.dy).r; }

    vec2 offsetParallax(vec2 at, vec3 eyeTangent, Footprint footprint) {
        float depth = surfaceDepth(at, footprint) * parallaxHeightScale;
        return at - eyeTangent.xy / max(eyeTangent.z, 0.2) * depth;
    }

    // Walks the view ray down through the depth map and interpolates the crossing.
    vec2 occlusionParallax(vec2 at, vec3 eyeTangent, Footprint footprint) {
        float layers = mix(32.0, 8.0, clamp(eyeTangent.z, 0.0, 1.0));
        vec2 stride = eyeTangent.xy / max(eyeTangent.z, 0.2) * parallaxHeightScale / layers;
        float layerDepth = 0.0;
        float mapDepth = surfaceDepth(at, footprint);
        vec2 current = at;
        for (int i = 0; i < 32 && layerDepth < mapDepth; ++i) {
            current -= stride;
            mapDepth = surfaceDepth(current, footprint);
            layerDepth += 1.0 / layers;
        }
        vec2 previous = current + stride;
        float after = mapDepth - layerDepth;
        float before = surfaceDepth(previous, footprint) - (layerDepth - 1.0 / layers);
        float blend = after / min(after - before, -1e-5);
        return mix(current, previous, clamp(blend, 0.0, 1.0));
    }

    Shading shadeInputs(bool steepParallax) {
        Shading s;
        Footprint footprint = Footprint(dFdx(uv), dFdy(uv));
        vec3 normal = normalize(objectNormal);
        s.toEye = normalize(eyeInObjectSpace() - objectPosition);
        vec2 at = uv;
        bool framed = hasTangentFrame();
        if (framed && (enableParallax || steepParallax)) {
            vec3 eyeTangent = normalize(transpose(tangentFrame(normal)) * s.toEye);
            at = steepParallax ? occlusionParallax(at, eyeTangent, footprint)
                               : offsetParallax(at, eyeTangent, footprint);
        }
        // Uniform control flow again: these two read at the shifted coordinates' own derivatives.
        vec4 surface = enableDiffuseTexture ? texture(tex, at) : vec4(1.0);
        vec3 bump = enableNormalmap ? texture(normalmap, at).xyz * 2.0 - 1.0 : vec3(0.0, 0.0, 1.0);
        s.albedo = surface.rgb;
        s.alpha = surface.a * material.diffuse.a;
        if (framed && enableNormalmap) {
            bump.xy *= material.bumpiness;
            normal = normalize(tangentFrame(normal) * bump);
        }
        s.normal = normal;
        return s;
    }

    float attenuation(PointLight light, float distance) {
        float falloff = light.attConst + light.attLin * distance + light.attQuad * distance * distance;
        return falloff > 1e-4 ? 1.0 / falloff : 1.0;
    }

    // One light's contribution; toLight normalised, radiance = colour × attenuation.
    vec3 blinnPhong(Shading s, vec3 toLight, vec3 radiance) {
        float lambert = max(dot(s.normal, toLight), 0.0);
        if (lambert <= 0.0) return vec3(0.0);
        vec3 halfway = normalize(toLight + s.toEye);
        float highlight = pow(max(dot(s.normal, halfway), 0.0), max(material.specularPower, 1.0));
        return radiance * (lambert * s.albedo * material.diffuse.rgb + highlight * material.specular.rgb);
    }

    // GGX distribution, Smith visibility and Schlick's Fresnel with the reflectance at normal incidence.
    vec3 cookTorrance(Shading s, vec3 toLight, vec3 radiance) {
        float nl = max(dot(s.normal, toLight), 0.0);
        if (nl <= 0.0) return vec3(0.0);
        float nv = max(dot(s.normal, s.toEye), 1e-3);
        vec3 halfway = normalize(toLight + s.toEye);
        float nh = max(dot(s.normal, halfway), 0.0);
        float a = max(material.roughness * material.roughness, 1e-3);
        float a2 = a * a;
        float d = a2 / (kPi * pow(nh * nh * (a2 - 1.0) + 1.0, 2.0));
        float k = a * 0.5;
        float g = (nl / (nl * (1.0 - k) + k)) * (nv / (nv * (1.0 - k) + k));
        float fresnel = material.reflectance + (1.0 - material.reflectance) * pow(1.0 - max(dot(halfway, s.toEye), 0.0), 5.0);
        float specular = d * g * fresnel / (4.0 * nl * nv);
        vec3 diffuse = (1.0 - fresnel) * s.albedo * material.diffuse.rgb;
        return radiance * nl * (diffuse + specular * material.specular.rgb);
    }

    vec3 lightAll(Shading s, bool physical) {
        vec3 colour = material.ambient.rgb * s.albedo;
        if (enableDirectionallight && dot(directionallight.dir, directionallight.dir) > 0.0) {
            vec3 toLight = normalize(mat3(worldInv) * directionallight.dir);
            vec3 radiance = directionallight.color.rgb;
            colour += physical ? cookTorrance(s, toLight, radiance) : blinnPhong(s, toLight, radiance);
        }
        int count = min(pointLightAmount, kMaxPointLights);
        for (int i = 0; i < count; ++i) {
            vec3 offset = pointLight[i].position - objectPosition;
            float distance = length(offset);
            vec3 toLight = offset / max(distance, 1e-5);
            vec3 radiance = pointLight[i].color.rgb * attenuation(pointLight[i], distance);
            colour += physical ? cookTorrance(s, toLight, radiance) : blinnPhong(s, toLight, radiance);
        }
        return colour;
    }

    vec4 encodeVelocity() {
        vec2 now = clipNow.xy / clipNow.w;
        vec2 before = clipBefore.xy / clipBefore.w;
        vec2 moved = (now - before) * vec2(0.5, -0.5) * velocityScale;  // texture units, v down
        vec2 stored = (128.0 + clamp(moved * kVelocityRange, -1.0, 1.0) * 127.0) / 255.0;
        return vec4(stored, 128.0 / 255.0, 1.0);
    }

    void writeTargets(Shading s, bool physical) {
        COLOR0 = vec4(lightAll(s, physical), s.alpha);
        COLOR1 = encodeVelocity();
        COLOR2 = vec4(vec3(clamp(linearDepth, 0.0, 1.0)), 1.0);
        COLOR3 = vec4(normalize(viewNormal + vec3(0.0, 0.0, -1e-6)) * 0.5 + 0.5, 1.0);
    }

    void blinnPhongPS() { writeTargets(shadeInputs(false), false); }
    void cookTorrancePS() { writeTargets(shadeInputs(false), true); }
    void blinnPhongParallaxPS() { writeTargets(shadeInputs(true), false); }
    void cookTorranceParallaxPS() { writeTargets(shadeInputs(true), true); }
}
