// Mottle's options and its check for a display, decided once for every layer.
#include "platform/command_line.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "picture/file_name_text.h"

namespace {

// How a toolkit option takes its value: none, the next word, the next word or after "=" in the
// same word, or only after "=".
enum class OptionValue { None, Next, NextOrJoined, Joined };

struct CToolkitOption {
  std::string_view name;
  OptionValue value;
};

// The options Qt 6 documents for every QGuiApplication and QApplication, and those of its X
// platform. Qt reads them from argv itself; Mottle only has to know them, and how many words
// each one takes, to tell them from its own words.
constexpr CToolkitOption QT_OPTIONS[] = {
    {"-platform", OptionValue::Next},        {"-platformpluginpath", OptionValue::Next},
    {"-platformtheme", OptionValue::Next},   {"-plugin", OptionValue::Next},
    {"-qmljsdebugger", OptionValue::Joined}, {"-qwindowgeometry", OptionValue::Next},
    {"-qwindowicon", OptionValue::Next},     {"-qwindowtitle", OptionValue::Next},
    {"-reverse", OptionValue::None},         {"-session", OptionValue::Next},
    {"-display", OptionValue::Next},         {"-geometry", OptionValue::Next},
    {"-style", OptionValue::NextOrJoined},   {"-stylesheet", OptionValue::NextOrJoined},
    {"-widgetcount", OptionValue::None},
};

std::string Usage(std::string_view program, ToolkitOptions toolkit) {
  const std::string p(program);
  std::string usage =
      "Usage: " + p + " [--help | --version] [PICTURE]\n" + p +
      " opens its window, a workbench for parity cellular automata.\n"
      "Given a BMP picture, it loads it into the middle of the field once the field is white,\n"
      "as Load image... does.\n"
      "\n"
      "  --help     show this text and exit\n"
      "  --version  show the name and version and exit\n";
  if (toolkit == ToolkitOptions::Qt) {
    usage +=
        "\n"
        "Qt's own options before \"--\" are taken too and handed to Qt: -platform NAME,\n"
        "-display DISPLAY, -style STYLE, -stylesheet FILE, -geometry GEOMETRY, -reverse, ...\n";
  }
  return usage;
}

// A variable set to the empty string counts the same as one that is not set at all.
bool IsSet(const char* value) {
  return value != nullptr && *value != '\0';
}

// The option that word is or starts, with what it needs: the word itself for a whole option,
// or nothing when the word is no option of the toolkit.
const CToolkitOption* FindToolkitOption(std::string_view word, ToolkitOptions toolkit,
                                        bool& joined) {
  if (toolkit != ToolkitOptions::Qt) return nullptr;
  for (const CToolkitOption& option : QT_OPTIONS) {
    if (word == option.name && option.value != OptionValue::Joined) {
      joined = false;
      return &option;
    }
    const bool takesJoined =
        option.value == OptionValue::NextOrJoined || option.value == OptionValue::Joined;
    if (takesJoined && word.size() > option.name.size() && word.starts_with(option.name) &&
        word[option.name.size()] == '=') {
      joined = true;
      return &option;
    }
  }
  return nullptr;
}

CCommandLineInfo Mistake(std::string problem) {
  CCommandLineInfo info;
  info.action = CCommandLineInfo::Action::BadUsage;
  info.problem = std::move(problem);
  return info;
}

}  // namespace

CCommandLineInfo ParseCommandLine(std::span<const std::string> args, ToolkitOptions toolkit) {
  CCommandLineInfo info;
  bool words = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!words && arg == "--") {
      words = true;
      continue;
    }
    if (!words && arg == "--help") return CCommandLineInfo{CCommandLineInfo::Action::Help, {}, {}};
    if (!words && arg == "--version") {
      return CCommandLineInfo{CCommandLineInfo::Action::Version, {}, {}};
    }
    bool joined = false;
    if (const CToolkitOption* option = words ? nullptr : FindToolkitOption(arg, toolkit, joined)) {
      info.toolkitArgs.push_back(arg);
      if (joined || option->value == OptionValue::None) continue;
      if (i + 1 == args.size()) return Mistake("the option " + arg + " needs a value");
      info.toolkitArgs.push_back(args[++i]);
      continue;
    }
    // A lone "-" would name standard input to many tools; here it is just a file name.
    if (!words && arg.size() > 1 && arg[0] == '-') {
      return Mistake("unknown option " + FileNameText(arg));
    }
    if (info.fileName) {
      return Mistake("one picture at a time; \"" + FileNameText(arg) + "\" is a second one");
    }
    info.fileName = arg;
  }
  return info;
}

std::optional<CCommandLineAnswer> AnswerCommandLine(const CCommandLineInfo& info,
                                                    std::string_view program,
                                                    ToolkitOptions toolkit) {
  switch (info.action) {
    case CCommandLineInfo::Action::Run:
      return std::nullopt;
    case CCommandLineInfo::Action::Help:
      return CCommandLineAnswer{0, Usage(program, toolkit), {}};
    case CCommandLineInfo::Action::Version:
      return CCommandLineAnswer{0, std::string(program) + " " MOTTLE_VERSION "\n", {}};
    case CCommandLineInfo::Action::BadUsage:
      break;
  }
  return CCommandLineAnswer{
      BAD_USAGE_STATUS,
      {},
      std::string(program) + ": " + info.problem + "\n" + Usage(program, toolkit)};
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

namespace {

// The window system Qt is to use, as the command line and the environment name it.
struct CWindowSystem {
  // The platforms to try in turn, each without its options; empty when none is named.
  std::vector<std::string> platforms;
  // Whether Qt tries X first, and whether it tries X at all.
  bool xFirst = false;
  bool xTried = false;
  // The X display: -display's value, or else DISPLAY; empty for none.
  std::string display;
};

// The value of the last of qtArgs' options of that name, as Qt takes the last one. The words
// are walked as the parse grouped them, so a value is never taken for an option.
const std::string* LastValue(std::span<const std::string> qtArgs, std::string_view name) {
  const std::string* value = nullptr;
  for (std::size_t i = 0; i < qtArgs.size(); ++i) {
    bool joined = false;
    const CToolkitOption* option = FindToolkitOption(qtArgs[i], ToolkitOptions::Qt, joined);
    if (option == nullptr || joined || option->value == OptionValue::None) continue;
    if (i + 1 == qtArgs.size()) break;
    if (option->name == name) value = &qtArgs[i + 1];
    ++i;
  }
  return value;
}

// Qt takes "name:options" for a platform and "a;b" for platforms to try in turn.
std::vector<std::string> PlatformNames(std::string_view list) {
  std::vector<std::string> names;
  while (!list.empty()) {
    const std::string_view entry = list.substr(0, list.find(';'));
    list.remove_prefix(std::min(list.size(), entry.size() + 1));
    names.emplace_back(entry.substr(0, entry.find(':')));
  }
  return names;
}

// Without a platform named, Qt tries X first unless there is a Wayland display, where Qt may
// prefer Wayland, and reaching it is Qt's to judge; X is its fallback either way.
CWindowSystem ChosenWindowSystem(std::span<const std::string> qtArgs, EnvironmentReader getenv) {
  if (!getenv) getenv = [](const char* name) { return std::getenv(name); };
  CWindowSystem system;
  const std::string* platform = LastValue(qtArgs, "-platform");
  const char* platformEnv = getenv("QT_QPA_PLATFORM");
  if (platform != nullptr) {
    system.platforms = PlatformNames(*platform);
  } else if (IsSet(platformEnv)) {
    system.platforms = PlatformNames(platformEnv);
  }
  if (system.platforms.empty()) {
    system.xFirst = !IsSet(getenv("WAYLAND_DISPLAY"));
    system.xTried = true;
  } else {
    system.xFirst = system.platforms.front() == "xcb";
    system.xTried = std::find(system.platforms.begin(), system.platforms.end(), "xcb") !=
                    system.platforms.end();
  }
  const std::string* display = LastValue(qtArgs, "-display");
  const char* displayEnv = getenv("DISPLAY");
  if (display != nullptr) {
    system.display = *display;
  } else if (IsSet(displayEnv)) {
    system.display = displayEnv;
  }
  return system;
}

std::string XvfbHint(std::string_view exe) {
  return "; run it in a desktop session, or under Xvfb: xvfb-run -a " + std::string(exe);
}

std::string NoDisplay(std::string_view exe) {
  return "no display to open a window on" + XvfbHint(exe);
}

std::string DisplayNotAnswering(std::string_view exe, const std::string& display) {
  return "cannot open the display \"" + FileNameText(display) + "\"" + XvfbHint(exe);
}

}  // namespace

std::optional<std::string> DisplayProblem(
    std::string_view program, std::string_view exe, std::span<const std::string> qtArgs,
    const std::function<bool(const std::string& display)>& xDisplayAnswers,
    EnvironmentReader getenv) {
  const CWindowSystem system = ChosenWindowSystem(qtArgs, std::move(getenv));
  if (!system.xFirst) return std::nullopt;
  const std::string line = std::string(program) + ": ";
  if (system.display.empty()) return line + NoDisplay(exe) + "\n";
  if (xDisplayAnswers(system.display)) return std::nullopt;
  return line + DisplayNotAnswering(exe, system.display) + "\n";
}

std::string WindowSystemFailure(std::string_view exe, std::span<const std::string> qtArgs,
                                EnvironmentReader getenv) {
  const CWindowSystem system = ChosenWindowSystem(qtArgs, std::move(getenv));
  if (system.xTried) {
    return system.display.empty() ? NoDisplay(exe) : DisplayNotAnswering(exe, system.display);
  }
  std::string names;
  for (const std::string& name : system.platforms) names += (names.empty() ? "" : ";") + name;
  return "cannot open a window on Qt's platform \"" + FileNameText(names) + "\"" + XvfbHint(exe);
}
