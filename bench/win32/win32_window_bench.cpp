// win32_window_bench: the real main window on the Win32 layer (under Wine here), measured as
// the user would feel it: for zoom 1, 6 and 40 the generations per second under Auto and the
// longest time the user-interface thread spends on one message meanwhile, then how often the
// idle window's user-interface thread wakes.
#include "platform/win32/win32_api.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>

#include "platform/win32/win32_dialog_window.h"
#include "platform/win32/win32_platform.h"
#include "shell/automaton_app.h"
#include "shell/automaton_dlg.h"
#include "shell/resource_ids.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int ZOOMS[] = {1, 6, 40};
constexpr int AUTO_MS = 2000;
constexpr int IDLE_MS = 3000;
constexpr double GOAL_ZOOM1_GENERATIONS = 5000;
constexpr double GOAL_HOLD_MS = 5;

CAutomatonApp theApp;
CAutomatonDlg* g_dlg = nullptr;
HWND g_hwnd = nullptr;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Serves one message as the dialog's own loop would; returns how long it took, or a negative
// duration when there was none.
int g_paints = 0;

Clock::duration ServeOne() {
  MSG msg;
  if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return Clock::duration(-1);
  g_paints += msg.message == WM_PAINT;
  const Clock::time_point start = Clock::now();
  HWND top = msg.hwnd != nullptr ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  if (top == nullptr || !::IsDialogMessageW(top, &msg)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return Clock::now() - start;
}

std::int64_t Generation() {
  std::scoped_lock lock(g_dlg->m_fieldLock);
  return g_dlg->m_generation;
}

int Zoom() {
  std::scoped_lock lock(g_dlg->m_fieldLock);
  return g_dlg->m_zoom;
}

bool Idle() {
  for (int id : {IDC_STEP, IDC_AUTO, IDC_ZOOM_IN, IDC_ZOOM_OUT}) {
    if (!::IsWindowEnabled(::GetDlgItem(g_hwnd, id))) return false;
  }
  return true;
}

void ServeUntil(bool (*done)()) {
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
  while (!done() && Clock::now() < deadline) {
    if (ServeOne().count() < 0) ::Sleep(0);
  }
}

void Click(int id) {
  ::SendMessageW(::GetDlgItem(g_hwnd, id), BM_CLICK, 0, 0);
}

void MeasureZoom(int zoom) {
  while (Zoom() < zoom && ::IsWindowEnabled(::GetDlgItem(g_hwnd, IDC_ZOOM_IN))) {
    Click(IDC_ZOOM_IN);
    ServeUntil(Idle);
  }
  Click(IDC_AUTO);
  const std::int64_t g0 = Generation();
  g_paints = 0;
  const Clock::time_point start = Clock::now();
  Clock::duration longest{};
  int messages = 0;
  while (Clock::now() - start < std::chrono::milliseconds(AUTO_MS)) {
    const Clock::duration took = ServeOne();
    if (took.count() < 0) {
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
      continue;
    }
    ++messages;
    longest = std::max(longest, took);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double perSecond = static_cast<double>(Generation() - g0) / seconds;
  const int paints = g_paints;
  Click(IDC_AUTO);
  ServeUntil(Idle);
  std::printf(
      "zoom %2d: %6.0f generations/s under Auto, longest message %.2f ms, %.0f "
      "messages/s, %.0f paints/s\n",
      zoom, perSecond, Ms(longest), messages / seconds, paints / seconds);
  if (zoom == 1) {
    std::printf("  goal: at least %.0f generations/s at zoom 1: %s\n", GOAL_ZOOM1_GENERATIONS,
                perSecond >= GOAL_ZOOM1_GENERATIONS ? "met" : "NOT met");
  }
  std::printf("  goal: the user-interface thread held at most %.0f ms: %s\n", GOAL_HOLD_MS,
              Ms(longest) <= GOAL_HOLD_MS ? "met" : "NOT met");
}

// Wake-ups of the idle user-interface thread: each return of the wait with a message.
void MeasureIdle() {
  ServeUntil(Idle);
  // Let whatever the last job published be shown and the pump rest.
  const Clock::time_point settle = Clock::now() + std::chrono::milliseconds(300);
  while (Clock::now() < settle) {
    if (ServeOne().count() < 0) ::Sleep(1);
  }
  int wakeUps = 0;
  const Clock::time_point start = Clock::now();
  const Clock::time_point end = start + std::chrono::milliseconds(IDLE_MS);
  while (Clock::now() < end) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    const DWORD r = ::MsgWaitForMultipleObjects(
        0, nullptr, FALSE, static_cast<DWORD>(std::max<long long>(1, left.count())), QS_ALLINPUT);
    if (r == WAIT_OBJECT_0) {
      ++wakeUps;
      while (ServeOne().count() >= 0) {
      }
    }
  }
  std::printf("idle: %d wake-ups of the user-interface thread in %d s (goal: none): %s\n", wakeUps,
              IDLE_MS / 1000, wakeUps == 0 ? "met" : "NOT met");
}

void CALLBACK Script(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(hwnd, id);
  ServeUntil(Idle);
  for (int zoom : ZOOMS) MeasureZoom(zoom);
  MeasureIdle();
  g_dlg->EndDialog(IDCANCEL);
}

}  // namespace

int main() {
  CWin32Platform platform;
  theApp.m_pszAppName = "Mottle";
  CAutomatonDlg dlg;
  g_dlg = &dlg;
  platform.SetWindowObserver([](CWin32DialogWindow& window) {
    if (g_hwnd != nullptr) return;
    g_hwnd = window.Hwnd();
    // An id of its own: the window's pump timer is 1.
    ::SetTimer(g_hwnd, 0xBE01, 0, Script);
  });
  dlg.DoModal();
  return 0;
}
