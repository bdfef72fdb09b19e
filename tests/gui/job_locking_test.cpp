// The command controls around jobs on the real Qt layer, where a worker's unlock meets the
// user's input: a job unlocks every control in one step, so a command pressed the moment one
// is usable finds all of them usable and no second job can start; a disabled command stays
// out of reach of the keyboard; and an idle window keeps no timer of its own.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <vector>

#include "tests/gui/gui_session.h"

namespace {

// Watches the command controls: a control that becomes enabled while "&Step" is still
// disabled is part of an unlock that input could split; onStepEnabled runs as the next event
// after "&Step" becomes enabled, the first moment the user could press it.
class UnlockWatch : public QObject {
 public:
  UnlockWatch(GuiSession& s, std::function<void()> onStepEnabled)
      : m_s(s), m_onStepEnabled(std::move(onStepEnabled)) {
    for (int id : COMMAND_CONTROLS) s.Control(id)->installEventFilter(this);
  }
  ~UnlockWatch() override {
    for (int id : COMMAND_CONTROLS) {
      if (QWidget* w = m_s.Control(id)) w->removeEventFilter(this);
    }
  }
  int splitUnlocks = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* w = qobject_cast<QWidget*>(watched);
    if (event->type() != QEvent::EnabledChange || w == nullptr || !w->isEnabled()) return false;
    QWidget* step = m_s.Control(IDC_STEP);
    if (w == step) {
      QTimer::singleShot(0, this, m_onStepEnabled);
    } else if (!step->isEnabled()) {
      ++splitUnlocks;
    }
    return false;
  }

 private:
  GuiSession& m_s;
  std::function<void()> m_onStepEnabled;
};

TEST(JobLocking, AStepPressedTheMomentStepUnlocksFindsEveryCommandUnlocked) {
  constexpr int ROUNDS = 40;
  GuiSession s;
  s.Run([&](CQtDialogWindow& window) {
    int rounds = 0;
    std::vector<int> stillLocked;
    int mostJobs = 0;
    UnlockWatch watch(s, [&] {
      for (int id : COMMAND_CONTROLS) {
        if (!s.Control(id)->isEnabled()) stillLocked.push_back(id);
      }
      if (++rounds < ROUNDS) {
        s.Click(IDC_STEP);
        mostJobs = std::max(mostJobs, s.Platform().RunningWorkers(&window));
      }
    });
    s.Click(IDC_STEP);
    ASSERT_TRUE(WaitUntil([&] { return rounds >= ROUNDS && s.Idle(); }))
        << "only " << rounds << " rounds";
    EXPECT_TRUE(stillLocked.empty())
        << stillLocked.size() << " controls were still locked when Step could be pressed";
    EXPECT_EQ(watch.splitUnlocks, 0) << "controls unlocked while Step was locked";
    // The job just unlocked may not have returned yet; a third would be one running beside.
    EXPECT_LE(mostJobs, 2);
    EXPECT_EQ(s.Dlg().m_generation, ROUNDS);
  });
}

TEST(JobLocking, EnterOnTheAutoBoxDuringAutoRunsNoStep) {
  GuiSession s;
  s.Run([&](CQtDialogWindow& window) {
    auto* autoBox = s.ControlAs<QPushButton>(IDC_AUTO);
    autoBox->setFocus(Qt::TabFocusReason);
    s.Click(IDC_AUTO);
    ASSERT_TRUE(WaitUntil([&] { return GenerationLabel(s) >= 2; }));
    for (int n = 0; n < 5; ++n) {
      PressKey(window.focusWidget(), Qt::Key_Return);
      // A Step would have locked the Auto box with the rest and run beside Auto.
      EXPECT_TRUE(autoBox->isEnabled());
      EXPECT_TRUE(autoBox->isChecked());
      EXPECT_EQ(s.Platform().RunningWorkers(&window), 1);
    }
    s.Click(IDC_AUTO);
    ASSERT_TRUE(s.WaitIdle());
  });
}

// Counts the timer events of the whole application while it lives.
class TimerCount : public QObject {
 public:
  TimerCount() { QCoreApplication::instance()->installEventFilter(this); }
  ~TimerCount() override { QCoreApplication::instance()->removeEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    count += event->type() == QEvent::Timer;
    return false;
  }
};

TEST(JobLocking, AnIdleWindowWakesForNothing) {
  GuiSession s;
  s.Run([&](CQtDialogWindow& window) {
    const auto restsAfter = [&](const char* what) {
      EXPECT_TRUE(WaitUntil([&] { return !window.PumpRunning(); }))
          << "the pump still runs after " << what;
      TimerCount timers;
      ServeEventsFor(300);
      EXPECT_EQ(timers.count, 0) << "timer events in an idle window after " << what;
    };
    restsAfter("the first Reset");
    s.Click(IDC_STEP);
    EXPECT_TRUE(window.PumpRunning()) << "a job's progress is shown by the pump";
    ASSERT_TRUE(s.WaitIdle());
    restsAfter("a Step");
    s.Click(IDC_ZOOM_IN);
    restsAfter("a zoom's redraw");
    EXPECT_EQ(s.ControlAs<QProgressBar>(IDC_PROGRESS)->value(), 0);
  });
}

}  // namespace
