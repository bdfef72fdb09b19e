// The program's start on Qt: the shared answers to the command line and the check for a
// display, then the application object, given Qt's own options, with its desktop id and its
// InitInstance. Qt's failure to start its window system ends the run with one line, never an
// abort.
#include <xcb/xcb.h>

#include <QApplication>
#include <QByteArray>

#include <mutex>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/fatal_failure.h"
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

// Qt's messages while the application object starts its window system. They are held back: when
// the start fails, Qt's platform plugins' warnings and its fatal message give way to Mottle's one
// line and status 1 (the check above cannot see everything, such as a platform list whose first
// entry fails, or a display that stops answering after it was asked); when it succeeds, they
// are shown as Qt would have shown them.
class CQtStartMessages {
 public:
  explicit CQtStartMessages(std::string failure) {
    const std::lock_guard lock(s_mutex);
    s_failure = std::move(failure);
    s_previous = qInstallMessageHandler(&CQtStartMessages::Handle);
  }
  CQtStartMessages(const CQtStartMessages&) = delete;
  CQtStartMessages& operator=(const CQtStartMessages&) = delete;
  ~CQtStartMessages() {
    qInstallMessageHandler(s_previous);
    Replay();
  }

 private:
  struct CHeld {
    QtMsgType type;
    QByteArray category, file, function;
    int line;
    QString text;
  };

  // Qt's fatal start-up messages name its platform plugin, or the X display it could not reach.
  static bool IsWindowSystemFailure(const QString& text) {
    return text.contains(QLatin1String("platform plugin")) ||
           text.contains(QLatin1String("connect to display"));
  }

  static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    {
      const std::lock_guard lock(s_mutex);
      if (type != QtFatalMsg) {
        s_held.push_back(
            {type, context.category, context.file, context.function, context.line, text});
        return;
      }
    }
    if (IsWindowSystemFailure(text)) ExitWithFailure(s_failure);
    Replay();
    s_previous(type, context, text);
  }

  static void Replay() {
    std::vector<CHeld> held;
    {
      const std::lock_guard lock(s_mutex);
      held.swap(s_held);
    }
    for (const CHeld& m : held) {
      const QMessageLogContext context(m.file.constData(), m.line, m.function.constData(),
                                       m.category.constData());
      s_previous(m.type, context, m.text);
    }
  }

  static inline std::mutex s_mutex;
  static inline std::string s_failure;
  static inline QtMessageHandler s_previous = nullptr;
  static inline std::vector<CHeld> s_held;
};

}  // namespace

int AfxWinMain(int argc, char** argv) {
  char* exe = argc > 0 ? argv[0] : const_cast<char*>("Mottle");
  const std::string name = ProgramName(exe);
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const auto problem = [&](const CCommandLineInfo& info) {
    return DisplayProblem(name, exe, info.toolkitArgs, XDisplayAnswers);
  };
  if (const auto status = StartApplication(name, args, WriteStdio, problem, ToolkitOptions::Qt)) {
    return *status;
  }
  // Qt is shown its own options alone: the picture and Mottle's options are no business of its.
  // The words live in the application object, as long as Qt's application does.
  std::vector<std::string>& qtArgs = AfxGetApp()->m_toolkitArgs;
  std::vector<char*> qtArgv{exe};
  for (std::string& arg : qtArgs) qtArgv.push_back(arg.data());
  qtArgv.push_back(nullptr);
  int qtArgc = static_cast<int>(qtArgv.size()) - 1;
  std::optional<CQtStartMessages> startMessages(std::in_place, WindowSystemFailure(exe, qtArgs));
  QApplication app(qtArgc, qtArgv.data());
  startMessages.reset();
  // The window's X class (the application name) and its Wayland app id (the desktop id) tie it
  // to the desktop entry.
  QCoreApplication::setApplicationName(QStringLiteral("Mottle"));
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.mottle.Mottle"));
  CQtPlatform platform;
  if (AfxGetApp()->InitInstance()) QApplication::exec();
  return 0;
}
