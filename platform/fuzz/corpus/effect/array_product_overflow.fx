struct A{float4x4 m[4096];};struct B{A a[4096];};struct C{B b[4096];};struct D{C c[4096];};
D d;
technique T{pass{VertexShader=v;PixelShader=p;}}
glsl{void v(){gl_Position=vec4(0);}void p(){COLOR0=vec4(1);}}
