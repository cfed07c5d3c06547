// File names as the D3DX functions receive them: '\\' separates folders like '/',
// wide names are Unicode.
#pragma once

#include <windows.h>

#include <string>

namespace d3dx {

std::string localPath(const char* name);
std::string localPath(const wchar_t* name);

// False when the file cannot be read.
bool readFile(const std::string& path, std::string* bytes);

}  // namespace d3dx
