// The Win32 window-test session: the modal run with its script, the watchdog that ends a stuck
// run, the poll that answers modal windows, and helpers that drive and read the main window.
#include "tests/win32/win32_session.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/cell_grid.h"

namespace {

// A whole session only runs this long when something is stuck.
constexpr UINT SESSION_DEADLINE_MS = 60000;
constexpr UINT_PTR SCRIPT_TIMER = 0x5C01;

// Timer callbacks carry no pointer of their own, so StartScript and the watchdog find the running
// session here. Run sets it before DoModal and clears it afterwards.
Win32Session* g_session = nullptr;

using Clock = std::chrono::steady_clock;

// Takes at most one message and returns false on an empty queue, which tells the wait loops that
// they may sleep.
bool ServeOne() {
  MSG msg;
  if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  // The message may be for a child control, while IsDialogMessageW needs the dialog itself, hence
  // the root. A message without a window, such as a thread timer's, goes straight to dispatch,
  // which calls the timer's function.
  HWND top = msg.hwnd != nullptr ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  if (top != nullptr && ::IsDialogMessageW(top, &msg)) return true;
  ::TranslateMessage(&msg);
  ::DispatchMessageW(&msg);
  return true;
}

}  // namespace

std::vector<HWND> VisibleThreadWindows() {
  std::vector<HWND> windows;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND w, LPARAM list) -> BOOL {
        if (::IsWindowVisible(w)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(w);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  return windows;
}

namespace {

// Ends every window of this thread above the main window, then the main window itself.
void EndEverything(CAutomatonDlg& dlg, HWND main) {
  // The closes are posted, not sent, so this returns at once and each window meets its WM_CLOSE
  // when messages are next served.
  for (HWND w : VisibleThreadWindows()) {
    if (w != main) ::PostMessageW(w, WM_CLOSE, 0, 0);
  }
  dlg.CheckDlgButton(IDC_AUTO, BST_UNCHECKED);
  dlg.EndDialog(IDCANCEL);
}

// The modal answered now; modal runs nest, so the innermost is asked first.
struct ModalWatch {
  std::vector<HWND> before;
  const std::function<void(HWND)>* handle = nullptr;
  HWND seen = nullptr;
  // True while handle() runs. A handler that serves messages lets the timer fire again inside it,
  // and this flag stops that poll from going further.
  bool busy = false;
  Clock::time_point since = Clock::now();
  ModalWatch* outer = nullptr;
};
// Head of a list of watches that live in the stack frames of nested WithModal calls, innermost
// first.
ModalWatch* g_watch = nullptr;

// A new window goes to the innermost watch still waiting for one; a watch whose window is up
// and left open past the deadline has it closed.
void CALLBACK PollModal(HWND, UINT, UINT_PTR, DWORD) {
  // A window belongs to one watch only. Without this test an outer watch still waiting would take
  // the window an inner one already has, since that window is not in the outer's own before list.
  const auto seenByAny = [](HWND w) {
    for (ModalWatch* watch = g_watch; watch != nullptr; watch = watch->outer) {
      if (watch->seen == w) return true;
    }
    return false;
  };
  for (ModalWatch* watch = g_watch; watch != nullptr; watch = watch->outer) {
    // Returning, not continuing, also leaves the watches further out alone while this handler
    // runs.
    if (watch->busy) return;
    if (watch->seen == nullptr) {
      for (HWND w : VisibleThreadWindows()) {
        if (seenByAny(w) ||
            std::find(watch->before.begin(), watch->before.end(), w) != watch->before.end()) {
          continue;
        }
        watch->seen = w;
        watch->since = Clock::now();
        watch->busy = true;
        (*watch->handle)(w);
        watch->busy = false;
        // One new window a tick: the handler may have closed others in the list being walked.
        return;
      }
    } else if (Clock::now() - watch->since > std::chrono::milliseconds(WAIT_DEADLINE_MS) &&
               ::IsWindow(watch->seen) && ::IsWindowVisible(watch->seen)) {
      ADD_FAILURE() << "a modal window was left open: \"" << WindowText(watch->seen) << "\"";
      ::PostMessageW(watch->seen, WM_CLOSE, 0, 0);
      // Restarting the count gives a window that ignores WM_CLOSE another full deadline, instead
      // of a failure at every 10 ms tick.
      watch->since = Clock::now();
    }
  }
}

}  // namespace

bool WaitUntil(const std::function<bool()>& done, int deadlineMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(deadlineMs);
  // The condition is tested before the clock, so one that already holds succeeds even with a
  // deadline of 0.
  while (!done()) {
    if (Clock::now() > deadline) return false;
    if (!ServeOne()) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

void ServeMessagesFor(int ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  // The body runs before the clock is read, so even 0 ms serves one waiting message.
  do {
    if (!ServeOne()) std::this_thread::sleep_for(std::chrono::microseconds(200));
  } while (Clock::now() < end);
}

void ServeEventsFor(int ms) {
  ServeMessagesFor(ms);
}

bool WithModal(const std::function<void()>& open, const std::function<void(HWND)>& handle) {
  ModalWatch watch;
  watch.before = VisibleThreadWindows();
  watch.handle = &handle;
  watch.outer = g_watch;
  g_watch = &watch;
  // With no window the system picks the timer's id, so the returned one must be kept for
  // KillTimer. The modal loop inside open() dispatches the ticks, which is how handle() runs while
  // open() is still blocked.
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, PollModal);
  open();
  ::KillTimer(nullptr, timer);
  // The watch is a local, so it must leave the list before this frame ends.
  g_watch = watch.outer;
  return watch.seen != nullptr;
}

Win32Session::Win32Session() : m_dlg(std::make_unique<CAutomatonDlg>()) {}

Win32Session::~Win32Session() {
  TestPlatform().SetWindowObserver(nullptr);
}

// The dialog manager shows a modal dialog only once its message queue first runs empty, or
// after the first timer message it has dispatched, and that may be this timer's own: when the
// first Reset's requests keep the queue busy until the timer is due, the script would run
// against a window that is not shown yet, and end it without seeing it shown. So the script
// waits, a tick at a time, until the window is on the screen, as a user would.
void CALLBACK Win32Session::StartScript(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  if (!::IsWindowVisible(hwnd)) return;
  ::KillTimer(hwnd, id);
  Win32Session* s = g_session;
  if (s == nullptr || s->m_script == nullptr) return;
  EXPECT_TRUE(s->WaitIdle()) << "the first Reset never unlocked the controls";
  (*s->m_script)(hwnd);
  if (::IsWindow(hwnd) && ::IsWindowVisible(hwnd)) EndEverything(*s->m_dlg, hwnd);
}

INT_PTR Win32Session::Run(const std::function<void(HWND)>& script) {
  // Holding the field lock through OnInitDialog keeps the first Reset job from drawing until
  // beforeShow has seen the window as its initialisation left it.
  bool holding = true;
  m_dlg->m_fieldLock.lock();
  // Only the observer's first call counts; a second would unlock the field lock again and start
  // the script twice.
  bool first = true;
  g_session = this;
  m_script = &script;
  TestPlatform().SetWindowObserver([&](CWin32DialogWindow& window) {
    if (!first) return;
    first = false;
    m_window = &window;
    m_hwnd = window.Hwnd();
    if (beforeShow) beforeShow(m_hwnd);
    m_dlg->m_fieldLock.unlock();
    holding = false;
    ::SetTimer(m_hwnd, SCRIPT_TIMER, 0, StartScript);
  });
  const UINT_PTR watchdog =
      ::SetTimer(nullptr, 0, SESSION_DEADLINE_MS, [](HWND, UINT, UINT_PTR, DWORD) {
        if (g_session == nullptr || g_session->m_hwnd == nullptr) return;
        ADD_FAILURE() << "the session did not end in time; closing it";
        EndEverything(*g_session->m_dlg, g_session->m_hwnd);
      });
  const INT_PTR result = m_dlg->DoModal();
  ::KillTimer(nullptr, watchdog);
  // Still held only when the observer was never called, so the lock is released here instead.
  if (holding) m_dlg->m_fieldLock.unlock();
  // The observer refers to locals of this call and must not outlive it.
  TestPlatform().SetWindowObserver(nullptr);
  g_session = nullptr;
  m_script = nullptr;
  m_hwnd = nullptr;
  m_window = nullptr;
  return result;
}

std::string Win32Session::Text(int id) const {
  return WindowText(Item(id));
}

// The click is sent, so this returns only after its handler has. A click that opens a modal blocks
// here until that modal ends, which is why such clicks belong in WithModal's open().
void Win32Session::Click(int id) const {
  HWND button = Item(id);
  ASSERT_NE(button, nullptr) << "no control " << id;
  ::SendMessageW(button, BM_CLICK, 0, 0);
}

// Selects everything, deletes it with a backspace, then sends one WM_CHAR for each UTF-16 unit.
// Empty text therefore just clears the field. A failed assertion leaves this helper only, not the
// calling script.
void Win32Session::Type(int id, const std::string& text) const {
  HWND edit = Item(id);
  ASSERT_NE(edit, nullptr) << "no control " << id;
  ::SendMessageW(m_hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
  ::SendMessageW(edit, EM_SETSEL, 0, -1);
  ::SendMessageW(edit, WM_CHAR, VK_BACK, 1);
  for (wchar_t c : win32::Widen(text)) ::SendMessageW(edit, WM_CHAR, c, 1);
}

bool Win32Session::Idle() const {
  for (int id : COMMAND_CONTROLS) {
    if (!Enabled(id)) return false;
  }
  return true;
}

COLORREF Win32Session::ShownPixel(int x, int y) const {
  ::UpdateWindow(m_hwnd);
  HDC dc = ::GetDC(m_hwnd);
  const WIN_COLORREF c = ::GetPixel(dc, x, y);
  ::ReleaseDC(m_hwnd, dc);
  // The system's colour value keeps red in the low byte, as ours does.
  return static_cast<COLORREF>(c & 0xFFFFFF);
}

std::string WindowText(HWND w) {
  if (w == nullptr) return {};
  const int length = ::GetWindowTextLengthW(w);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = ::GetWindowTextW(w, text.data(), length + 1);
  // The count actually copied is used, which keeps the terminator out: "OK" has length 2, a buffer
  // of 3 and got 2.
  return win32::Narrow(text.c_str(), got);
}

std::string ClassOf(HWND w) {
  wchar_t name[64] = L"";
  const int n = ::GetClassNameW(w, name, 64);
  return win32::Narrow(name, n);
}

// The rectangle is mapped from the screen as two corner points. With the parent's client origin at
// 100,200 on the screen, a left top of 110,220 becomes 10,20.
RECT RectIn(HWND w, HWND parent) {
  RECT r{};
  ::GetWindowRect(w, &r);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void PressKey(UINT vk) {
  HWND target = ::GetFocus();
  if (target == nullptr) target = ::GetActiveWindow();
  ASSERT_NE(target, nullptr) << "no window to take the key";
  // The key messages carry the scan code from bit 16 up and a repeat count of 1 in the low bits;
  // the release also sets the top two bits, for a key that was down and is going up. Scan code
  // 0x3B gives 0x003B0001 and 0xC03B0001.
  const UINT scan = ::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
  ::PostMessageW(target, WM_KEYDOWN, vk, 1 | (scan << 16));
  ::PostMessageW(target, WM_KEYUP, vk, 1 | (scan << 16) | (3u << 30));
  // Served up to the release and no further: what the key started (a job's requests, posted
  // after these) is left for the test to look at before it is served.
  for (int guard = 0; guard < 1000; ++guard) {
    MSG msg;
    // The queue can run empty before the release is seen here, as when a modal opened by the key
    // has served it in its own loop.
    if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) break;
    HWND top = msg.hwnd != nullptr ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    if (top == nullptr || !::IsDialogMessageW(top, &msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    if (msg.message == WM_KEYUP && msg.wParam == vk) break;
  }
}

void PressHardwareKey(UINT vk) {
  PressHardwareKey(vk, {});
}

void PressHardwareKey(UINT vk, std::initializer_list<UINT> held) {
  std::vector<INPUT> keys;
  const auto key = [&keys](UINT code, bool up) {
    INPUT k{};
    k.type = INPUT_KEYBOARD;
    k.ki.wVk = static_cast<WORD>(code);
    k.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    keys.push_back(k);
  };
  for (UINT h : held) key(h, false);
  key(vk, false);
  key(vk, true);
  // Held keys are released in reverse order: Ctrl and Shift around F10 give Ctrl down, Shift down,
  // F10 down, F10 up, Shift up, Ctrl up.
  for (auto h = std::rbegin(held); h != std::rend(held); ++h) key(*h, true);
  ::SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
}

int GenerationLabel(const Win32Session& s) {
  const std::string text = s.Text(IDC_GENERATION);
  // all_of holds for an empty string, so that is tested first; stoi would throw on it.
  if (text.empty() || !std::all_of(text.begin(), text.end(), ::isdigit)) return -1;
  return std::stoi(text);
}

std::vector<HWND> ChildrenWithText(HWND parent, const std::string& text) {
  std::vector<HWND> found;
  for (HWND c = ::GetWindow(parent, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT)) {
    if (WindowText(c) == text) found.push_back(c);
  }
  return found;
}

std::string StaticTexts(HWND parent) {
  std::string all;
  for (HWND c = ::GetWindow(parent, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT)) {
    // Only direct children are visited, in z order, and each text ends with a new line, the last
    // one too.
    if (ClassOf(c) == "Static") all += WindowText(c) + "\n";
  }
  return all;
}
