// win32_window_bench: the real main window on the Win32 layer (under Wine here), measured as
// the user would feel it: for zoom 1, 6 and 40 the time per generation under Auto against the
// traffic floor measured in the same run, the mean time of a paint and the longest time the
// user-interface thread spends on one message meanwhile (and which message it was), then how
// often the idle window's user-interface thread wakes.
#include "platform/win32/win32_api.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>

#include "bench/traffic_floor.h"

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
constexpr double GOAL_RATIO = 2.4;
constexpr double GOAL_HOLD_MS = 5;

CAutomatonApp theApp;
CAutomatonDlg* g_dlg = nullptr;
HWND g_hwnd = nullptr;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Serves one message as the dialog's own loop would; returns how long it took, or a negative
// duration when there was none. The main window's paints are counted and timed, and the
// message served last is kept, so that the longest one can be named.
int g_paints = 0;
Clock::duration g_paintTime{};
UINT g_lastMessage = 0;
bool g_lastToMain = false;
char g_lastClass[64] = "";

Clock::duration ServeOne() {
  MSG msg;
  if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return Clock::duration(-1);
  const Clock::time_point start = Clock::now();
  HWND top = msg.hwnd != nullptr ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  if (top == nullptr || !::IsDialogMessageW(top, &msg)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  const Clock::duration took = Clock::now() - start;
  g_lastMessage = msg.message;
  g_lastToMain = msg.hwnd == g_hwnd;
  g_lastClass[0] = '\0';
  if (msg.hwnd != nullptr && !g_lastToMain)
    ::GetClassNameA(msg.hwnd, g_lastClass, sizeof g_lastClass);
  if (msg.message == WM_PAINT && msg.hwnd == g_hwnd) {
    ++g_paints;
    g_paintTime += took;
  }
  return took;
}

std::string MessageName(UINT message, bool toMain) {
  const char* name = nullptr;
  switch (message) {
    case WM_PAINT:
      name = "WM_PAINT";
      break;
    case WM_TIMER:
      name = "WM_TIMER";
      break;
    case WM_APP + 1:
      name = "the user-interface call";
      break;
    default:
      break;
  }
  char text[64];
  if (name == nullptr) {
    std::snprintf(text, sizeof text, "message 0x%04X", message);
  } else {
    std::snprintf(text, sizeof text, "%s", name);
  }
  return std::string(text) +
         (toMain ? " to the main window" : std::string(" to a control (") + g_lastClass + ")");
}

struct Figures {
  double ratio = 0;
  double holdMs = 0;
  double paintMicros = 0;
};
Figures g_figures[3];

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

void MeasureZoom(int index, int zoom) {
  while (Zoom() < zoom && ::IsWindowEnabled(::GetDlgItem(g_hwnd, IDC_ZOOM_IN))) {
    Click(IDC_ZOOM_IN);
    ServeUntil(Idle);
  }
  const double floorBefore = TrafficFloorMicros(g_dlg->m_width, g_dlg->m_height);
  Click(IDC_AUTO);
  const std::int64_t g0 = Generation();
  g_paints = 0;
  g_paintTime = {};
  std::string longestName;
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
    if (took > longest) {
      longest = took;
      longestName = MessageName(g_lastMessage, g_lastToMain);
    }
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double perSecond = static_cast<double>(Generation() - g0) / seconds;
  const int paints = g_paints;
  const double paintMicros =
      paints > 0 ? std::chrono::duration<double, std::micro>(g_paintTime).count() / paints : 0;
  Click(IDC_AUTO);
  ServeUntil(Idle);
  const double floor = (floorBefore + TrafficFloorMicros(g_dlg->m_width, g_dlg->m_height)) / 2;
  const double autoMicros = 1e6 / perSecond;
  std::printf(
      "zoom %2d: %6.1f us per generation under Auto, floor %.1f us, Auto / floor %.2f; longest "
      "message %.2f ms (%s); %.0f messages/s, %.0f paints/s of %.0f us\n",
      zoom, autoMicros, floor, autoMicros / floor, Ms(longest), longestName.c_str(),
      messages / seconds, paints / seconds, paintMicros);
  g_figures[index] = Figures{autoMicros / floor, Ms(longest), paintMicros};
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
  double worstHold = 0;
  double paint = 0;
  for (const Figures& f : g_figures) {
    worstHold = std::max(worstHold, f.holdMs);
    paint += f.paintMicros / std::size(g_figures);
  }
  std::printf(
      "\nfloor: each column of the plane copied to the other plane and straight back (one "
      "plane read, two written), the median of 2,000 rounds just before and after Auto (the "
      "mean)\n\n");
  std::printf(
      "headline: Win32 (Wine) Auto / traffic floor, zoom 1 / 6 / 40: %.2f / %.2f / %.2f (goal at "
      "zoom 1 at most %.1f: %s)\n",
      g_figures[0].ratio, g_figures[1].ratio, g_figures[2].ratio, GOAL_RATIO,
      g_figures[0].ratio <= GOAL_RATIO ? "met" : "NOT MET");
  std::printf("headline: Win32 (Wine) paint: %.0f us per WM_PAINT of the main window\n", paint);
  std::printf(
      "headline: Win32 (Wine) longest hold of the user-interface thread under Auto: %.2f ms "
      "(goal at most %.0f: %s)\n",
      worstHold, GOAL_HOLD_MS, worstHold <= GOAL_HOLD_MS ? "met" : "NOT MET");
  std::printf("headline: Win32 (Wine) idle wake-ups: %d in %d s (goal none: %s)\n", wakeUps,
              IDLE_MS / 1000, wakeUps == 0 ? "met" : "NOT MET");
}

// The dialog manager may dispatch this timer before it first shows the window; the measures
// start once the window is on the screen, so that its paints are real ones.
void CALLBACK Script(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  if (!::IsWindowVisible(hwnd)) return;
  ::KillTimer(hwnd, id);
  ServeUntil(Idle);
  for (int k = 0; k < 3; ++k) MeasureZoom(k, ZOOMS[k]);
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
