float a = 1.0;
technique T { pass { VertexShader = vs; PixelShader = ps; } }
glsl {
void vs() { gl_Position = vec4(a); }
float f0(float v) { return v + a; }
float f1(float v) { return f0(v) * a + f0(v); }
float f2(float v) { return f1(v) * a + f1(v); }
float f3(float v) { return f2(v) * a + f2(v); }
float f4(float v) { return f3(v) * a + f3(v); }
float f5(float v) { return f4(v) * a + f4(v); }
float f6(float v) { return f5(v) * a + f5(v); }
float f7(float v) { return f6(v) * a + f6(v); }
float f8(float v) { return f7(v) * a + f7(v); }
float f9(float v) { return f8(v) * a + f8(v); }
float f10(float v) { return f9(v) * a + f9(v); }
float f11(float v) { return f10(v) * a + f10(v); }
float f12(float v) { return f11(v) * a + f11(v); }
float f13(float v) { return f12(v) * a + f12(v); }
float f14(float v) { return f13(v) * a + f13(v); }
float f15(float v) { return f14(v) * a + f14(v); }
float f16(float v) { return f15(v) * a + f15(v); }
float f17(float v) { return f16(v) * a + f16(v); }
float f18(float v) { return f17(v) * a + f17(v); }
float f19(float v) { return f18(v) * a + f18(v); }
float f20(float v) { return f19(v) * a + f19(v); }
float f21(float v) { return f20(v) * a + f20(v); }
float f22(float v) { return f21(v) * a + f21(v); }
float f23(float v) { return f22(v) * a + f22(v); }
float f24(float v) { return f23(v) * a + f23(v); }
float f25(float v) { return f24(v) * a + f24(v); }
float f26(float v) { return f25(v) * a + f25(v); }
float f27(float v) { return f26(v) * a + f26(v); }
float f28(float v) { return f27(v) * a + f27(v); }
float f29(float v) { return f28(v) * a + f28(v); }
float f30(float v) { return f29(v) * a + f29(v); }
float f31(float v) { return f30(v) * a + f30(v); }
float f32(float v) { return f31(v) * a + f31(v); }
float f33(float v) { return f32(v) * a + f32(v); }
float f34(float v) { return f33(v) * a + f33(v); }
float f35(float v) { return f34(v) * a + f34(v); }
float f36(float v) { return f35(v) * a + f35(v); }
float f37(float v) { return f36(v) * a + f36(v); }
float f38(float v) { return f37(v) * a + f37(v); }
float f39(float v) { return f38(v) * a + f38(v); }
float f40(float v) { return f39(v) * a + f39(v); }
void ps() { COLOR0 = vec4(f40(a)); }
}
