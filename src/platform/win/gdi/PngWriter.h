// PNG files for screenshots and for tests that compare them.
#pragma once

#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

namespace win::gdi {

// Writes 0x00RRGGBB pixels (stride in pixels) as an 8-bit RGB PNG.
bool WritePng(const std::string& path, const DWORD* pixels, int width, int height, int stride);
// Reads any PNG into 0x00RRGGBB pixels, top row first (alpha dropped).
bool ReadPng(const std::string& path, std::vector<DWORD>& pixels, int& width, int& height);

}  // namespace win::gdi
