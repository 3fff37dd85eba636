// The sixteen colours of the classic icon palette (0x00RRGGBB).
#pragma once

#include <array>

#include "platform/base/WinTypes.h"

namespace res {

// The top byte is 0 here; PixelCanvas and PixelArt set it to 0xFF when they store a colour.
constexpr DWORD kBlack = 0x000000;
constexpr DWORD kMaroon = 0x800000;
constexpr DWORD kGreen = 0x008000;
constexpr DWORD kOlive = 0x808000;
constexpr DWORD kNavy = 0x000080;
constexpr DWORD kPurple = 0x800080;
constexpr DWORD kTeal = 0x008080;
constexpr DWORD kSilver = 0xC0C0C0;
constexpr DWORD kGrey = 0x808080;
constexpr DWORD kRed = 0xFF0000;
constexpr DWORD kLime = 0x00FF00;
constexpr DWORD kYellow = 0xFFFF00;
constexpr DWORD kBlue = 0x0000FF;
constexpr DWORD kFuchsia = 0xFF00FF;
constexpr DWORD kAqua = 0x00FFFF;
constexpr DWORD kWhite = 0xFFFFFF;

// The order pairs each of the first eight colours with a brighter one eight places on: kMaroon at
// 1 with kRed at 9, kSilver at 7 with kWhite at 15.
constexpr std::array<DWORD, 16> kClassicPalette = {kBlack, kMaroon, kGreen, kOlive,  kNavy, kPurple,  kTeal, kSilver,
                                                   kGrey,  kRed,    kLime,  kYellow, kBlue, kFuchsia, kAqua, kWhite};

}  // namespace res
