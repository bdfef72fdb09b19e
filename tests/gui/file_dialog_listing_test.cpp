// The file-open dialog lists folders whose files must never be read to name their type: /proc
// (where a read of /proc/kmsg waits for kernel messages for ever), /dev, and a folder holding a
// FIFO named like a picture. The window must go on answering while they are listed. A read
// that blocks cannot be interrupted, so a watchdog thread ends the test program with a message
// when the user-interface thread stops answering.
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "tests/gui/gui_session.h"

namespace {

// The user-interface thread counts up while it serves events; the watchdog checks it moves.
class CWatchdog {
 public:
  explicit CWatchdog(const char* what) : m_what(what) {
    m_thread = std::thread([this] {
      long seen = -1;
      auto last = std::chrono::steady_clock::now();
      while (!m_stop.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const long now = m_beats.load();
        if (now != seen) {
          seen = now;
          last = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - last > std::chrono::seconds(5)) {
          std::fprintf(stderr, "FAILED: the window stopped answering while %s\n", m_what);
          std::fflush(stderr);
          std::_Exit(1);
        }
      }
    });
  }
  ~CWatchdog() {
    m_stop.store(true);
    m_thread.join();
  }
  void Beat() { m_beats.fetch_add(1); }

 private:
  const char* m_what;
  std::atomic<long> m_beats{0};
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

// Shows a folder in the dialog and serves events while its listing settles.
void ListFor(QFileDialog& dialog, CWatchdog& watchdog, const QString& folder) {
  dialog.setViewMode(QFileDialog::Detail);
  dialog.setDirectory(folder);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  while (std::chrono::steady_clock::now() < end) {
    watchdog.Beat();
    ServeEventsFor(20);
  }
  EXPECT_EQ(QDir(dialog.directory()).absolutePath(), QDir(folder).absolutePath());
}

TEST(FileDialog, ListingProcDevAndAFifoKeepsTheWindowAnswering) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString fifo = dir.filePath(QStringLiteral("picture.bmp"));
  ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);

  GuiSession s;
  s.Run([&](CQtDialogWindow&) {
    CWatchdog watchdog("the file dialog listed a folder");
    const bool opened = WithModal<QFileDialog>([&] { s.Click(IDC_LOAD_IMAGE); },
                                               [&](QFileDialog& dialog) {
                                                 ListFor(dialog, watchdog, QStringLiteral("/proc"));
                                                 ListFor(dialog, watchdog, QStringLiteral("/dev"));
                                                 ListFor(dialog, watchdog, dir.path());
                                                 dialog.reject();
                                               });
    EXPECT_TRUE(opened);
    EXPECT_TRUE(s.Idle());
  });
}

}  // namespace
