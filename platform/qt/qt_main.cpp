// The program's start on Qt: the shared answers to the command line and the check for a
// display, then the application object with its desktop id and its InitInstance.
#include <xcb/xcb.h>

#include <QApplication>

#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/qt/qt_platform.h"
#include "platform/win_app.h"

namespace {

// Qt's X platform aborts the process when its display cannot be reached; this asks first.
bool XDisplayAnswers(const std::string& display) {
  xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
  const bool answers = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return answers;
}

}  // namespace

int AfxWinMain(int argc, char** argv) {
  char* exe = argc > 0 ? argv[0] : const_cast<char*>("Mottle");
  const std::string name = ProgramName(exe);
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const auto problem = [&] { return DisplayProblem(name, exe, XDisplayAnswers); };
  if (const auto status = StartApplication(name, args, WriteStdio, problem)) return *status;
  // The arguments are the program's own, so Qt is shown none of them. The window's X class
  // (the application name) and its Wayland app id (the desktop id) tie it to the desktop entry.
  int qtArgc = 1;
  QApplication app(qtArgc, &exe);
  QCoreApplication::setApplicationName(QStringLiteral("Mottle"));
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.mottle.Mottle"));
  CQtPlatform platform;
  if (AfxGetApp()->InitInstance()) QApplication::exec();
  return 0;
}
