// The COM and imaging headers for the Win32 layer, and CComApartment: COM initialised on the
// calling thread, as a single-threaded apartment, for the object's life. Where the thread has COM
// already (the program's user-interface thread has it from its start) the object only counts one
// more use of it; a thread whose COM is multithreaded keeps it, and the system's components work
// there as well.
#pragma once

#include "platform/win32/win32_api.h"

// The COM headers name the system's COLORREF and HICON, which win32_api.h renames: they are
// renamed here the same way while these headers are read.
#define COLORREF WIN_COLORREF
#define HICON WIN_HICON
#include <objbase.h>
#include <wincodec.h>
#undef COLORREF
#undef HICON

class CComApartment {
 public:
  CComApartment() : m_result(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~CComApartment() {
    if (SUCCEEDED(m_result)) ::CoUninitialize();
  }
  CComApartment(const CComApartment&) = delete;
  CComApartment& operator=(const CComApartment&) = delete;

 private:
  HRESULT m_result;
};
