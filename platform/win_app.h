// CWinApp: the program's application object. The platform's start-up calls InitInstance
// once; when it returns false the program ends.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command_line.h"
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
  // The picture named on the command line, opened once the main window has started.
  std::optional<std::string> m_fileToOpen;
  // The toolkit's options from the command line with their values, for the layer to hand on.
  std::vector<std::string> m_toolkitArgs;
};

CWinApp* AfxGetApp();
// The application's name, the caption of its message boxes; empty without an application.
std::string AfxAppName();
// The start every layer shares, before its window system is set up: answers --help, --version
// and a command line the program cannot take through write (text for standard output, or for
// standard error when toError), and tells what keeps a window from opening, when the layer can
// say (windowProblem, given the command line read). Returns the status to end with then;
// otherwise it names the application, keeps the picture to open and the toolkit's options, and
// returns nothing, and the layer goes on to InitInstance.
std::optional<int> StartApplication(
    std::string appName, std::span<const std::string> args,
    const std::function<void(bool toError, std::string_view text)>& write,
    const std::function<std::optional<std::string>(const CCommandLineInfo&)>& windowProblem = {},
    ToolkitOptions toolkit = ToolkitOptions::None);
// The platform's entry: names the application after argv[0], calls InitInstance and returns
// the exit status.
int AfxWinMain(int argc, char** argv);
