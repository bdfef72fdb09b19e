// Mottle's command line: --help, --version and at most one picture to open at the start. The
// words come as the system gives them (UTF-8 on Windows, the bytes of argv elsewhere) and pass
// through unchanged, so a file name in any encoding reaches the file reader as it was given.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct CCommandLineInfo {
  enum class Action { Run, Help, Version, BadUsage };
  Action action = Action::Run;
  // The picture to open at the start; empty for none.
  std::string fileName;
  // For BadUsage: what was wrong, as one line without the program's name.
  std::string problem;
};

// The exit status of a run given a command line it cannot take.
inline constexpr int BAD_USAGE_STATUS = 2;
// The exit status of a run that cannot open its window.
inline constexpr int NO_WINDOW_STATUS = 1;

// Reads the words after the program's name from left to right: --help or --version decides at
// once, any other word that starts with "-" is a mistake, a lone "-" and every word after "--"
// name a file, and a second file name is a mistake too.
CCommandLineInfo ParseCommandLine(std::span<const std::string> args);

// What to print and the status to end with, when the command line asks for no window.
struct CCommandLineAnswer {
  int status = 0;
  std::string out;
  std::string err;
};
std::optional<CCommandLineAnswer> AnswerCommandLine(const CCommandLineInfo& info,
                                                    std::string_view program);

// The program's name as its executable's path gives it: the file name without its folder (after
// the last "/", or "\\" as Windows also writes it) and without its extension; "Mottle" when
// nothing is left.
std::string ProgramName(std::string_view path);

// Writes to standard output, or to standard error when toError, through the C library.
void WriteStdio(bool toError, std::string_view text);

// The text with every line ended by CR LF, as text written on Windows ends its lines.
std::string WithCrLf(std::string_view text);

// What stands in the way of a window, as one line for the user, or nothing. xDisplayAnswers
// tries to reach the named X display, and is asked only when the window system is to be X;
// getenv reads the environment (the process's own when it is empty). exe is how the program
// was started, for the hint to xvfb-run.
std::optional<std::string> DisplayProblem(
    std::string_view program, std::string_view exe,
    const std::function<bool(const std::string& display)>& xDisplayAnswers,
    std::function<const char*(const char*)> getenv = {});
