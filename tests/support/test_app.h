// The application object for tests that run without the program's own: message boxes take
// their caption from it. A test holds an AppObject for its duration.
#pragma once

#include <optional>
#include <string>

#include "platform/win_app.h"

class CTestApp : public CWinApp {
 public:
  CTestApp() { m_pszAppName = "Mottle"; }
};

struct AppObject {
  std::optional<CTestApp> own;
  AppObject() {
    if (AfxGetApp() == nullptr) own.emplace();
  }
  std::string Name() const { return AfxGetApp()->m_pszAppName; }
};
