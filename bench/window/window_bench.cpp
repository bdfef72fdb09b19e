// window_bench: the real main window (CQtPlatform, CAutomatonDlg, DoModal) on Qt's offscreen
// platform, measured as the user would feel it: the time from DoModal to the first frame, and
// for zoom 1, 6 and 40 the generations per second under Auto, against Step called back to back
// on the same window, and how long the user-interface thread is held meanwhile; then how often
// the idle window wakes its user-interface thread.
#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/syscall.h>
#include <unistd.h>

#include "core/cell_grid.h"
#include "platform/qt/qt_dialog_window.h"
#include "platform/qt/qt_platform.h"
#include "shell/automaton_dlg.h"
#include "shell/resource_ids.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int ZOOMS[] = {1, 6, 40};
constexpr int AUTO_MS = 2000;
constexpr int DIRECT_MS = 300;
// Only a broken build takes this long; the bench then says so and ends.
constexpr int DEADLINE_MS = 120000;
constexpr double GOAL_ZOOM1_GENERATIONS = 5000;
constexpr double GOAL_AUTO_SHARE = 0.9;
constexpr double GOAL_BLOCKED_MS = 5;
constexpr int IDLE_MS = 3000;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}
double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// Times each event dispatched by an event loop, nested dispatches counted in their parent's.
class TimingApplication : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    if (m_depth++ > 0) {
      const bool handled = QApplication::notify(receiver, event);
      --m_depth;
      return handled;
    }
    const Clock::time_point start = Clock::now();
    const bool handled = QApplication::notify(receiver, event);
    --m_depth;
    if (countingIdle) ++idleEvents;
    if (measuring) {
      const Clock::duration took = Clock::now() - start;
      longest = std::max(longest, took);
      busy += took;
    }
    return handled;
  }

  bool measuring = false;
  bool countingIdle = false;
  int idleEvents = 0;
  Clock::duration longest{};
  // All the time the user-interface thread spent dispatching events while measuring.
  Clock::duration busy{};

 private:
  int m_depth = 0;
};

struct ZoomFigures {
  int zoom = 0;
  double autoPerSecond = 0;
  double directPerSecond = 0;
  double framesPerSecond = 0;
  double blockedMs = 0;    // longest gap between 1 ms timer ticks, less the 1 ms
  double blocked99Ms = 0;  // the same at the 99th percentile of the gaps
  double longestEventMs = 0;
  double uiBusyShare = 0;  // of the user-interface thread's time, dispatching events
};

// Sees the window's paints: when the first ones came, and how many while measuring.
class PaintWatcher : public QObject {
 public:
  PaintWatcher(CAutomatonDlg& dlg, Clock::time_point start) : m_dlg(dlg), m_start(start) {}

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    const Clock::time_point now = Clock::now();
    if (firstFrameMs < 0) {
      firstFrameMs = Ms(now - m_start);
      firstFrameAt = now;
    }
    if (firstResetFrameMs < 0) {
      // The first Reset holds the field lock while it draws, so under the lock the back
      // buffer is either all purple still or all white.
      bool drawn;
      {
        std::scoped_lock lock(m_dlg.m_fieldLock);
        drawn = m_dlg.m_backBitmap.IsCreated() && m_dlg.m_backBitmap.GetPixel(0, 0) == CELL_WHITE;
      }
      if (drawn) firstResetFrameMs = Ms(now - m_start);
    }
    if (counting) ++paints;
    return false;
  }

  double firstFrameMs = -1;
  Clock::time_point firstFrameAt{};
  double firstResetFrameMs = -1;
  bool counting = false;
  int paints = 0;

 private:
  CAutomatonDlg& m_dlg;
  Clock::time_point m_start;
};

// The measurement, run as a chain of timer callbacks from the modal loop itself, so that every
// event it times is dispatched by that loop as it would be for the user.
class WindowBench {
 public:
  WindowBench(TimingApplication& app, Clock::time_point processStart)
      : m_app(app), m_processStart(processStart), m_dlg(std::make_unique<CAutomatonDlg>()) {}

  int Run() {
    m_start = Clock::now();
    m_platform.SetWindowObserver([this](CQtDialogWindow& window) {
      if (m_window != nullptr) return;
      m_window = &window;
      m_paints = std::make_unique<PaintWatcher>(*m_dlg, m_start);
      window.installEventFilter(m_paints.get());
      WhenIdle([this] { MeasureZoom(0); });
    });
    m_ticker.setTimerType(Qt::PreciseTimer);
    m_ticker.setInterval(1);
    QObject::connect(&m_ticker, &QTimer::timeout, [this] { Tick(); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [this] {
      std::printf("window_bench: no result within %d s; giving up\n", DEADLINE_MS / 1000);
      m_failed = true;
      End();
    });
    watchdog.start(DEADLINE_MS);
    m_dlg->DoModal();
    m_platform.SetWindowObserver(nullptr);
    if (m_failed) return 1;
    Print();
    return 0;
  }

 private:
  bool Idle() const {
    return m_window->Core().IsControlEnabled(IDC_STEP) &&
           m_window->Core().IsControlEnabled(IDC_AUTO) && m_window->Core().GetCheck(IDC_AUTO) == 0;
  }

  // Calls next once no job runs, polling from the modal loop.
  void WhenIdle(std::function<void()> next) {
    auto* poll = new QTimer(m_window);
    poll->setInterval(1);
    QObject::connect(poll, &QTimer::timeout, [this, poll, next] {
      if (!Idle()) return;
      poll->stop();
      poll->deleteLater();
      next();
    });
    poll->start();
  }

  void Click(int id) { static_cast<QPushButton*>(m_window->ControlWidget(id))->click(); }

  int Generation() {
    std::scoped_lock lock(m_dlg->m_fieldLock);
    return m_dlg->m_generation;
  }

  void SetZoom(int zoom) {
    while (m_dlg->m_zoom < zoom) Click(IDC_ZOOM_IN);
    while (m_dlg->m_zoom > zoom) Click(IDC_ZOOM_OUT);
  }

  void FillRandom() {
    std::scoped_lock lock(m_dlg->m_fieldLock);
    for (COLORREF& c : m_dlg->m_cells) c = m_rng() & 0xFFFFFFu;
    m_dlg->RedrawView();
  }

  // Step back to back on this thread, no worker and no event loop: the window's own ceiling.
  double DirectStepsPerSecond() {
    const Clock::time_point start = Clock::now();
    int steps = 0;
    while (Clock::now() - start < std::chrono::milliseconds(DIRECT_MS)) {
      m_dlg->Step();
      ++steps;
    }
    return steps / Seconds(Clock::now() - start);
  }

  void Tick() {
    const Clock::time_point now = Clock::now();
    if (m_app.measuring && m_haveTick && m_gaps.size() < m_gaps.capacity()) {
      m_gaps.push_back(Ms(now - m_lastTick));
    }
    m_lastTick = now;
    m_haveTick = true;
  }

  // The gap at this fraction of the sorted gaps, less the timer's own 1 ms.
  double BlockedAt(double fraction) {
    if (m_gaps.empty()) return 0;
    std::sort(m_gaps.begin(), m_gaps.end());
    const auto k = std::min(m_gaps.size() - 1, static_cast<std::size_t>(fraction * m_gaps.size()));
    return std::max(0.0, m_gaps[k] - 1.0);
  }

  // The thread's voluntary context switches: each is a sleep, so each wake-up follows one.
  static long VoluntarySwitches(long tid) {
    std::ifstream status("/proc/self/task/" + std::to_string(tid) + "/status");
    std::string key;
    long value = -1;
    while (status >> key) {
      if (key == "voluntary_ctxt_switches:") {
        status >> value;
        break;
      }
    }
    return value;
  }

  // The idle window: once the pump has stopped, another thread counts the user-interface
  // thread's wake-ups over a few seconds in which nothing happens, then hands the count back.
  void MeasureIdle() {
    auto* poll = new QTimer(m_window);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [this, poll] {
      if (m_window->PumpRunning()) return;
      poll->stop();
      poll->deleteLater();
      const long uiThread = ::syscall(SYS_gettid);
      m_app.idleEvents = 0;
      m_app.countingIdle = true;
      m_idleCounter = std::thread([this, uiThread] {
        const long before = VoluntarySwitches(uiThread);
        std::this_thread::sleep_for(std::chrono::milliseconds(IDLE_MS));
        const long after = VoluntarySwitches(uiThread);
        QMetaObject::invokeMethod(
            m_window,
            [this, before, after] {
              m_app.countingIdle = false;
              m_idleWakeups = (after - before) * 1000.0 / IDLE_MS;
              m_idleEventsPerSecond = m_app.idleEvents * 1000.0 / IDLE_MS;
              m_idleCounter.join();
              End();
            },
            Qt::QueuedConnection);
      });
    });
    poll->start();
  }

  void MeasureZoom(std::size_t index) {
    if (index == std::size(ZOOMS)) {
      MeasureIdle();
      return;
    }
    ZoomFigures figures;
    figures.zoom = ZOOMS[index];
    SetZoom(figures.zoom);
    FillRandom();
    figures.directPerSecond = DirectStepsPerSecond();
    Click(IDC_AUTO);
    // Measuring starts in a callback of its own, so the click above is not counted.
    QTimer::singleShot(0, m_window, [this, index, figures] {
      const int firstGeneration = Generation();
      const Clock::time_point start = Clock::now();
      m_gaps.clear();
      // Reserved here, so that no tick allocates while it is timed.
      m_gaps.reserve(4 * AUTO_MS);
      m_haveTick = false;
      m_app.longest = {};
      m_app.busy = {};
      m_paints->paints = 0;
      m_paints->counting = true;
      m_ticker.start();
      m_app.measuring = true;
      QTimer::singleShot(AUTO_MS, m_window, [this, index, figures, firstGeneration, start] {
        m_app.measuring = false;
        m_paints->counting = false;
        m_ticker.stop();
        const double seconds = Seconds(Clock::now() - start);
        ZoomFigures done = figures;
        done.autoPerSecond = (Generation() - firstGeneration) / seconds;
        done.framesPerSecond = m_paints->paints / seconds;
        done.blockedMs = BlockedAt(1.0);
        done.blocked99Ms = BlockedAt(0.99);
        done.longestEventMs = Ms(m_app.longest);
        done.uiBusyShare = Seconds(m_app.busy) / seconds;
        m_results.push_back(done);
        Click(IDC_AUTO);
        // Step back to back once more after Auto and the mean of both taken, so that a change
        // of the machine's load during the run weighs on both sides of the ratio alike.
        WhenIdle([this, index] {
          ZoomFigures& last = m_results.back();
          last.directPerSecond = (last.directPerSecond + DirectStepsPerSecond()) / 2;
          MeasureZoom(index + 1);
        });
      });
    });
  }

  void End() {
    m_dlg->CheckDlgButton(IDC_AUTO, BST_UNCHECKED);
    m_dlg->EndDialog(IDCANCEL);
  }

  void Print() const {
    std::printf(
        "window_bench: the main window on Qt's offscreen platform, %dx%d cells of random "
        "colours\n\n",
        m_dlg->m_width, m_dlg->m_height);
    std::printf(
        "start-up: DoModal to the first frame %.1f ms, to the first frame after the first "
        "Reset %.1f ms\n",
        m_paints->firstFrameMs, m_paints->firstResetFrameMs);
    std::printf(
        "start-up: from the start of main, before the application object, to the first "
        "frame %.1f ms\n\n",
        Ms(m_paints->firstFrameAt - m_processStart));
    std::printf("%5s %11s %13s %12s %9s %22s %14s %8s\n", "zoom", "Auto gen/s", "direct gen/s",
                "Auto/direct", "frames/s", "UI blocked ms max/p99", "longest event", "UI busy");
    std::printf("%5s %11s %13s %12s %9s %22s %14s %8s\n", "", "", "", "", "",
                "(1 ms tick gap - 1 ms)", "ms", "");
    double worstBlocked = 0;
    double worst99 = 0;
    double zoom1 = 0;
    double worstShare = 1e9;
    for (const ZoomFigures& f : m_results) {
      std::printf("%5d %11.0f %13.0f %12.2f %9.1f %14.2f / %5.2f %14.2f %7.1f%%\n", f.zoom,
                  f.autoPerSecond, f.directPerSecond, f.autoPerSecond / f.directPerSecond,
                  f.framesPerSecond, f.blockedMs, f.blocked99Ms, f.longestEventMs,
                  100 * f.uiBusyShare);
      worstBlocked = std::max({worstBlocked, f.blockedMs, f.longestEventMs});
      worst99 = std::max(worst99, f.blocked99Ms);
      if (f.zoom == 1) zoom1 = f.autoPerSecond;
      worstShare = std::min(worstShare, f.autoPerSecond / f.directPerSecond);
    }
    std::printf(
        "\ndirect: Step called back to back on the user-interface thread of the same "
        "window, without\nthe worker or the event loop, just before and just after Auto (the "
        "mean); frames/s counts the window's "
        "paint events under Auto; UI busy is the share of the user-interface thread's time\n"
        "spent dispatching events (paints, control updates, timers) while Auto runs.\n");
    std::printf("\ngoal: zoom 1 at least %.0f generations per second under Auto: %s (%.0f)\n",
                GOAL_ZOOM1_GENERATIONS, zoom1 >= GOAL_ZOOM1_GENERATIONS ? "met" : "NOT MET", zoom1);
    std::printf("goal: Auto at least %.1f of Step back to back at every zoom: %s (lowest %.2f)\n",
                GOAL_AUTO_SHARE, worstShare >= GOAL_AUTO_SHARE ? "met" : "NOT MET", worstShare);
    std::printf(
        "goal: user-interface thread held at most %.0f ms under Auto: %s (worst %.2f ms, "
        "99th percentile %.2f ms)\n",
        GOAL_BLOCKED_MS, worstBlocked <= GOAL_BLOCKED_MS ? "met" : "NOT MET", worstBlocked,
        worst99);
    // Wake-ups are the thread's sleeps ended, counted before the counter's own report wakes it;
    // the events include that report and the clean-up of the poll that started the count.
    std::printf(
        "goal: an idle window wakes for nothing: %s (%.2f wake-ups per second over %d s; %.2f "
        "events dispatched per second, the measurement's own included)\n",
        m_idleWakeups == 0 ? "met" : "NOT MET", m_idleWakeups, IDLE_MS / 1000,
        m_idleEventsPerSecond);
  }

  TimingApplication& m_app;
  Clock::time_point m_processStart;
  std::unique_ptr<CAutomatonDlg> m_dlg;
  // Joins the workers before the window object above goes.
  CQtPlatform m_platform;
  CQtDialogWindow* m_window = nullptr;
  std::unique_ptr<PaintWatcher> m_paints;
  QTimer m_ticker;
  Clock::time_point m_start;
  Clock::time_point m_lastTick;
  bool m_haveTick = false;
  std::vector<double> m_gaps;
  std::vector<ZoomFigures> m_results;
  std::mt19937 m_rng{2024};
  bool m_failed = false;
  std::thread m_idleCounter;
  double m_idleWakeups = -1;
  double m_idleEventsPerSecond = -1;
};

}  // namespace

int main(int argc, char** argv) {
  const Clock::time_point processStart = Clock::now();
  // The window is measured offscreen unless another platform is asked for explicitly.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TimingApplication app(argc, argv);
  WindowBench bench(app, processStart);
  return bench.Run();
}
