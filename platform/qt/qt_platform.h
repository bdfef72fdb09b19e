// CQtPlatform: the platform services on Qt 6, on the shared modal runs and workers of
// CWindowPlatform: it serves Qt's events while a run waits for its workers, raises a worker's
// priority as Linux allows and reads BMP files through the picture library on the system's
// file system.
#pragma once

#include <QCoreApplication>

#include "platform/qt/qt_dialog_window.h"
#include "platform/qt/qt_picture_codec.h"
#include "platform/window_platform.h"

class CQtPlatform : public CWindowPlatform<CQtDialogWindow> {
 public:
  CQtPlatform();
  CImageLoadResult LoadPictureFile(const std::string& path,
                                   const CPictureRequest& request) override;
  IPictureCodec& PictureCodec() override { return m_codec; }

 protected:
  void ServeEvents() override { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); }

 private:
  CQtPictureCodec m_codec;
};
