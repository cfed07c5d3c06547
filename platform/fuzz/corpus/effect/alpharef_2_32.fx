technique T{pass{VertexShader=v;PixelShader=p;AlphaRef=4294967296;DestBlend=99999999999999999999999;}}
glsl{void v(){}void p(){}}
