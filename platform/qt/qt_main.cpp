// The program's start on Qt: a clear word when there is no display, the application object
// named after the executable, then its InitInstance.
#include <QApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

#include "platform/qt/qt_platform.h"
#include "platform/win_app.h"

namespace {

bool HasDisplay() {
  const auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0';
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

}  // namespace

int AfxWinMain(int argc, char** argv) {
  const QString exe = QString::fromLocal8Bit(argc > 0 ? argv[0] : "Mottle");
  if (!HasDisplay()) {
    std::fprintf(stderr,
                 "%s: no display to open a window on; run it in a desktop session, or under "
                 "Xvfb: xvfb-run -a %s\n",
                 qPrintable(QFileInfo(exe).fileName()), qPrintable(exe));
    return 1;
  }
  QApplication app(argc, argv);
  CQtPlatform platform;
  CWinApp* theApp = AfxGetApp();
  if (theApp == nullptr) return 1;
  theApp->m_pszAppName = QFileInfo(exe).completeBaseName().toStdString();
  if (theApp->InitInstance()) QApplication::exec();
  return 0;
}
