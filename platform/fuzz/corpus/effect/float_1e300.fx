float f = 1e300;
float g = -1e400;
technique T{pass{VertexShader=v;PixelShader=p;}}
glsl{void v(){gl_Position=vec4(0);}void p(){COLOR0=vec4(1);}}
