// Mottle's command line: --help, --version, at most one picture to open at the start, and on
// the Qt layer Qt's own options. The words come as the system gives them (UTF-8 on Windows, the
// bytes of argv elsewhere) and pass through unchanged, so a file name in any encoding reaches
// the file reader as it was given.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The options a layer takes beyond Mottle's own: the Qt layer takes those Qt documents for
// every application (-platform, -display, -style, ...) and hands them to QApplication; the
// Win32 layer takes none.
enum class ToolkitOptions { None, Qt };

struct CCommandLineInfo {
  enum class Action { Run, Help, Version, BadUsage };
  Action action = Action::Run;
  // The picture to open at the start, when one is named. An empty name is a name too: the load
  // refuses it as it refuses a file that is not there.
  std::optional<std::string> fileName;
  // For BadUsage: what was wrong, as one line without the program's name.
  std::string problem;
  // Qt's options with their values, word for word and in their order, for QApplication.
  std::vector<std::string> toolkitArgs = {};
};

// The exit status of a run given a command line it cannot take.
inline constexpr int BAD_USAGE_STATUS = 2;
// The exit status of a run that cannot open its window.
inline constexpr int NO_WINDOW_STATUS = 1;

// Reads the words after the program's name from left to right: --help or --version decides at
// once, a toolkit option takes its value (the next word, or after "=" where Qt allows it), any
// other word that starts with "-" is a mistake, a lone "-" and every word after "--" name a
// file, and a second file name is a mistake too. Words in a problem are shown as file names are.
CCommandLineInfo ParseCommandLine(std::span<const std::string> args,
                                  ToolkitOptions toolkit = ToolkitOptions::None);

// What to print and the status to end with, when the command line asks for no window.
struct CCommandLineAnswer {
  int status = 0;
  std::string out;
  std::string err;
};
// The help names the toolkit's options when the layer takes them.
std::optional<CCommandLineAnswer> AnswerCommandLine(const CCommandLineInfo& info,
                                                    std::string_view program,
                                                    ToolkitOptions toolkit = ToolkitOptions::None);

// The program's name as its executable's path gives it: the file name without its folder (after
// the last "/", or "\\" as Windows also writes it) and without its extension; "Mottle" when
// nothing is left.
std::string ProgramName(std::string_view path);

// Writes to standard output, or to standard error when toError, through the C library.
void WriteStdio(bool toError, std::string_view text);

// The text with every line ended by CR LF, as text written on Windows ends its lines.
std::string WithCrLf(std::string_view text);

// Reads the environment: the process's own when it is empty.
using EnvironmentReader = std::function<const char*(const char*)>;

// What stands in the way of a window, as one line for the user, or nothing. The window system
// and the display are Qt's choice: -platform and -display among qtArgs, or else QT_QPA_PLATFORM
// (a platform with its options after ":", or a list to try in turn, split by ";"), DISPLAY and
// WAYLAND_DISPLAY. xDisplayAnswers tries to reach the named X display, and is asked only when
// Qt is to try X first. exe is how the program was started, for the hint to xvfb-run.
std::optional<std::string> DisplayProblem(
    std::string_view program, std::string_view exe, std::span<const std::string> qtArgs,
    const std::function<bool(const std::string& display)>& xDisplayAnswers,
    EnvironmentReader getenv = {});

// Why Qt could not start its window system after the check let it try (a platform list whose
// first entry is not X, or a display that stopped answering), without the program's name: the
// X display it names, or the platform when the list holds no X.
std::string WindowSystemFailure(std::string_view exe, std::span<const std::string> qtArgs,
                                EnvironmentReader getenv = {});
