technique T{pass{VertexShader=v;PixelShader=p;}}
glsl{void v(){}) void p(){}}
