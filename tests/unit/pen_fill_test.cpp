// The pen: how its three fields are read (the text rule, the message and the partial update at
// the first bad field), the colour chooser, and Fill over the whole capacity of the plane.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data_exchange.h"
#include "platform/win_app.h"
#include "tests/support/test_app.h"
#include "tests/support/test_window.h"

namespace {

// Expected on the grid lines. Red and blue are both 255, so the value reads the same in either
// byte order.
constexpr COLORREF MAGENTA = 0xFF00FFu;

// Changes only the texts in the controls. The pen bytes keep their old values until a click makes
// the dialog read the fields.
void TypePen(TestWindow& t, std::string_view r, std::string_view g, std::string_view b) {
  t.window.Type(IDC_PEN_R, r);
  t.window.Type(IDC_PEN_G, g);
  t.window.Type(IDC_PEN_B, b);
}

// The opposite direction to TypePen: sets the bytes, then UpdateData(false) writes them out to the
// fields, so both agree. Call it before TypePen, or it overwrites the typed texts.
void SetPen(TestWindow& t, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  t.dlg->m_penR = r;
  t.dlg->m_penG = g;
  t.dlg->m_penB = b;
  t.dlg->UpdateData(false);
}

std::vector<std::string> PenTexts(const TestWindow& t) {
  return {t.window.Text(IDC_PEN_R), t.window.Text(IDC_PEN_G), t.window.Text(IDC_PEN_B)};
}

std::vector<int> PenBytes(const TestWindow& t) {
  return {t.dlg->m_penR, t.dlg->m_penG, t.dlg->m_penB};
}

// Goes through the plane's whole capacity, so it also catches cells that a check of the visible
// pixels would miss.
bool AllCellsAre(const TestWindow& t, COLORREF colour) {
  for (int k = 0; k < GRID_CELLS; ++k) {
    if (t.dlg->m_cells[k] != colour) return false;
  }
  return true;
}

TEST(PenFields, TextRule) {
  struct Case {
    std::string_view text;
    std::optional<int> value;
  };
  // Spaces and tabs around the digits are dropped, but a newline is not. Leading zeros don't count
  // towards a length limit, a sign is refused even in "-0", and the row of twenty nines is too big
  // for 64 bits, so a sum that wrapped could pass as a byte.
  const Case cases[] = {
      {"0", 0},
      {"255", 255},
      {"42", 42},
      {" 42\t", 42},
      {"\t \t7  ", 7},
      {"042", 42},
      {"007", 7},
      {"000", 0},
      {"00000000000000000000255", 255},
      {"256", std::nullopt},
      {"300", std::nullopt},
      {"2550", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"-0", std::nullopt},
      {"-1", std::nullopt},
      {"+5", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"\t", std::nullopt},
      {"abc", std::nullopt},
      {"12a", std::nullopt},
      {"4 2", std::nullopt},
      {"0x10", std::nullopt},
      {"1.0", std::nullopt},
      {"7\n", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<std::uint8_t> parsed = ParseByteText(c.text);
    // Has to stop the test on a mismatch, because the value is dereferenced below once parsing
    // succeeded.
    ASSERT_EQ(parsed.has_value(), c.value.has_value()) << '"' << c.text << '"';
    if (parsed) {
      EXPECT_EQ(int{*parsed}, *c.value) << '"' << c.text << '"';
    }
  }
}

// Reading stops at the first bad field: the fields before it take their values, the rest keep
// theirs, the user is told once and the bad field gets the focus. Fill carries on regardless.
TEST(PenFields, ABadFieldStopsTheReadingAndFillUsesTheBytesAsTheyStand) {
  struct Case {
    const char* r;
    const char* g;
    const char* b;
    std::vector<int> bytes;
    int focus;
  };
  // In the first case red takes 12, "abc" stops the reading with green still 101, and blue stays
  // 102 although "20" is valid.
  const Case cases[] = {
      {"12", "abc", "20", {12, 101, 102}, IDC_PEN_G},
      {"300", "5", "6", {100, 101, 102}, IDC_PEN_R},
      {"1", "2", "", {1, 2, 102}, IDC_PEN_B},
  };
  AppObject app;
  for (const Case& c : cases) {
    TestWindow t;
    // Three different starting values show which bytes were kept.
    SetPen(t, 100, 101, 102);
    TypePen(t, c.r, c.g, c.b);
    const std::size_t captions = t.window.MessageCaptions().size();
    t.window.ClearRecords();

    t.window.Click(IDC_FILL);

    const std::string label = std::string(c.r) + "/" + c.g + "/" + c.b;
    EXPECT_EQ(PenBytes(t), c.bytes) << label;
    EXPECT_EQ(t.window.MessageTexts(),
              std::vector<std::string>{"Please enter an integer between 0 and 255."})
        << label;
    ASSERT_EQ(t.window.MessageCaptions().size(), captions + 1);
    // Without this, an empty caption would match an empty name and the next check would prove
    // nothing.
    EXPECT_FALSE(app.Name().empty());
    EXPECT_EQ(t.window.MessageCaptions().back(), app.Name());
    EXPECT_EQ(t.window.FocusedControl(), c.focus) << label;
    // The focus follows the dismissed message, and the text stays for the user to correct.
    const std::vector<RecordedEvent> events = t.window.Events();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].kind, RecordedEvent::Kind::MessageBox) << label;
    EXPECT_EQ(events[1].kind, RecordedEvent::Kind::Focus) << label;
    EXPECT_EQ(PenTexts(t), (std::vector<std::string>{c.r, c.g, c.b})) << label;
    EXPECT_TRUE(AllCellsAre(t, RGB(c.bytes[0], c.bytes[1], c.bytes[2]))) << label;
  }
}

TEST(Fill, WritesThePenColourIntoTheWholeCapacityAndRedraws) {
  // Zoom 1 draws no grid, while 6 is the first zoom that does.
  for (const int zoom : {1, 6}) {
    TestWindow t;
    // Two steps bring the generation to 2, so the checks below can tell that Fill neither resets
    // nor advances it.
    t.window.Click(IDC_STEP);
    t.window.Click(IDC_STEP);
    t.SetZoom(zoom);
    if (zoom > 1) {
      t.dlg->m_viewX = 10;
      t.dlg->m_viewY = 12;
    }
    const int viewX = t.dlg->m_viewX;
    FillRandom(t.dlg->m_cells, 1);
    FillRandom(t.dlg->m_next, 2);
    // A copy, since the plane itself would change if Fill wrote to it.
    const std::vector<COLORREF> next(t.dlg->m_next, t.dlg->m_next + GRID_CELLS);
    TypePen(t, "10", "20", "30");
    t.window.ClearRecords();

    t.window.Click(IDC_FILL);

    // COLORREF keeps red in the low byte: 10 is 0x0A, 20 is 0x14 and 30 is 0x1E.
    const COLORREF pen = 0x1E140Au;
    EXPECT_TRUE(AllCellsAre(t, pen)) << "zoom " << zoom;
    for (int y = 0; y < 297; ++y) {
      for (int x = 0; x < 372; ++x) {
        // Lines fall on screen multiples of the zoom, whatever the view origin: at zoom 6, pixel
        // (6, 8) is magenta and (7, 8) has the pen colour.
        const bool line = zoom > 5 && (x % zoom == 0 || y % zoom == 0);
        ASSERT_EQ(t.Pixel(x, y), line ? MAGENTA : pen) << zoom << ": " << x << "," << y;
      }
    }
    EXPECT_EQ(t.window.InvalidateCount(), 1);
    EXPECT_EQ(t.window.ProgressPositions().back(), 0);
    EXPECT_TRUE(std::equal(next.begin(), next.end(), t.dlg->m_next));
    EXPECT_EQ(t.dlg->m_zoom, zoom);
    EXPECT_EQ(t.dlg->m_viewX, viewX);
    EXPECT_EQ(t.dlg->m_viewY, zoom > 1 ? 12 : 0);
    EXPECT_EQ(t.dlg->m_generation, 2);
    EXPECT_EQ(t.window.Text(IDC_GENERATION), "2");
    EXPECT_TRUE(t.window.MessageTexts().empty());
  }
}

TEST(ColourChooser, StartsFromThePenAndAConfirmedChoiceRewritesTheFields) {
  TestWindow t;
  TypePen(t, " 042", "7", "0");
  // The answer must be ready before the click, which opens the chooser. 0xFF0000 is pure blue,
  // hence the bytes 0, 0, 255.
  t.window.AnswerColor(0xFF0000u);

  t.window.Click(IDC_COLOR);

  ASSERT_TRUE(t.window.LastColorInitial().has_value());
  EXPECT_EQ(*t.window.LastColorInitial(), RGB(42, 7, 0));
  EXPECT_EQ(PenBytes(t), (std::vector<int>{0, 0, 255}));
  EXPECT_EQ(PenTexts(t), (std::vector<std::string>{"0", "0", "255"}));
  // Fill reads the fields again, so this also proves that the rewritten texts are valid.
  t.window.Click(IDC_FILL);
  EXPECT_TRUE(AllCellsAre(t, 0xFF0000u));
}

TEST(ColourChooser, ABadFieldIsReportedAndThenReplacedByTheChoice) {
  AppObject app;
  TestWindow t;
  SetPen(t, 1, 2, 3);
  TypePen(t, "9", "abc", "3");
  t.window.AnswerColor(0x00FF00u);

  t.window.Click(IDC_COLOR);

  EXPECT_EQ(t.window.MessageTexts().size(), 1u);
  // The chooser starts from the bytes as the failed reading left them.
  EXPECT_EQ(*t.window.LastColorInitial(), RGB(9, 2, 3));
  // The choice replaces all three bytes, including blue, which the failed reading never reached.
  EXPECT_EQ(PenBytes(t), (std::vector<int>{0, 255, 0}));
  EXPECT_EQ(PenTexts(t), (std::vector<std::string>{"0", "255", "0"}));
}

TEST(ColourChooser, ACancelLeavesBytesAndTextsAsTheyWere) {
  AppObject app;
  TestWindow t;
  SetPen(t, 1, 2, 3);
  TypePen(t, "1", "abc", "3");
  // An empty answer stands for a cancel.
  t.window.AnswerColor(std::nullopt);

  t.window.Click(IDC_COLOR);

  EXPECT_EQ(*t.window.LastColorInitial(), RGB(1, 2, 3));
  EXPECT_EQ(PenBytes(t), (std::vector<int>{1, 2, 3}));
  // Writing the bytes back to the fields here would turn "abc" into "2".
  EXPECT_EQ(PenTexts(t), (std::vector<std::string>{"1", "abc", "3"}));
}

}  // namespace
