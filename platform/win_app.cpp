// The application object's registration and its default command routing.
#include "platform/win_app.h"

#include "platform/command_line.h"
#include "platform/platform.h"

namespace {
// The application object constructed last, not owned here; null before the first one and after
// that one is destroyed.
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp() {
  g_app = this;
}

// Only the registered object clears the pointer, so destroying an earlier one leaves a later
// registration in place.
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

std::string AfxAppName() {
  return g_app != nullptr ? g_app->m_pszAppName : std::string();
}

std::optional<int> StartApplication(
    std::string appName, std::span<const std::string> args,
    const std::function<void(bool toError, std::string_view text)>& write,
    const std::function<std::optional<std::string>(const CCommandLineInfo&)>& windowProblem,
    ToolkitOptions toolkit) {
  const CCommandLineInfo info = ParseCommandLine(args, toolkit);
  // Answered before the window check, so a request such as --help gets its reply even where no
  // window can open.
  if (const std::optional<CCommandLineAnswer> answer = AnswerCommandLine(info, appName, toolkit)) {
    if (!answer->out.empty()) write(false, answer->out);
    if (!answer->err.empty()) write(true, answer->err);
    return answer->status;
  }
  if (windowProblem) {
    if (const std::optional<std::string> problem = windowProblem(info)) {
      write(true, *problem);
      return NO_WINDOW_STATUS;
    }
  }
  // The application object must already be constructed here, since its constructor registers it;
  // without one there is nowhere to keep the name, picture and options.
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return NO_WINDOW_STATUS;
  app->m_pszAppName = std::move(appName);
  app->m_fileToOpen = info.fileName;
  app->m_toolkitArgs = info.toolkitArgs;
  return std::nullopt;
}
