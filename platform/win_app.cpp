// The application object's registration and its default command routing.
#include "platform/win_app.h"

#include "platform/platform.h"

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp() {
  g_app = this;
}

CWinApp::~CWinApp() {
  if (g_app == this) g_app = nullptr;
}

bool CWinApp::InitInstance() {
  return false;
}

bool CWinApp::OnCmdMsg(UINT) {
  return false;
}

void CWinApp::OnHelp() {
  if (IPlatform* platform = GetPlatform()) platform->ShowHelp(m_pszAppName);
}

CWinApp* AfxGetApp() {
  return g_app;
}
