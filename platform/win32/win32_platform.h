// CWin32Platform: the platform services on the Win32 API, on the shared modal runs and workers
// of CWindowPlatform: it serves the system's messages while a run waits, raises a worker's
// priority and reads BMP files through the picture library on the Win32 file system.
#pragma once

#include "platform/win32/win32_dialog_window.h"
#include "platform/win32/win32_picture_codec.h"
#include "platform/window_platform.h"

class CWin32Platform : public CWindowPlatform<CWin32DialogWindow> {
 public:
  CWin32Platform();

  CImageLoadResult LoadPictureFile(const std::string& path,
                                   const CPictureRequest& request) override;
  IPictureCodec& PictureCodec() override { return m_codec; }

 protected:
  void ServeEvents() override;

 private:
  CWin32PictureCodec m_codec;
};
