// The platform services on Win32: modal runs, worker threads and BMP reading.
#include "platform/win32/win32_platform.h"

#include "picture/picture_decode.h"
#include "platform/win32/win32_api.h"

namespace {

// A worker asked for above normal runs one level below the highest.
void RaiseThisThread(int) {
  ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_HIGHEST - 1);
}

}  // namespace

CWin32Platform::CWin32Platform() : CWindowPlatform(RaiseThisThread) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);
}

void CWin32Platform::ServeEvents() {
  ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

CImageLoadResult CWin32Platform::LoadPictureFile(const std::string& path,
                                                 const CPictureRequest& request) {
  return ReadPictureFile(path, request, SystemFileSystem(), m_codec);
}
