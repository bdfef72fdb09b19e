// Mottle's command line and start: which words ask for what, the texts of the answers and the
// statuses, the program's name from its path, and the display check, which must name an X
// display that does not answer and leave every other window system to Qt.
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

// One command line and the three fields it must parse to. The name becomes part of the test's
// name, so it must be unique and hold only letters, digits and underscores, or GoogleTest rejects
// it.
struct ParseCase {
  const char* name;
  std::vector<std::string> args;
  Action action;
  std::string fileName;
  std::string problem;
};

// The rows also fix precedence: the first option wins over later ones, an option wins over a
// picture given before it, and after "--" a dashed word is a plain file name. In every row that
// does not run, fileName stays empty.
const ParseCase PARSE_CASES[] = {
    {"NothingRunsWithNoPicture", {}, Action::Run, "", ""},
    {"OneWordIsThePicture", {"field.bmp"}, Action::Run, "field.bmp", ""},
    {"APictureNameInLatin1PassesAsItsBytes", {"caf\xE9.bmp"}, Action::Run, "caf\xE9.bmp", ""},
    {"HelpAnswers", {"--help"}, Action::Help, "", ""},
    {"VersionAnswers", {"--version"}, Action::Version, "", ""},
    {"TheFirstOptionDecides", {"--version", "--help"}, Action::Version, "", ""},
    {"AnOptionAfterAPictureStillCounts", {"a.bmp", "--help"}, Action::Help, "", ""},
    {"AnUnknownOptionIsAMistake", {"--zoom=4"}, Action::BadUsage, "", "unknown option --zoom=4"},
    {"AShortOptionIsUnknownToo", {"-h"}, Action::BadUsage, "", "unknown option -h"},
    {"ALoneDashIsAFileName", {"-"}, Action::Run, "-", ""},
    {"AfterTwoDashesADashedWordIsAFileName", {"--", "--help"}, Action::Run, "--help", ""},
    {"TwoPicturesAreAMistake",
     {"a.bmp", "b.bmp"},
     Action::BadUsage,
     "",
     "one picture at a time; b.bmp is a second one"},
};

class CommandLineParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CommandLineParse, GivesTheActionAndThePicture) {
  const ParseCase& c = GetParam();
  const CCommandLineInfo info = ParseCommandLine(c.args);
  EXPECT_EQ(info.action, c.action);
  EXPECT_EQ(info.fileName, c.fileName);
  EXPECT_EQ(info.problem, c.problem);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineParse, ::testing::ValuesIn(PARSE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, AnswersHelpAndVersionOnStandardOutputAndAMistakeOnStandardError) {
  const auto help = AnswerCommandLine({Action::Help, {}, {}}, "Mottle");
  ASSERT_TRUE(help);
  EXPECT_EQ(help->status, 0);
  // rfind with position 0 can match only at the start, so a result of 0 means the text begins with
  // this line.
  EXPECT_EQ(help->out.rfind("Usage: Mottle [--help | --version] [PICTURE]\n", 0), 0u) << help->out;
  const std::string versionLine = "  --version  show the name and version and exit\n";
  EXPECT_NE(help->out.find(versionLine), std::string::npos);
  EXPECT_TRUE(help->err.empty());

  // A name other than the usual one shows that the answer uses the name it is given.
  const auto version = AnswerCommandLine({Action::Version, {}, {}}, "Mottle-copy");
  ASSERT_TRUE(version);
  EXPECT_EQ(version->status, 0);
  EXPECT_EQ(version->out, "Mottle-copy " MOTTLE_VERSION "\n");

  const auto bad = AnswerCommandLine({Action::BadUsage, {}, "unknown option -x"}, "Mottle");
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->status, BAD_USAGE_STATUS);
  EXPECT_TRUE(bad->out.empty());
  // The complaint comes first and the whole help text follows, the same text that --help writes to
  // standard output.
  EXPECT_EQ(bad->err, "Mottle: unknown option -x\n" + help->out);

  // A run has no answer to give, so the result is empty and the start can go on to the window.
  EXPECT_FALSE(AnswerCommandLine({Action::Run, "a.bmp", {}}, "Mottle"));
}

TEST(CommandLine, TheProgramsNameIsItsFileNameWithoutFolderOrExtension) {
  // Both kinds of slash end a folder, and only the last extension goes: "Mottle.1.0" becomes
  // "Mottle.1". A leading dot starts the name and is no extension, so ".hidden" stays whole. A
  // path with no file name, empty or ending in a slash, gives "Mottle".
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

TEST(CommandLine, WindowsLinesEndInCrLf) {
  EXPECT_EQ(WithCrLf("Mottle 1.0\n"), "Mottle 1.0\r\n");
  // Each line feed gets its own carriage return, so a blank line keeps both ends, and no line end
  // is added after the last word.
  EXPECT_EQ(WithCrLf("a\n\nb"), "a\r\n\r\nb");
}

// An environment and a pretended X server. xAnswers is what the probe returns if it is called, and
// xAsked is whether it may be called at all; an empty problem means the start may go on.
struct DisplayCase {
  const char* name;
  std::map<std::string, std::string> env;
  bool xAnswers;
  std::optional<std::string> problem;
  bool xAsked;
};

// This must stay above DISPLAY_CASES, whose rows join it to their texts when they are initialised;
// objects in one source file are initialised in the order they are defined. The path in it is the
// second argument that DisplayProblem gets below.
const std::string HINT = "; run it in a desktop session, or under Xvfb: xvfb-run -a bin/Mottle\n";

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
};

class DisplayCheck : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayCheck, NamesWhatKeepsTheWindowFromOpening) {
  const DisplayCase& c = GetParam();
  bool asked = false;
  const std::optional<std::string> problem = DisplayProblem(
      "Mottle", "bin/Mottle",
      [&](const std::string& display) {
        asked = true;
        // The probe must be given the very text of DISPLAY. If it were called with no DISPLAY set,
        // at() would throw and the test would fail.
        EXPECT_EQ(display, c.env.at("DISPLAY"));
        return c.xAnswers;
      },
      [&](const char* name) -> const char* {
        auto it = c.env.find(name);
        // Null stands for an unset variable, as getenv gives it, while a variable set to nothing
        // returns an empty string; the table has rows for both. The pointer stays valid because
        // the case outlives the call.
        return it == c.env.end() ? nullptr : it->second.c_str();
      });
  EXPECT_EQ(problem, c.problem);
  EXPECT_EQ(asked, c.xAsked);
}

INSTANTIATE_TEST_SUITE_P(Cases, DisplayCheck, ::testing::ValuesIn(DISPLAY_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// What StartApplication wrote, and where.
struct Written {
  std::string out, err;
  // Text is appended, so several writes add up and w has to be emptied before each new start. It
  // is passed with std::ref below, since writes to a copy would never reach w.
  void operator()(bool toError, std::string_view text) { (toError ? err : out) += text; }
};

TEST(StartApplication, AnswersOrRefusesWithoutTheWindowAndKeepsThePictureToOpen) {
  AppObject app;
  CWinApp* theApp = AfxGetApp();
  // The application object may be one that outlives this test, so its name is kept here and put
  // back at the end.
  const std::string before = theApp->m_pszAppName;
  std::vector<std::string> args{"--version"};
  Written w;
  bool problemAsked = false;
  // A display that always fails: any start that gets as far as asking must stop there.
  const auto problem = [&]() -> std::optional<std::string> {
    problemAsked = true;
    return "Mottle: cannot open the display \":987\"\n";
  };
  EXPECT_EQ(StartApplication("Mottle", args, std::ref(w), problem), 0);
  EXPECT_EQ(w.out, "Mottle " MOTTLE_VERSION "\n");
  EXPECT_FALSE(problemAsked) << "--version must answer without a display";

  w = {};
  args = {"--frobnicate"};
  EXPECT_EQ(StartApplication("Mottle", args, std::ref(w), problem), BAD_USAGE_STATUS);
  EXPECT_TRUE(w.out.empty());
  EXPECT_EQ(w.err.rfind("Mottle: unknown option --frobnicate\nUsage: ", 0), 0u) << w.err;

  w = {};
  args = {"field.bmp"};
  EXPECT_EQ(StartApplication("Mottle", args, std::ref(w), problem), NO_WINDOW_STATUS);
  // The problem's text is written as it stands, with no program name or usage added.
  EXPECT_EQ(w.err, "Mottle: cannot open the display \":987\"\n");
  EXPECT_EQ(theApp->m_pszAppName, before) << "no window, so nothing is set up";

  w = {};
  args = {"caf\xE9.bmp"};
  // An empty result tells the caller to go on and open the window. By then nothing has been
  // written, and the application object holds the program's name and the picture, its Latin-1 byte
  // unchanged.
  EXPECT_EQ(StartApplication("Mottle-copy", args, std::ref(w)), std::nullopt);
  EXPECT_TRUE(w.out.empty() && w.err.empty());
  EXPECT_EQ(theApp->m_pszAppName, "Mottle-copy");
  EXPECT_EQ(theApp->m_fileToOpen, "caf\xE9.bmp");
  // The checks above are EXPECTs, which do not leave the test on failure, so this clean-up runs
  // even when one of them fails.
  theApp->m_pszAppName = before;
  theApp->m_fileToOpen.clear();
}

}  // namespace
