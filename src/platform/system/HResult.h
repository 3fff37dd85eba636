// Result codes of the COM-shaped calls: negative values are failures, the
// rest succeed. Shared by the shell functions here and the COM layer.
#pragma once

#include "platform/base/WinTypes.h"

constexpr HRESULT MakeHResult(std::uint32_t bits) { return static_cast<HRESULT>(bits); }

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = MakeHResult(0x80004001u);
constexpr HRESULT E_NOINTERFACE = MakeHResult(0x80004002u);
constexpr HRESULT E_POINTER = MakeHResult(0x80004003u);
constexpr HRESULT E_FAIL = MakeHResult(0x80004005u);
constexpr HRESULT E_UNEXPECTED = MakeHResult(0x8000FFFFu);
constexpr HRESULT E_ACCESSDENIED = MakeHResult(0x80070005u);
constexpr HRESULT E_OUTOFMEMORY = MakeHResult(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = MakeHResult(0x80070057u);

constexpr bool HResultSucceeded(HRESULT hr) { return hr >= 0; }
constexpr bool HResultFailed(HRESULT hr) { return hr < 0; }

// A Win32 error code as a failure in the Win32 facility (7); zero and values
// that already look like an HRESULT pass through unchanged, as Windows does.
constexpr HRESULT HResultFromWin32(std::uint32_t error) {
    if (static_cast<HRESULT>(error) <= 0) return static_cast<HRESULT>(error);
    return MakeHResult((error & 0x0000FFFFu) | (7u << 16) | 0x80000000u);
}

#define SUCCEEDED(hr) (::HResultSucceeded(static_cast<HRESULT>(hr)))
#define FAILED(hr) (::HResultFailed(static_cast<HRESULT>(hr)))
#define HRESULT_FROM_WIN32(error) (::HResultFromWin32(static_cast<std::uint32_t>(error)))
