// The COM runtime: per-thread initialisation and object creation by class id
// through a registry of class factories.
#pragma once

#include <functional>
#include <string>

#include "platform/com/Unknown.h"

using OLECHAR = char16_t;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;

constexpr DWORD COINIT_MULTITHREADED = 0x0;
constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;
constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;

// S_OK for the first call on a thread, S_FALSE for each further one (each
// needs its CoUninitialize); RPC_E_CHANGED_MODE when the model differs from
// the thread's first call.
HRESULT CoInitializeEx(void* reserved, DWORD coInit);
void CoUninitialize();

// CO_E_NOTINITIALIZED on a thread without CoInitializeEx, CLASS_E_NOAGGREGATION
// for an outer object, REGDB_E_CLASSNOTREG for an unknown class.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** out);

namespace com {

// Creates a new object and queries it for `iid` into `out`.
using ClassFactory = std::function<HRESULT(REFIID iid, void** out)>;

// `name` is what fault injection calls the class ("CoCreateInstance:<name>").
// A second registration of the same class replaces the first.
void RegisterClassFactory(REFCLSID clsid, std::string name, ClassFactory factory);
bool IsClassRegistered(REFCLSID clsid);

}  // namespace com
