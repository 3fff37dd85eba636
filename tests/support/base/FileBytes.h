// A whole file as bytes, read or written in one call.
#pragma once

#include <string>

// Empty when the file cannot be read.
std::string ReadBytes(const std::string& path);
// Makes the folders on the way.
void WriteBytes(const std::string& path, const std::string& bytes);
