// Step, Reset, Auto and Go to as jobs: the command controls and the Go-to entry locked and
// unlocked in their order around each job, Auto's test of its check box before every step, what
// Reset keeps and clears, where Go to leaves the field, and the recovery when no worker thread
// can be started.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "shell/goto_target.h"
#include "tests/support/reference_step.h"
#include "tests/support/test_window.h"

namespace {

// The ten controls that every job locks, in their order; the Auto check box follows them.
constexpr int COMMAND_CONTROLS[] = {IDC_STEP, IDC_RESET, IDC_LOAD_IMAGE, IDC_ZOOM_IN, IDC_ZOOM_OUT,
                                    IDC_FILL, IDC_PEN_R, IDC_PEN_G,      IDC_PEN_B,   IDC_COLOR};
constexpr int ALL_LOCKED[] = {IDC_STEP,     IDC_RESET, IDC_LOAD_IMAGE, IDC_ZOOM_IN,
                              IDC_ZOOM_OUT, IDC_FILL,  IDC_PEN_R,      IDC_PEN_G,
                              IDC_PEN_B,    IDC_COLOR, IDC_AUTO};

using Trace = std::vector<std::string>;

// The window requests that show a job's course, in order: "-1006" disables control 1006,
// "+1006" enables it, "paint" asks for a repaint, "1008=3" writes the generation label and
// "range 1116" sets the progress bar's upper bound; "-menu64" greys the window-menu entry of
// command 64 (0x40, Go to) and "+menu64" enables it; 80 is Paste picture's.
Trace JobTrace(const TestWindow& t) {
  Trace trace;
  for (const RecordedEvent& e : t.window.Events()) {
    switch (e.kind) {
      case RecordedEvent::Kind::Enable:
        trace.push_back(Tagged(e.value != 0 ? "+" : "-", e.id));
        break;
      case RecordedEvent::Kind::Invalidate:
        trace.push_back("paint");
        break;
      case RecordedEvent::Kind::Text:
        if (e.id == IDC_GENERATION) trace.push_back("1008=" + e.text);
        break;
      case RecordedEvent::Kind::ProgressRange:
        trace.push_back(Tagged("range ", e.value));
        break;
      case RecordedEvent::Kind::MenuEnable:
        trace.push_back(Tagged(e.value != 0 ? "+menu" : "-menu", e.id));
        break;
      default:
        break;
    }
  }
  return trace;
}

Trace Lock(bool enable, bool withAuto) {
  Trace trace;
  const char* sign = enable ? "+" : "-";
  for (int id : COMMAND_CONTROLS) trace.push_back(Tagged(sign, id));
  if (withAuto) trace.push_back(Tagged(sign, IDC_AUTO));
  // The Go-to and Paste entries go with the controls in the same step, whichever job runs.
  for (UINT entry : {IDM_GOTO, IDM_PASTE_PICTURE})
    trace.push_back(Tagged(enable ? "+menu" : "-menu", static_cast<int>(entry)));
  return trace;
}

Trace Steps(int first, int last) {
  Trace trace;
  for (int n = first; n <= last; ++n) {
    trace.push_back("paint");
    trace.push_back(Tagged("1008=", n));
  }
  return trace;
}

// Auto's generations that no paint would show: counted, not drawn.
Trace Counted(int first, int last) {
  Trace trace;
  for (int n = first; n <= last; ++n) trace.push_back(Tagged("1008=", n));
  return trace;
}

// Every job shows the last picture it drew once more as it ends.
const Trace LAST_FRAME = {"paint"};
// Auto draws its last generation at its end when it was left undrawn.
const Trace LAST_DRAWN = {"paint"};

Trace Join(std::initializer_list<Trace> parts) {
  Trace all;
  for (const Trace& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

void ExpectAllUnlocked(const TestWindow& t) {
  for (int id : ALL_LOCKED) EXPECT_TRUE(t.window.Enabled(id)) << "control " << id;
}

TEST(JobRunner, StepLocksAllElevenControlsAroundOneGeneration) {
  TestWindow t;
  t.window.ClearRecords();
  t.window.Click(IDC_STEP);
  EXPECT_EQ(JobTrace(t), Join({Lock(false, true), Steps(1, 1), LAST_FRAME, Lock(true, true)}));
  EXPECT_EQ(t.dlg->m_generation, 1);
  ExpectAllUnlocked(t);
}

TEST(JobRunner, ResetKeepsTheViewAndClearsTheWholeCapacity) {
  for (const CSize live : {CSize{372, 297}, CSize{50, 40}}) {
    TestWindow t(live);
    t.window.Click(IDC_STEP);
    t.window.Click(IDC_STEP);
    FillRandom(t.dlg->m_cells, 1);
    FillRandom(t.dlg->m_next, 2);
    const std::vector<COLORREF> next = Plane(t.dlg->m_next);
    t.SetZoom(3);
    t.dlg->m_viewX = 7;
    t.dlg->m_viewY = 4;
    // Spoil the range, so that only Reset can bring it back.
    t.dlg->m_progress.SetRange32(5, 6);
    t.window.ClearRecords();

    t.window.Click(IDC_RESET);

    const std::string range = Tagged("range ", 3 * live.cx);
    EXPECT_EQ(JobTrace(t),
              Join({Lock(false, true), {range, "paint", "1008=0"}, LAST_FRAME, Lock(true, true)}))
        << live.cx << " x " << live.cy;
    EXPECT_EQ(t.window.ProgressLower(), 0);
    EXPECT_EQ(t.window.ProgressUpper(), 3 * live.cx);
    EXPECT_EQ(t.window.ProgressPositions().back(), 0);
    EXPECT_EQ(t.dlg->m_generation, 0);
    EXPECT_EQ(Plane(t.dlg->m_cells), std::vector<COLORREF>(GRID_CELLS, CELL_WHITE));
    EXPECT_EQ(Plane(t.dlg->m_next), next);
    EXPECT_EQ(t.dlg->m_zoom, 3);
    EXPECT_EQ(t.dlg->m_viewX, 7);
    EXPECT_EQ(t.dlg->m_viewY, 4);
    EXPECT_EQ(t.window.Text(IDC_ZOOM), "x1");
    ExpectAllUnlocked(t);

    // The count starts again from the reset.
    for (int n = 0; n < 3; ++n) t.window.Click(IDC_STEP);
    EXPECT_EQ(t.window.Text(IDC_GENERATION), "3");
  }
}

// The job's reads of the Auto check box are scripted: OnAuto's own read sees the click, the
// job's next `on` reads see the box on and every later read sees it off.
TEST(JobRunner, AutoTestsTheCheckBoxBeforeEveryStep) {
  for (const int on : {0, 1, 3}) {
    TestWindow t;
    t.window.ClearRecords();
    int reads = 0;
    bool lockedAsAuto = true;
    t.window.OnCheckRead([&](int id, int stored) {
      if (id != IDC_AUTO) return stored;
      if (++reads == 1) return stored;
      // While Auto runs only the check box itself stays usable.
      lockedAsAuto = lockedAsAuto && t.window.Enabled(IDC_AUTO) && !t.window.Enabled(IDC_STEP) &&
                     !t.window.Enabled(IDC_COLOR);
      return reads - 1 <= on ? 1 : 0;
    });

    t.window.Click(IDC_AUTO);

    // No paint comes here, so no generation but the last is drawn.
    EXPECT_EQ(JobTrace(t), Join({Lock(false, false), Counted(1, on), on > 0 ? LAST_DRAWN : Trace{},
                                 LAST_FRAME, Lock(true, true)}))
        << on << " steps";
    EXPECT_EQ(reads, on + 2) << "one read by OnAuto, one before every step, one that stops";
    EXPECT_TRUE(lockedAsAuto);
    EXPECT_EQ(t.dlg->m_generation, on);
    EXPECT_EQ(t.window.Text(IDC_GENERATION), std::to_string(on));
    ExpectAllUnlocked(t);
  }
}

// Auto draws a generation only when the window will take it as a new frame: the paint side has
// taken the last one published, a display refresh ago or more. Every generation is still
// counted; one left undrawn moves the progress bar through its compute and copy thirds and
// back to 0, and the last one is drawn before the job ends, so the picture left is exact.
TEST(JobRunner, AutoDrawsOnlyTheGenerationsAPaintWillTake) {
  // Before each generation: whether a paint takes the frame on show ('p') or none comes ('-').
  for (const std::string paints : {"-", "p", "--", "pp", "-p-p-", "p--p", "ppp-"}) {
    TestWindow t;
    FillRandom(t.dlg->m_cells, 3);
    // One Step's positions: compute and copy, the redraw's third, and back to 0.
    t.window.ClearRecords();
    t.window.Click(IDC_STEP);
    const std::vector<int> step = t.window.ProgressPositions();
    const int width = t.dlg->m_width;
    const auto redraw =
        std::find_if(step.begin(), step.end(), [&](int p) { return p >= 2 * width; });
    ASSERT_NE(redraw, step.end());
    ASSERT_EQ(step.back(), 0);
    const std::vector<int> computeAndCopy(step.begin(), redraw);
    const std::vector<int> redrawOnly(redraw, step.end() - 1);
    const std::vector<COLORREF> cells = Plane(t);

    t.window.ClearRecords();
    std::size_t reads = 0;
    t.window.OnCheckRead([&](int id, int stored) {
      if (id != IDC_AUTO || ++reads == 1) return stored;
      if (reads - 2 >= paints.size()) return 0;
      if (paints[reads - 2] == 'p') {
        std::this_thread::sleep_for(std::chrono::milliseconds(6));
        t.dlg->OnPaint();
      }
      return 1;
    });
    t.window.Click(IDC_AUTO);

    Trace expected = Lock(false, false);
    std::vector<int> positions;
    const int last = static_cast<int>(paints.size());
    for (int n = 1; n <= last; ++n) {
      const bool drawn = paints[static_cast<std::size_t>(n - 1)] == 'p';
      if (drawn) expected.push_back("paint");
      expected.push_back(Tagged("1008=", 1 + n));
      positions.insert(positions.end(), computeAndCopy.begin(), computeAndCopy.end());
      if (drawn) positions.insert(positions.end(), redrawOnly.begin(), redrawOnly.end());
      positions.push_back(0);
    }
    if (paints.back() != 'p') {
      expected.push_back("paint");
      positions.insert(positions.end(), redrawOnly.begin(), redrawOnly.end());
      positions.push_back(0);
    }
    expected = Join({expected, LAST_FRAME, Lock(true, true)});
    EXPECT_EQ(JobTrace(t), expected) << paints;
    EXPECT_EQ(t.window.ProgressPositions(), positions) << paints;
    EXPECT_EQ(t.dlg->m_generation, 1 + last);

    // The picture left is the last generation's, pixel for pixel: the same field stepped and
    // drawn as a single Step draws it.
    TestWindow same;
    std::copy(cells.begin(), cells.end(), same.dlg->m_cells);
    for (int n = 0; n < last; ++n) same.window.Click(IDC_STEP);
    int wrong = 0;
    for (int y = 0; y < t.dlg->m_height; ++y) {
      for (int x = 0; x < width; ++x) wrong += t.Pixel(x, y) != same.Pixel(x, y);
    }
    EXPECT_EQ(wrong, 0) << paints;
    ExpectAllUnlocked(t);
  }
}

// A pen stroke while Auto has left generations undrawn goes onto the newest generation: the
// whole view is redrawn, not one cell drawn onto an older picture.
TEST(JobRunner, ThePenDuringAutoDrawsOntoTheNewestGeneration) {
  TestWindow t;
  FillRandom(t.dlg->m_cells, 4);
  int reads = 0;
  const CRect& picture = t.dlg->m_picture;
  t.window.OnCheckRead([&](int id, int stored) {
    if (id != IDC_AUTO) return stored;
    ++reads;
    if (reads == 3) {
      // After one undrawn generation, the pen paints the top-left cell.
      t.dlg->m_penR = 10;
      t.dlg->m_penG = 20;
      t.dlg->m_penB = 30;
      t.dlg->PaintCellAt(picture.left, picture.top);
      int wrong = 0;
      for (int y = 0; y < t.dlg->m_height; ++y) {
        for (int x = 0; x < t.dlg->m_width; ++x) {
          wrong += t.Pixel(x, y) != t.dlg->m_cells[CellIndex(x, y)];
        }
      }
      EXPECT_EQ(wrong, 0) << "the picture is the newest generation with the pen's cell";
      EXPECT_EQ(t.Pixel(0, 0), RGB(10, 20, 30));
    }
    return reads <= 3 ? stored : 0;
  });
  t.window.Click(IDC_AUTO);
  EXPECT_EQ(t.dlg->m_generation, 2);
}

TEST(JobRunner, TurningAutoOffDisablesTheCheckBoxAtOnceAndTheJobUnlocksAll) {
  TestWindow t;
  t.window.ClearRecords();
  int jobReads = 0;
  bool clicking = false;
  t.window.OnCheckRead([&](int id, int stored) {
    if (id != IDC_AUTO || clicking) return stored;
    // OnAuto reads once, then the job before each step; the user turns Auto off during the
    // second step, so the job's test before the third finds the box off.
    if (++jobReads == 4) {
      clicking = true;
      t.window.Click(IDC_AUTO);
      clicking = false;
      return t.window.Checked(IDC_AUTO) ? 1 : 0;
    }
    // Should the click not have reached the check box, stop rather than run forever.
    return jobReads > 10 ? 0 : stored;
  });

  t.window.Click(IDC_AUTO);

  const Trace autoOff = {Tagged("-", IDC_AUTO)};
  EXPECT_EQ(JobTrace(t), Join({Lock(false, false), Counted(1, 2), autoOff, LAST_DRAWN, LAST_FRAME,
                               Lock(true, true)}));
  EXPECT_FALSE(t.window.Checked(IDC_AUTO));
  EXPECT_EQ(t.window.Text(IDC_GENERATION), "2");
  ExpectAllUnlocked(t);
}

// A paint that comes while a job holds the field cannot take the new frame and shows the one
// before; whatever the moment, the screen must end on the job's last picture.
TEST(JobRunner, TheScreenEndsOnTheLastPictureEvenWhenAPaintCameMidway) {
  for (const int command : {IDC_RESET, IDC_STEP, IDC_AUTO}) {
    TestWindow t;
    // On screen: a random field, unlike what any of the jobs leaves.
    FillRandom(t.dlg->m_cells, 5);
    {
      std::scoped_lock lock(t.dlg->m_fieldLock);
      t.dlg->RedrawView();
      t.dlg->m_shown.Publish(t.dlg->m_backBitmap);
    }
    t.window.Paint();
    int reads = 0;
    t.window.OnCheckRead(
        [&](int id, int stored) { return id == IDC_AUTO && ++reads > 2 ? 0 : stored; });
    t.window.PaintOnEveryRequest(true);

    t.window.Click(command);

    const CRect& picture = t.dlg->m_picture;
    const int clientWidth = DialogClientSizePixels(MAIN_DIALOG).cx;
    int wrong = 0;
    for (int y = 0; y < t.dlg->m_height; ++y) {
      for (int x = 0; x < t.dlg->m_width; ++x) {
        const std::size_t at =
            static_cast<std::size_t>(picture.top + y) * clientWidth + picture.left + x;
        wrong += t.window.Screen()[at] != t.Pixel(x, y);
      }
    }
    EXPECT_EQ(wrong, 0) << "pixels left from the picture before command " << command;
  }
}

TEST(JobRunner, GoToJumpsAsAJobOnTheCourseOfOneStep) {
  TestWindow stepped;
  TestWindow jumped;
  FillRandom(stepped.dlg->m_cells, 11);
  FillRandom(jumped.dlg->m_cells, 11);
  stepped.window.Click(IDC_STEP);
  jumped.window.Click(IDC_STEP);
  // The reference: 37 single generations of the same field.
  std::vector<COLORREF> cur = Plane(jumped.dlg->m_cells), next = Plane(jumped.dlg->m_next);
  for (int n = 1; n < 37; ++n) {
    ReferenceTwoPhaseGeneration(cur.data(), next.data(), 372, 297, CProgressSink());
  }
  stepped.window.ClearRecords();
  jumped.window.ClearRecords();

  stepped.window.Click(IDC_STEP);
  GoTo(jumped, "37");

  EXPECT_EQ(JobTrace(jumped),
            Join({Lock(false, true), {"paint", "1008=37"}, LAST_FRAME, Lock(true, true)}));
  // The positions 0 to 2 x width - 1, the redraw's, then 0: those of one step.
  EXPECT_EQ(jumped.window.ProgressPositions(), stepped.window.ProgressPositions());
  EXPECT_EQ(jumped.window.ProgressPositions().back(), 0);
  EXPECT_EQ(jumped.dlg->m_generation, 37);
  EXPECT_EQ(jumped.window.Text(IDC_GENERATION), "37");
  EXPECT_EQ(Plane(jumped.dlg->m_cells), cur);
  int unlike = 0;
  for (int y = 0; y < 297; ++y) {
    for (int x = 0; x < 372; ++x) unlike += jumped.Pixel(x, y) != jumped.Cell(x, y);
  }
  EXPECT_EQ(unlike, 0) << "back-buffer pixels unlike the new field";
  ExpectAllUnlocked(jumped);
  EXPECT_TRUE(jumped.window.MenuEntryEnabled(IDM_GOTO));

  // The last generation offered, and a step on from it.
  GoTo(jumped, "1000000000000000000");
  EXPECT_EQ(jumped.dlg->m_generation, GOTO_LAST_GENERATION);
  EXPECT_EQ(jumped.window.Text(IDC_GENERATION), "1000000000000000000");
  jumped.window.Click(IDC_STEP);
  EXPECT_EQ(jumped.window.Text(IDC_GENERATION), "1000000000000000001");
}

// While a job has the commands locked, the Go-to command opens nothing, however it comes.
TEST(JobRunner, GoToDoesNothingWhileTheCommandsAreLocked) {
  TestWindow t;
  t.dlg->EnableControls(false, true);
  EXPECT_FALSE(t.window.MenuEntryEnabled(IDM_GOTO));
  t.dlg->OnSysCommand(IDM_GOTO, 0);
  EXPECT_EQ(t.platform.ModalRuns(), std::vector<UINT>{});
  EXPECT_EQ(t.window.Text(IDC_GENERATION), "0");
}

// While a job has every command locked, a click on one does nothing: no job starts, no dialog
// opens, and the field, the zoom and the pen stay as they were.
TEST(JobRunner, ALockedCommandDoesNothingWhenClicked) {
  TestWindow t;
  t.window.AnswerOpenFile("/pictures/field.bmp");
  t.dlg->EnableControls(false, false);
  const int started = t.platform.ThreadsStarted();
  const std::vector<COLORREF> cells = Plane(t);
  t.window.ClearRecords();
  // Auto first: should a click get through, Auto started later would run for ever.
  for (const int id : {IDC_AUTO, IDC_STEP, IDC_RESET, IDC_LOAD_IMAGE, IDC_ZOOM_IN, IDC_ZOOM_OUT,
                       IDC_FILL, IDC_COLOR}) {
    t.window.Click(id);
  }
  EXPECT_EQ(t.platform.ThreadsStarted(), started);
  EXPECT_FALSE(t.window.Checked(IDC_AUTO));
  EXPECT_EQ(Plane(t), cells);
  EXPECT_EQ(t.dlg->m_zoom, 1);
  EXPECT_FALSE(t.window.LastColorInitial().has_value()) << "the colour chooser opened";
  EXPECT_EQ(t.window.Events().size(), 0u);
}

TEST(JobRunner, AWorkerThatCannotStartLeavesTheControlsUnlocked) {
  // 0 stands for Go to, with 5 as its target.
  for (const int command : {IDC_STEP, IDC_RESET, IDC_AUTO, 0}) {
    TestWindow t;
    t.window.Click(IDC_STEP);
    t.platform.FailThreadStarts(true);
    const int started = t.platform.ThreadsStarted();
    t.window.ClearRecords();

    if (command == 0) {
      GoTo(t, "5");
    } else {
      t.window.Click(command);
    }

    const std::vector<int> unlocked(std::begin(ALL_LOCKED), std::end(ALL_LOCKED));
    EXPECT_EQ(t.window.EnableSequence(true), unlocked) << "command " << command;
    EXPECT_EQ(t.platform.ThreadsStarted(), started);
    EXPECT_FALSE(t.window.Checked(IDC_AUTO)) << "command " << command;
    EXPECT_EQ(t.window.Text(IDC_GENERATION), "1");
    ExpectAllUnlocked(t);
    EXPECT_TRUE(t.window.MenuEntryEnabled(IDM_GOTO)) << "command " << command;
  }
}

TEST(JobRunner, JobsOnRealThreadsGiveTheSameResultsAsInline) {
  using Threads = CRecordingPlatform::Threads;
  // Every dialog starts its jobs on the platform made last, so the inline Step runs on a
  // platform of its own before the real one is made.
  Trace inlineTrace;
  std::vector<COLORREF> inlineCells, inlinePixels;
  {
    TestWindow inlined;
    FillRandom(inlined.dlg->m_cells, 9);
    inlined.window.ClearRecords();
    inlined.window.Click(IDC_STEP);
    inlineTrace = JobTrace(inlined);
    inlineCells = Plane(inlined.dlg->m_cells);
    for (int y = 0; y < 297; ++y) {
      for (int x = 0; x < 372; ++x) inlinePixels.push_back(inlined.Pixel(x, y));
    }
  }
  TestWindow real(std::nullopt, Threads::Real);
  // The start-up Reset ran on a thread of its own.
  EXPECT_EQ(real.window.Text(IDC_GENERATION), "0");
  EXPECT_EQ(real.window.ProgressUpper(), 3 * 372);
  ExpectAllUnlocked(real);

  FillRandom(real.dlg->m_cells, 9);
  real.window.ClearRecords();
  real.window.Click(IDC_STEP);
  real.platform.JoinWorkers();

  EXPECT_EQ(Plane(real.dlg->m_cells), inlineCells);
  EXPECT_EQ(JobTrace(real), inlineTrace);
  EXPECT_EQ(real.window.Text(IDC_GENERATION), "1");
  for (int y = 0; y < 297; ++y) {
    for (int x = 0; x < 372; ++x) {
      ASSERT_EQ(real.Pixel(x, y), inlinePixels[static_cast<std::size_t>(y) * 372 + x])
          << x << "," << y;
    }
  }
  ExpectAllUnlocked(real);

  // Auto on its worker, its check box read from that thread.
  std::atomic<int> reads{0};
  real.window.OnCheckRead([&](int id, int stored) {
    if (id != IDC_AUTO) return stored;
    return ++reads <= 4 ? stored : 0;
  });
  real.window.ClearRecords();
  real.window.Click(IDC_AUTO);
  real.platform.JoinWorkers();
  EXPECT_EQ(JobTrace(real),
            Join({Lock(false, false), Counted(2, 4), LAST_DRAWN, LAST_FRAME, Lock(true, true)}));
  ExpectAllUnlocked(real);
}

}  // namespace
