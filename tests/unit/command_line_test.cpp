// Mottle's command line and start: which words ask for what, Qt's options on the Qt layer, the
// texts of the answers and the statuses, the program's name from its path, and the display
// check, which must name an X display that does not answer and leave every other window system
// to Qt.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/win_app.h"
#include "tests/support/test_app.h"

namespace {

using Action = CCommandLineInfo::Action;

// One command line and what must come of it, read twice by the test below: as the Qt layer reads
// it and as a layer without toolkit options does. The problem is compared in every row, so a row
// that runs or answers states an empty one; fileName counts only where the action is Run.
struct ParseCase {
  const char* name;
  std::vector<std::string> args;
  Action action;
  std::optional<std::string> fileName;
  std::string problem;
  // Qt's options as the Qt layer hands them on; without Qt's options the same words read
  // as a layer that takes none reads them, unless qtOnly.
  std::vector<std::string> qtArgs = {};
  // Set where a layer without toolkit options must refuse the words although qtArgs is empty. For
  // "a.bmp -session" the Qt layer complains of the missing value, the other layer of an unknown
  // option.
  bool qtOnly = false;
};

// No picture at all, which differs from a picture whose name is empty: no words expect this, while
// a single "" expects an optional that holds an empty string.
const std::optional<std::string> NONE;

// The first field of a row becomes the end of its test's name, so it must be unique here and made
// of letters and digits. Rows that stop early take the defaults of ParseCase: no Qt options, and
// the same reading on both layers.
const ParseCase PARSE_CASES[] = {
    {"NothingRunsWithNoPicture", {}, Action::Run, NONE, ""},
    {"OneWordIsThePicture", {"field.bmp"}, Action::Run, "field.bmp", ""},
    {"APictureNameInLatin1PassesAsItsBytes", {"caf\xE9.bmp"}, Action::Run, "caf\xE9.bmp", ""},
    {"AnEmptyNameIsAPictureToo", {""}, Action::Run, "", ""},
    {"HelpAnswers", {"--help"}, Action::Help, NONE, ""},
    {"VersionAnswers", {"--version"}, Action::Version, NONE, ""},
    {"TheFirstOptionDecides", {"--version", "--help"}, Action::Version, NONE, ""},
    {"AnOptionAfterAPictureStillCounts", {"a.bmp", "--help"}, Action::Help, NONE, ""},
    {"AnUnknownOptionIsAMistake", {"--zoom=4"}, Action::BadUsage, NONE, "unknown option --zoom=4"},
    {"AShortOptionIsUnknownToo", {"-h"}, Action::BadUsage, NONE, "unknown option -h"},
    {"ALoneDashIsAFileName", {"-"}, Action::Run, "-", ""},
    {"AfterTwoDashesADashedWordIsAFileName", {"--", "--help"}, Action::Run, "--help", ""},
    {"TwoPicturesAreAMistake",
     {"a.bmp", "b.bmp"},
     Action::BadUsage,
     NONE,
     "one picture at a time; \"b.bmp\" is a second one"},
    {"TwoEmptyNamesAreTwoPictures",
     {"", ""},
     Action::BadUsage,
     NONE,
     "one picture at a time; \"\" is a second one"},
    {"AControlCharacterInAWordIsSpeltOut",
     {"a.bmp", "b\n\x1B.bmp"},
     Action::BadUsage,
     NONE,
     "one picture at a time; \"b\\x0A\\x1B.bmp\" is a second one"},
    {"AnUnknownOptionIsSpeltOutToo", {"-x\ty"}, Action::BadUsage, NONE, "unknown option -x\\x09y"},
    // Qt's options: each with as many words as Qt takes, "=" where Qt takes it, before "--".
    {"QtOptionsTakeTheirValues",
     {"-platform", "xcb", "-display", ":5", "a.bmp", "-reverse", "-style", "Fusion"},
     Action::Run,
     "a.bmp",
     "",
     {"-platform", "xcb", "-display", ":5", "-reverse", "-style", "Fusion"}},
    {"AQtOptionsValueMayLookLikeAnOption",
     {"-qwindowtitle", "--help", "-geometry", "-1+0"},
     Action::Run,
     NONE,
     "",
     {"-qwindowtitle", "--help", "-geometry", "-1+0"},
     true},
    {"StyleAndStylesheetTakeAnEqualsSign",
     {"-style=Fusion", "-stylesheet=a.qss", "-qmljsdebugger=port:1234", "-widgetcount"},
     Action::Run,
     NONE,
     "",
     {"-style=Fusion", "-stylesheet=a.qss", "-qmljsdebugger=port:1234", "-widgetcount"}},
    {"OtherQtOptionsTakeNoEqualsSign",
     {"-platform=xcb"},
     Action::BadUsage,
     NONE,
     "unknown option -platform=xcb",
     {},
     true},
    {"TheDebuggerTakesOnlyAnEqualsSign",
     {"-qmljsdebugger", "port:1234"},
     Action::BadUsage,
     NONE,
     "unknown option -qmljsdebugger",
     {},
     true},
    {"AQtOptionWithoutItsValueIsAMistake",
     {"a.bmp", "-session"},
     Action::BadUsage,
     NONE,
     "the option -session needs a value",
     {},
     true},
    {"AfterTwoDashesAQtOptionIsAFileName", {"--", "-reverse"}, Action::Run, "-reverse", ""},
};

class CommandLineParse : public ::testing::TestWithParam<ParseCase> {};

// The first word a layer without toolkit options refuses.
std::string FirstOptionWord(const std::vector<std::string>& args) {
  // The size check passes over a lone dash, which is a file name. "--" gets no such treatment and
  // would be returned itself, so a row that needs this function must have its Qt option ahead of
  // any "--".
  for (const std::string& arg : args) {
    if (arg.size() > 1 && arg[0] == '-') return arg;
  }
  return {};
}

// Parses the row's words once for each kind of layer. A new row therefore has to be right for
// both, with qtArgs and qtOnly choosing what the second reading expects.
TEST_P(CommandLineParse, GivesTheActionThePictureAndQtsOptions) {
  const ParseCase& c = GetParam();
  const CCommandLineInfo info = ParseCommandLine(c.args, ToolkitOptions::Qt);
  EXPECT_EQ(info.action, c.action);
  // A command line that answers or is refused opens nothing, so whatever name it carries is left
  // unchecked: "a.bmp --help" has a picture among its words, yet only the action matters.
  if (c.action == Action::Run) {
    EXPECT_EQ(info.fileName, c.fileName);
  }
  EXPECT_EQ(info.problem, c.problem);
  EXPECT_EQ(info.toolkitArgs, c.qtArgs);

  // A layer that takes no toolkit options: the same words, the first of Qt's a mistake.
  const CCommandLineInfo own = ParseCommandLine(c.args);
  EXPECT_TRUE(own.toolkitArgs.empty());
  // Without Qt's options in the row both layers must agree on everything. Otherwise the plain
  // layer has to stop at the first dashed word: "-platform xcb -display :5 a.bmp" gives "unknown
  // option -platform", whatever follows it.
  if (c.qtArgs.empty() && !c.qtOnly) {
    EXPECT_EQ(own.action, c.action);
    EXPECT_EQ(own.problem, c.problem);
    if (c.action == Action::Run) {
      EXPECT_EQ(own.fileName, c.fileName);
    }
  } else {
    EXPECT_EQ(own.action, Action::BadUsage);
    EXPECT_EQ(own.problem, "unknown option " + FirstOptionWord(c.args));
  }
}

// The lambda puts the row's name in place of the index that GoogleTest would append, so a failure
// names its case.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLineParse, ::testing::ValuesIn(PARSE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The help text gathered first is the yardstick for the rest: a mistake must repeat it in full
// after its own line, and the Qt layer's help must begin with it.
TEST(CommandLine, AnswersHelpAndVersionOnStandardOutputAndAMistakeOnStandardError) {
  const auto help = AnswerCommandLine({Action::Help, {}, {}}, "Mottle");
  ASSERT_TRUE(help);
  EXPECT_EQ(help->status, 0);
  // rfind with position 0 can match only at the very start, so this asks whether the text begins
  // with the usage line.
  EXPECT_EQ(help->out.rfind("Usage: Mottle [--help | --version] [PICTURE]\n", 0), 0u) << help->out;
  const std::string versionLine = "  --version  show the name and version and exit\n";
  EXPECT_NE(help->out.find(versionLine), std::string::npos);
  EXPECT_TRUE(help->err.empty());

  const auto version = AnswerCommandLine({Action::Version, {}, {}}, "Mottle-copy");
  ASSERT_TRUE(version);
  EXPECT_EQ(version->status, 0);
  // MOTTLE_VERSION has to be a string literal, since it is joined to its neighbours at compile
  // time. The name printed is the one passed in, here "Mottle-copy", not a fixed one.
  EXPECT_EQ(version->out, "Mottle-copy " MOTTLE_VERSION "\n");

  const auto bad = AnswerCommandLine({Action::BadUsage, {}, "unknown option -x"}, "Mottle");
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->status, BAD_USAGE_STATUS);
  EXPECT_TRUE(bad->out.empty());
  EXPECT_EQ(bad->err, "Mottle: unknown option -x\n" + help->out);

  // An empty answer means there is nothing to print and the start goes on to the window.
  EXPECT_FALSE(AnswerCommandLine({Action::Run, "a.bmp", {}}, "Mottle"));

  // The Qt layer's help says that Qt's options are taken; the usage line stays the same.
  const std::string qtNote = "Qt's own options before \"--\" are taken too and handed to Qt";
  EXPECT_EQ(help->out.find(qtNote), std::string::npos);
  const auto qtHelp = AnswerCommandLine({Action::Help, {}, {}}, "Mottle", ToolkitOptions::Qt);
  ASSERT_TRUE(qtHelp);
  // The whole plain help must open the Qt help, so the note about Qt's options can only come after
  // it. Text added to the plain help has to appear in both.
  EXPECT_EQ(qtHelp->out.rfind(help->out, 0), 0u) << qtHelp->out;
  EXPECT_NE(qtHelp->out.find(qtNote), std::string::npos) << qtHelp->out;
}

TEST(CommandLine, TheProgramsNameIsItsFileNameWithoutFolderOrExtension) {
  // Both kinds of slash end a folder on every platform. Only the last extension goes, so
  // "./Mottle.1.0" leaves "Mottle.1", and a dot at the very start begins a name rather than an
  // extension. A path with no file name, empty or ending in a slash, falls back to "Mottle".
  const std::pair<const char*, const char*> cases[] = {
      {"Mottle", "Mottle"},
      {"build/bin/Mottle", "Mottle"},
      {"C:\\Program Files\\Mottle\\Mottle.exe", "Mottle"},
      {"/opt/Mottle-\xC3\xA9.exe", "Mottle-\xC3\xA9"},
      {"./Mottle.1.0", "Mottle.1"},
      {"/usr/bin/.hidden", ".hidden"},
      {"", "Mottle"},
      {"dir/", "Mottle"},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(ProgramName(path), name) << path;
}

// Each line feed gets its own carriage return, empty lines included, and a last line without an
// end is not given one.
TEST(CommandLine, WindowsLinesEndInCrLf) {
  EXPECT_EQ(WithCrLf("Mottle 1.0\n"), "Mottle 1.0\r\n");
  EXPECT_EQ(WithCrLf("a\n\nb"), "a\r\n\r\nb");
}

struct DisplayCase {
  const char* name;
  std::map<std::string, std::string> env;
  bool xAnswers;
  std::optional<std::string> problem;
  bool xAsked;
  // Qt's options from the command line, which the check reads before the environment.
  std::vector<std::string> qtArgs = {};
  // The display asked, when it is not DISPLAY's.
  std::string display = {};
};

// It has to stay above DISPLAY_CASES: objects of one source file are initialised in the order of
// their definitions, and the table's rows build their messages from this string.
const std::string HINT = "; run it in a desktop session, or under Xvfb: xvfb-run -a bin/Mottle\n";

// Rows that leave the matter to Qt set xAnswers to false on purpose: if the check asked X after
// all, it would get a refusal and the row would fail on both the problem and xAsked.
const DisplayCase DISPLAY_CASES[] = {
    {"AnAnsweringDisplayIsFine", {{"DISPLAY", ":0"}}, true, std::nullopt, true},
    {"ADisplayThatDoesNotAnswerIsNamed",
     {{"DISPLAY", ":987"}},
     false,
     "Mottle: cannot open the display \":987\"" + HINT,
     true},
    {"XAskedForByNameIsCheckedToo",
     {{"DISPLAY", ":987"}, {"QT_QPA_PLATFORM", "xcb"}},
     false,
     "Mottle: cannot open the display \":987\"" + HINT,
     true},
    {"NoDisplayAtAll", {}, false, "Mottle: no display to open a window on" + HINT, false},
    {"AnEmptyDisplayIsNone",
     {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
     false,
     "Mottle: no display to open a window on" + HINT,
     false},
    {"XWithoutADisplay",
     {{"QT_QPA_PLATFORM", "xcb"}},
     false,
     "Mottle: no display to open a window on" + HINT,
     false},
    {"WaylandIsLeftToQt", {{"WAYLAND_DISPLAY", "wayland-0"}}, false, std::nullopt, false},
    {"WaylandByNameIsLeftToQt",
     {{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":987"}},
     false,
     std::nullopt,
     false},
    {"OffscreenNeedsNoDisplay", {{"QT_QPA_PLATFORM", "offscreen"}}, false, std::nullopt, false},
    // A platform with its options, and a list that tries X first, are X as well.
    {"XWithOptionsWithoutADisplay",
     {{"QT_QPA_PLATFORM", "xcb:foo=bar"}},
     false,
     "Mottle: no display to open a window on" + HINT,
     false},
    {"AListStartingWithXWithoutADisplay",
     {{"QT_QPA_PLATFORM", "xcb;wayland"}},
     false,
     "Mottle: no display to open a window on" + HINT,
     false},
    {"XByNameIsCheckedBesideAWaylandDisplay",
     {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":987"}},
     false,
     "Mottle: cannot open the display \":987\"" + HINT,
     true},
    {"AListStartingWithAnotherIsLeftToQt",
     {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":987"}},
     false,
     std::nullopt,
     false},
    // Qt's own -platform and -display win over the environment, the last of each counting.
    {"ThePlatformOptionWins",
     {{"QT_QPA_PLATFORM", "offscreen"}},
     false,
     "Mottle: no display to open a window on" + HINT,
     false,
     {"-platform", "offscreen", "-platform", "xcb"}},
    {"ThePlatformOptionLeavesOthersToQt",
     {{"QT_QPA_PLATFORM", "xcb"}},
     false,
     std::nullopt,
     false,
     {"-platform", "offscreen"}},
    {"TheDisplayOptionIsAsked",
     {{"DISPLAY", ":0"}},
     false,
     "Mottle: cannot open the display \":987\"" + HINT,
     true,
     {"-display", ":1", "-display", ":987"},
     ":987"},
    {"TheDisplayOptionNeedsNoDisplayVariable",
     {},
     true,
     std::nullopt,
     true,
     {"-qwindowtitle", "-display", "-display", ":5"},
     ":5"},
    {"AnOddDisplayNameIsSpeltOut",
     {{"DISPLAY", ":9\n"}},
     false,
     "Mottle: cannot open the display \":9\\x0A\"" + HINT,
     true},
};

class DisplayCheck : public ::testing::TestWithParam<DisplayCase> {};

// The check gets the X server and the environment as functions, so no row depends on the machine's
// real display or variables.
TEST_P(DisplayCheck, NamesWhatKeepsTheWindowFromOpening) {
  const DisplayCase& c = GetParam();
  bool asked = false;
  const std::optional<std::string> problem = DisplayProblem(
      "Mottle", "bin/Mottle", c.qtArgs,
      [&](const std::string& display) {
        asked = true;
        // A row whose display is asked for must name it, either in its display field or as DISPLAY
        // in env; with neither, at() throws and the test fails.
        EXPECT_EQ(display, c.display.empty() ? c.env.at("DISPLAY") : c.display);
        return c.xAnswers;
      },
      [&](const char* name) -> const char* {
        // Answers as getenv does: null for a variable that is not set, an empty text for one set
        // to nothing. The pointer leads into the row's own map, which outlives the call.
        auto it = c.env.find(name);
        return it == c.env.end() ? nullptr : it->second.c_str();
      });
  EXPECT_EQ(problem, c.problem);
  EXPECT_EQ(asked, c.xAsked);
}

// The prefix makes this suite Cases/DisplayCheck, so it stays apart from the plain TEST below,
// which has the same suite name but does not use the fixture.
INSTANTIATE_TEST_SUITE_P(Cases, DisplayCheck, ::testing::ValuesIn(DISPLAY_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The text for a window system that failed once Qt had tried it. Here the list "wayland;xcb" does
// name the X display, though the check beforehand leaves such a list to Qt.
TEST(DisplayCheck, QtsFailureAfterTheCheckNamesTheDisplayItTriedOrThePlatform) {
  struct Case {
    std::map<std::string, std::string> env;
    std::vector<std::string> qtArgs;
    std::string failure;
  };
  // Unlike HINT this has no line end, and the expected texts carry no program name in front: the
  // function gives the bare reason.
  const std::string hint = "; run it in a desktop session, or under Xvfb: xvfb-run -a bin/Mottle";
  // In the last row the options of a platform are dropped from the message, so "wayland:foo;eglfs"
  // is reported as "wayland;eglfs", and DISPLAY is not mentioned because no entry of the list is
  // X.
  const Case cases[] = {
      {{{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":987"}},
       {},
       "cannot open the display \":987\"" + hint},
      {{{"DISPLAY", ":0"}}, {"-display", ":987"}, "cannot open the display \":987\"" + hint},
      {{{"WAYLAND_DISPLAY", "wayland-0"}}, {}, "no display to open a window on" + hint},
      {{{"DISPLAY", ":0"}},
       {"-platform", "wayland:foo;eglfs"},
       "cannot open a window on Qt's platform \"wayland;eglfs\"" + hint},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowSystemFailure("bin/Mottle", c.qtArgs,
                                  [&](const char* name) -> const char* {
                                    auto it = c.env.find(name);
                                    return it == c.env.end() ? nullptr : it->second.c_str();
                                  }),
              c.failure);
  }
}

// What StartApplication wrote, and where.
struct Written {
  std::string out, err;
  // Adds to the text instead of replacing it, so a start that writes in several pieces is still
  // seen whole.
  void operator()(bool toError, std::string_view text) { (toError ? err : out) += text; }
};

// Runs one start after another on the same application object: an answer, a mistake, a failed
// display check, then starts that succeed. Only the successful ones may change the object.
TEST(StartApplication, AnswersOrRefusesWithoutTheWindowAndKeepsThePictureToOpen) {
  AppObject app;
  CWinApp* theApp = AfxGetApp();
  // Kept for two uses: to show that a refused start leaves the name alone, and to put it back at
  // the end.
  const std::string before = theApp->m_pszAppName;
  std::vector<std::string> args{"--version"};
  Written w;
  bool problemAsked = false;
  // A display check that always fails and notes that it was called. A start that gets as far as
  // asking it must end without a window.
  const auto problem = [&](const CCommandLineInfo&) -> std::optional<std::string> {
    problemAsked = true;
    return "Mottle: cannot open the display \":987\"\n";
  };
  // A status, even 0, means the program is done; an empty result means that it goes on to open its
  // window. std::ref makes the output land in this w rather than in a copy.
  EXPECT_EQ(StartApplication("Mottle", args, std::ref(w), problem), 0);
  EXPECT_EQ(w.out, "Mottle " MOTTLE_VERSION "\n");
  EXPECT_FALSE(problemAsked) << "--version must answer without a display";

  // Written only ever adds, so it is emptied before each start; otherwise the texts of the last
  // one would still be there.
  w = {};
  args = {"--frobnicate"};
  EXPECT_EQ(StartApplication("Mottle", args, std::ref(w), problem), BAD_USAGE_STATUS);
  EXPECT_TRUE(w.out.empty());
  EXPECT_EQ(w.err.rfind("Mottle: unknown option --frobnicate\nUsage: ", 0), 0u) << w.err;

  w = {};
  args = {"field.bmp"};
  // The words are fine, so the check is reached, and its text goes to standard error exactly as
  // given, line end included.
  EXPECT_EQ(StartApplication("Mottle", args, std::ref(w), problem), NO_WINDOW_STATUS);
  EXPECT_EQ(w.err, "Mottle: cannot open the display \":987\"\n");
  EXPECT_EQ(theApp->m_pszAppName, before) << "no window, so nothing is set up";

  w = {};
  args = {"caf\xE9.bmp"};
  // With no check passed the start succeeds at once. The name comes from the first argument, and
  // the picture's name keeps its byte E9 although that is not valid UTF-8.
  EXPECT_EQ(StartApplication("Mottle-copy", args, std::ref(w)), std::nullopt);
  EXPECT_TRUE(w.out.empty() && w.err.empty());
  EXPECT_EQ(theApp->m_pszAppName, "Mottle-copy");
  EXPECT_EQ(theApp->m_fileToOpen, "caf\xE9.bmp");
  EXPECT_TRUE(theApp->m_toolkitArgs.empty());

  // The Qt layer's start keeps Qt's options, and its check is given them.
  w = {};
  // "--" is used up by the parsing: it shows up neither among Qt's options nor as the picture, but
  // it is what lets "-x.bmp" be a file name.
  args = {"-display", ":5", "-style=Fusion", "--", "-x.bmp"};
  std::vector<std::string> checked;
  const auto qtProblem = [&](const CCommandLineInfo& info) -> std::optional<std::string> {
    checked = info.toolkitArgs;
    return std::nullopt;
  };
  EXPECT_EQ(StartApplication("Mottle", args, std::ref(w), qtProblem, ToolkitOptions::Qt),
            std::nullopt);
  const std::vector<std::string> qtArgs{"-display", ":5", "-style=Fusion"};
  EXPECT_EQ(checked, qtArgs);
  EXPECT_EQ(theApp->m_toolkitArgs, qtArgs);
  EXPECT_EQ(theApp->m_fileToOpen, "-x.bmp");
  // The Win32 layer takes none of them.
  w = {};
  // The same words, still in args, without the Qt setting: the first of them is already a mistake.
  EXPECT_EQ(StartApplication("Mottle", args, std::ref(w)), BAD_USAGE_STATUS);
  EXPECT_EQ(w.err.rfind("Mottle: unknown option -display\n", 0), 0u) << w.err;

  // Undoes what the successful starts left in the application object. The checks above are all
  // EXPECTs, which do not end the test, so a failed one still gets here.
  theApp->m_pszAppName = before;
  theApp->m_fileToOpen.reset();
  theApp->m_toolkitArgs.clear();
}

}  // namespace
