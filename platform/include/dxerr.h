// DirectX error texts: a result code's name and a short sentence describing it.
#pragma once

#include <windows.h>

const char* DXGetErrorString(HRESULT hr);
const char* DXGetErrorDescription(HRESULT hr);
