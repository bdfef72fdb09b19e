// The services that are not tied to one window: running a dialog modally, worker threads,
// reading picture files and the system's picture codecs. One implementation is installed for the
// life of the program.
#pragma once

#include <cstdint>
#include <string>

#include "picture/picture.h"
#include "picture/picture_codec.h"
#include "picture/picture_decode.h"
#include "platform/window_types.h"

class CDialog;

using AFX_THREADPROC = UINT (*)(void* param);

class IPlatform {
 public:
  virtual ~IPlatform() = default;
  // Builds the dialog from its template, attaches a backend, runs OnInitDialog, shows it and
  // returns its result once it has ended and every worker it started has finished.
  virtual INT_PTR RunModal(CDialog& dialog) = 0;
  // Starts proc(param) on a new thread at once; false when no thread could be started.
  virtual bool BeginThread(AFX_THREADPROC proc, void* param, int priority) = 0;
  // Reads the picture file at path for request: a BMP, PNG, JPEG or GIF picture, as it goes
  // onto the live area (see DecodePicture).
  virtual CImageLoadResult LoadPictureFile(const std::string& path,
                                           const CPictureRequest& request) = 0;
  // The system's own decoders and encoder for the picture formats other than BMP.
  virtual IPictureCodec& PictureCodec() = 0;
  // Shows the program's help, or tells the user there is none.
  virtual void ShowHelp(const std::string& appName) = 0;
};

void SetPlatform(IPlatform* platform);
IPlatform* GetPlatform();

// Starts a worker thread; returns false when it could not be started.
bool AfxBeginThread(AFX_THREADPROC proc, void* param, int priority);
