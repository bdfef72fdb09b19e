// CWinApp: the program's application object. The platform's start-up calls InitInstance
// once; when it returns false the program ends.
#pragma once

#include <string>

#include "platform/window_types.h"

class CDialog;

class CWinApp {
 public:
  CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;
  virtual ~CWinApp();

  virtual bool InitInstance();
  // Routes a command no window handled through the application's own message map.
  virtual bool OnCmdMsg(UINT id);
  void OnHelp();
  // The three-dimensional control look; the toolkit's styles already draw it.
  void Enable3dControlsStatic() {}

  CDialog* m_pMainWnd = nullptr;
  // Named after the executable without its extension; captions the message boxes.
  std::string m_pszAppName;
};

CWinApp* AfxGetApp();
// The platform's entry: names the application after argv[0], calls InitInstance and returns
// the exit status.
int AfxWinMain(int argc, char** argv);
