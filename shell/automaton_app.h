// CAutomatonApp: creates the main window, runs it modally and lets the program end.
#pragma once

#include "platform/win_app.h"

class CAutomatonApp : public CWinApp {
 public:
  ~CAutomatonApp() override = default;
  bool InitInstance() override;
  bool OnCmdMsg(UINT id) override;
};
