// CWin32Platform: the platform services on the Win32 API, on the shared modal runs and workers
// of CWindowPlatform: it serves the system's messages while a run waits, raises a worker's
// priority and reads BMP files into memory for our own decoder.
#pragma once

#include "platform/picture_file.h"
#include "platform/win32/win32_dialog_window.h"
#include "platform/window_platform.h"

// The fault for a system error code (GetLastError) that opening or examining a file gave;
// CannotOpen for one that has no words of our own, which then go with the system's text.
PictureFileFault Win32PictureFileFault(unsigned long error);
// The refusal for a system error code: PictureFileFailure of its fault, with the system's text.
CImageLoadResult Win32PictureFileFailure(unsigned long error);

class CWin32Platform : public CWindowPlatform<CWin32DialogWindow> {
 public:
  CWin32Platform();

  CImageLoadResult LoadBitmapFile(const std::string& path, std::int64_t maxPixels) override;

 protected:
  void ServeEvents() override;
};
