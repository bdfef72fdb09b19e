// The Win32 API for the Win32 layer, beside the platform's own types. windows.h and our headers
// both define COLORREF, HICON, RGB and a few constants, and windows.h maps names such as
// MessageBox to their wide versions by macro. Here the system's COLORREF and HICON are renamed
// WIN_COLORREF and WIN_HICON, and the clashing macros are undefined, so that the layer calls
// the wide functions by their own names (MessageBoxW) and our names keep their meaning.
#pragma once

#define COLORREF WIN_COLORREF
#define HICON WIN_HICON
// windows.h first: the other system headers need its types.
#include <windows.h>
// Then the common controls and dialogs.
#include <cderr.h>
#include <commctrl.h>
#include <commdlg.h>
#include <process.h>
#include <shellapi.h>
#undef COLORREF
#undef HICON

#undef RGB
#undef GetRValue
#undef GetGValue
#undef GetBValue
#undef IDOK
#undef IDCANCEL
#undef ID_HELP
#undef SC_CLOSE
#undef SC_KEYMENU
#undef MB_OK
#undef MB_ICONWARNING
#undef MB_ICONINFORMATION
#undef THREAD_PRIORITY_NORMAL
#undef THREAD_PRIORITY_ABOVE_NORMAL
#undef MK_LBUTTON
#undef MK_RBUTTON
#undef BST_UNCHECKED
#undef BST_CHECKED
#undef MF_STRING
#undef MF_SEPARATOR
#undef SM_CXICON
#undef SM_CYICON
#undef PBS_SMOOTH
#undef MessageBox
#undef ChooseColor
#undef GetOpenFileName
#undef GetSaveFileName
#undef DrawIcon
#undef SetWindowText
#undef GetWindowText
#undef AppendMenu

#include "platform/win32/win32_text.h"
#include "platform/window_types.h"

#include <string>
#include <string_view>

namespace win32 {

// The program's name: the executable's file name without its folder and its extension.
std::string ApplicationName();

}  // namespace win32
