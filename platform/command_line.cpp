// Mottle's options and its check for a display, decided once for every layer.
#include "platform/command_line.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::string Usage(std::string_view program) {
  const std::string p(program);
  return "Usage: " + p + " [--help | --version] [PICTURE]\n" + p +
         " opens its window, a workbench for parity cellular automata.\n"
         "Given a BMP picture, it loads it into the middle of the field once the field is white,\n"
         "as Load image... does.\n"
         "\n"
         "  --help     show this text and exit\n"
         "  --version  show the name and version and exit\n";
}

// A variable set to the empty string counts the same as one that is not set at all.
bool IsSet(const char* value) {
  return value != nullptr && *value != '\0';
}

}  // namespace

CCommandLineInfo ParseCommandLine(std::span<const std::string> args) {
  CCommandLineInfo info;
  bool words = false;
  // A flag of its own, since fileName may be empty even after a word was taken: an empty argument
  // still counts as the one picture, and a word after it is refused.
  bool haveFile = false;
  for (const std::string& arg : args) {
    // Only the first "--" is swallowed. Once words is set, a second one skips every option test
    // and is taken as a file name.
    if (!words && arg == "--") {
      words = true;
      continue;
    }
    if (!words && arg == "--help") return CCommandLineInfo{CCommandLineInfo::Action::Help, {}, {}};
    if (!words && arg == "--version") {
      return CCommandLineInfo{CCommandLineInfo::Action::Version, {}, {}};
    }
    // A lone "-" would name standard input to many tools; here it is just a file name.
    if (!words && arg.size() > 1 && arg[0] == '-') {
      return CCommandLineInfo{CCommandLineInfo::Action::BadUsage, {}, "unknown option " + arg};
    }
    if (haveFile) {
      return CCommandLineInfo{CCommandLineInfo::Action::BadUsage,
                              {},
                              "one picture at a time; " + arg + " is a second one"};
    }
    info.fileName = arg;
    haveFile = true;
  }
  return info;
}

std::optional<CCommandLineAnswer> AnswerCommandLine(const CCommandLineInfo& info,
                                                    std::string_view program) {
  switch (info.action) {
    case CCommandLineInfo::Action::Run:
      return std::nullopt;
    case CCommandLineInfo::Action::Help:
      return CCommandLineAnswer{0, Usage(program), {}};
    case CCommandLineInfo::Action::Version:
      return CCommandLineAnswer{0, std::string(program) + " " MOTTLE_VERSION "\n", {}};
    // The other cases return from inside the switch; this one leaves it, so the function ends in a
    // return whatever the action holds. Help and version text go to out, a mistake goes to err.
    case CCommandLineInfo::Action::BadUsage:
      break;
  }
  return CCommandLineAnswer{
      BAD_USAGE_STATUS, {}, std::string(program) + ": " + info.problem + "\n" + Usage(program)};
}

std::string ProgramName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  // Searched only after the folder is cut off, so the dot in "/a.b/tool" is not taken for an
  // extension. From "/opt/tool.v2.exe" the last dot leaves "tool.v2".
  const std::size_t dot = path.find_last_of('.');
  // A dot in first place starts the name rather than an extension, so ".tool" stays whole.
  if (dot != std::string_view::npos && dot > 0) path = path.substr(0, dot);
  return path.empty() ? std::string("Mottle") : std::string(path);
}

void WriteStdio(bool toError, std::string_view text) {
  std::FILE* stream = toError ? stderr : stdout;
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

std::string WithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 40);
  for (const char c : text) {
    // Every LF gains a CR, even one that already has it, so the text must come with bare LF ends.
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Qt picks X when nothing names another window system: an empty or xcb platform, and no
// Wayland display (where Qt may prefer Wayland, and reaching it is Qt's to judge).
std::optional<std::string> DisplayProblem(
    std::string_view program, std::string_view exe,
    const std::function<bool(const std::string& display)>& xDisplayAnswers,
    std::function<const char*(const char*)> getenv) {
  // The parameter hides the C function of the same name, hence the std:: inside the lambda.
  if (!getenv) getenv = [](const char* name) { return std::getenv(name); };
  const char* platform = getenv("QT_QPA_PLATFORM");
  const char* display = getenv("DISPLAY");
  if (IsSet(getenv("WAYLAND_DISPLAY"))) return std::nullopt;
  // Only the first three characters are compared, so a longer value that begins with "xcb" still
  // leads to the X check.
  if (IsSet(platform) && std::string_view(platform).substr(0, 3) != "xcb") return std::nullopt;
  const std::string hint =
      "; run it in a desktop session, or under Xvfb: xvfb-run -a " + std::string(exe) + "\n";
  // Tested before xDisplayAnswers is called, because a std::string must not be built from a null
  // pointer.
  if (!IsSet(display)) return std::string(program) + ": no display to open a window on" + hint;
  if (xDisplayAnswers(display)) return std::nullopt;
  return std::string(program) + ": cannot open the display \"" + display + "\"" + hint;
}
