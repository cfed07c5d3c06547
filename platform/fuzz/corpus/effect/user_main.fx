technique T{pass{VertexShader=v;PixelShader=p;}}
glsl{void v(){gl_Position=vec4(0);}void p(){COLOR0=vec4(1);}}
glsl{void main(){}}
