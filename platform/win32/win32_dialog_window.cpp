// The Win32 dialog behind each of our dialogs: the window and its messages, the key hook, the
// controls and painting. The template it is built from is written by win32_dialog_template.cpp,
// its window menu kept by win32_window_menu.cpp, its keys named by win32_keys.cpp and the
// system's own dialogs it owns run by win32_system_dialogs.cpp.
#include "platform/win32/win32_dialog_window.h"

#include <algorithm>

#include "platform/fatal_failure.h"
#include "platform/gdi.h"
#include "platform/win32/win32_dialog_template.h"
#include "platform/win32/win32_keys.h"
#include "platform/win32/win32_text.h"

namespace {

// Messages and timers of our own.
constexpr UINT WM_SERVE_UI_CALL = WM_APP + 1;
constexpr UINT_PTR PUMP_TIMER = 1;
// How often the pump shows what workers published: about the display's rate.
constexpr UINT PUMP_INTERVAL_MS = 15;

// Whether Shift, Ctrl or Alt was down when the key now being handled was pressed.
unsigned HeldModifiers() {
  return (::GetKeyState(VK_SHIFT) < 0 ? KM_SHIFT : 0u) |
         (::GetKeyState(VK_CONTROL) < 0 ? KM_CTRL : 0u) |
         (::GetKeyState(VK_MENU) < 0 ? KM_ALT : 0u);
}

// The system turns Alt+Space into its own SC_KEYMENU, which reaches the core as a system
// command; left to the system, the Alt key's release does not open the menu bar afterwards.
bool IsSystemsKey(const MSG& msg) {
  return msg.message == WM_SYSKEYDOWN && msg.wParam == VK_SPACE;
}

CPointer PointerOf(UINT m) {
  if (m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK) return CPointer::LeftDown;
  if (m == WM_RBUTTONDOWN || m == WM_RBUTTONDBLCLK) return CPointer::RightDown;
  return m == WM_LBUTTONUP   ? CPointer::LeftUp
         : m == WM_RBUTTONUP ? CPointer::RightUp
                             : CPointer::Move;
}

bool IsPointerMessage(UINT message) {
  return message == WM_MOUSEMOVE || (message >= WM_LBUTTONDOWN && message <= WM_RBUTTONDBLCLK);
}

thread_local CWin32DialogWindow* t_running = nullptr;
thread_local HHOOK t_keyHook = nullptr;

// Wine paints a text or the progress bar at once when it changes, holding the pump's round; with
// redrawing off it only changes, and paints later in a message of its own.
template <class Change>
void ChangeThenPaintLater(HWND w, Change change) {
  if (!(::GetWindowLongW(w, GWL_STYLE) & WS_VISIBLE)) return change(w);
  ::SendMessageW(w, WM_SETREDRAW, FALSE, 0);
  change(w);
  ::SendMessageW(w, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(w, nullptr, TRUE);
}

}  // namespace

CWin32DialogWindow::CWin32DialogWindow(CDialog& dialog, const DialogTemplate& layout,
                                       CWin32DialogWindow* owner)
    : m_core(dialog, layout, *this), m_owner(owner != nullptr ? owner->Hwnd() : nullptr) {}

CWin32DialogWindow::~CWin32DialogWindow() {
  for (auto& [key, icon] : m_icons) ::DestroyIcon(icon);
}

INT_PTR CWin32DialogWindow::RunModal() {
  const win32::CTemplateWriter tmpl = win32::BuildTemplate(m_core.Layout());
  // The hook sees each message the dialog's loop takes before the dialog manager does.
  m_below = t_running;
  t_running = this;
  if (t_keyHook == nullptr) {
    t_keyHook = ::SetWindowsHookExW(WH_MSGFILTER, KeyHook, nullptr, ::GetCurrentThreadId());
  }
  const INT_PTR result = ::DialogBoxIndirectParamW(
      ::GetModuleHandleW(nullptr), static_cast<LPCDLGTEMPLATEW>(tmpl.Data()), m_owner, DialogProc,
      reinterpret_cast<LPARAM>(this));
  t_running = m_below;
  if (t_running == nullptr && t_keyHook != nullptr) {
    ::UnhookWindowsHookEx(t_keyHook);
    t_keyHook = nullptr;
  }
  m_hwnd = nullptr;
  return result;
}

LRESULT CALLBACK CWin32DialogWindow::KeyHook(int code, WPARAM wParam, LPARAM lParam) {
  const auto* msg = reinterpret_cast<const MSG*>(lParam);
  CWin32DialogWindow* self = t_running;
  if (code != MSGF_DIALOGBOX || self == nullptr || self->m_hwnd == nullptr ||
      (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) || IsSystemsKey(*msg) ||
      (msg->hwnd != self->m_hwnd && !::IsChild(self->m_hwnd, msg->hwnd))) {
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
  }
  const unsigned held = HeldModifiers();
  if (self->m_core.OnKey(win32::KeyOf(msg->wParam, (held & KM_SHIFT) != 0), held)) return TRUE;
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

INT_PTR CALLBACK CWin32DialogWindow::DialogProc(HWND hwnd, UINT message, WPARAM wParam,
                                                LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<CWin32DialogWindow*>(lParam);
    ::SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
    self->m_hwnd = hwnd;
    self->InitDialog();
    // The focus is set by the core.
    return FALSE;
  }
  auto* self = reinterpret_cast<CWin32DialogWindow*>(::GetWindowLongPtrW(hwnd, DWLP_USER));
  return self != nullptr ? self->Handle(message, wParam, lParam) : FALSE;
}

void CWin32DialogWindow::InitDialog() {
  m_core.SetBaseUnits(MeasureBaseUnits());
  if (m_dpi != STANDARD_DPI) ScaleStandardLayout();
  CentreOverOwner();
  // The children in order, as the template lists them: static icons get their pictures (our
  // icons are data, not resources), and a press on a button or an edit field is that
  // control's, yet what it captures is reported to the core as well.
  std::size_t index = 0;
  const auto& controls = m_core.Layout().controls;
  for (HWND child = ::GetWindow(m_hwnd, GW_CHILD); child != nullptr && index < controls.size();
       child = ::GetWindow(child, GW_HWNDNEXT), ++index) {
    const ControlTemplate& c = controls[index];
    if (HICON icon = c.kind == ControlKind::StaticIcon ? FindIconResource(c.iconId) : nullptr) {
      ::SendMessageW(child, STM_SETICON, reinterpret_cast<WPARAM>(SystemIcon(icon, true)), 0);
    }
    if (c.kind == ControlKind::PushButton || c.kind == ControlKind::DefPushButton ||
        c.kind == ControlKind::PushLikeCheckBox || c.kind == ControlKind::Edit) {
      ::SetWindowSubclass(child, ControlProc, 1, reinterpret_cast<DWORD_PTR>(this));
    }
  }
  if (m_core.Layout().appWindow) KeepMinimizeEntry();
  m_core.Open();
}

// A process that is aware of the display's resolution gets dialog units converted at the
// display's own base units, which the dialog tells. At a denser display the standard ones are
// those of the same font at 96 dots per inch, measured as the system measures a dialog font:
// the height of its cells, and the average width of the 52 letters.
CSize CWin32DialogWindow::MeasureBaseUnits() {
  HDC screen = ::GetDC(m_hwnd);
  m_dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
  if (m_dpi <= 0) m_dpi = STANDARD_DPI;
  RECT units{0, 0, 4, 8};
  ::MapDialogRect(m_hwnd, &units);
  CSize base{units.right, units.bottom};
  if (m_dpi != STANDARD_DPI) {
    HFONT font =
        ::CreateFontW(-::MulDiv(win32::FONT_POINTS, STANDARD_DPI, 72), 0, 0, 0, FW_NORMAL, FALSE,
                      FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      DEFAULT_QUALITY, DEFAULT_PITCH, win32::FONT_NAME);
    HGDIOBJ old = ::SelectObject(screen, font);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(screen, &metrics);
    static const wchar_t LETTERS[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent{};
    ::GetTextExtentPoint32W(screen, LETTERS, 52, &extent);
    ::SelectObject(screen, old);
    ::DeleteObject(font);
    base = CSize{(extent.cx / 26 + 1) / 2, metrics.tmHeight};
  }
  ::ReleaseDC(m_hwnd, screen);
  return base;
}

// On a denser display the system converts the template at the display's base units, which do
// not grow exactly as the display's scale does: the picture, shown at that scale, would outgrow
// its frame and the frame its neighbours. So every control, and the client area, is laid out at
// the standard scale and then grown by the display's factor, as the Qt layer does.
void CWin32DialogWindow::ScaleStandardLayout() {
  const std::vector<CPlannedControl> planned = m_core.ControlsToCreate();
  std::size_t index = 0;
  for (HWND child = ::GetWindow(m_hwnd, GW_CHILD); child != nullptr && index < planned.size();
       child = ::GetWindow(child, GW_HWNDNEXT), ++index) {
    const CRect r = ToReal(planned[index].rect);
    ::MoveWindow(child, r.left, r.top, r.Width(), r.Height(), FALSE);
  }
  const CSize client = m_core.GetClientSize();
  RECT frame{0, 0, ToReal(client.cx), ToReal(client.cy)};
  ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongW(m_hwnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(::GetWindowLongW(m_hwnd, GWL_EXSTYLE)));
  RECT now;
  ::GetWindowRect(m_hwnd, &now);
  // Grown about the same centre, where the system had put it.
  const int w = frame.right - frame.left, h = frame.bottom - frame.top;
  ::SetWindowPos(m_hwnd, nullptr, (now.left + now.right - w) / 2, (now.top + now.bottom - h) / 2, w,
                 h, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The template's DS_CENTER centres a dialog on the screen's work area; a dialog with an owner
// opens centred over its owner instead, wherever that is, kept inside the owner's work area.
void CWin32DialogWindow::CentreOverOwner() {
  HWND owner = ::GetWindow(m_hwnd, GW_OWNER);
  if (owner == nullptr) return;
  RECT o, d;
  ::GetWindowRect(owner, &o);
  ::GetWindowRect(m_hwnd, &d);
  const int w = d.right - d.left, h = d.bottom - d.top;
  int x = (o.left + o.right - w) / 2, y = (o.top + o.bottom - h) / 2;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (::GetMonitorInfoW(::MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor)) {
    const RECT& area = monitor.rcWork;
    x = std::max<int>(area.left, std::min<int>(x, area.right - w));
    y = std::max<int>(area.top, std::min<int>(y, area.bottom - h));
  }
  ::SetWindowPos(m_hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CWin32DialogWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPointerMessage(message)) {
    ReportPointer(message, wParam,
                  CPoint{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
    return TRUE;
  }
  switch (message) {
    case WM_SERVE_UI_CALL:
      m_core.OnWake();
      return TRUE;
    case WM_TIMER:
      if (wParam == PUMP_TIMER) m_core.OnTimer();
      return TRUE;
    case WM_COMMAND:
      // From a control only a click is a command; the dialog manager's name no control. Wine
      // sends a choice in a submenu of the window menu as a menu command.
      if (lParam == 0 && HIWORD(wParam) == 0 && m_core.HasMenuEntry(LOWORD(wParam))) {
        m_core.OnSystemCommand(LOWORD(wParam), 0);
      } else if (lParam == 0) {
        m_core.OnCommandRequest(LOWORD(wParam));
      } else if (HIWORD(wParam) == BN_CLICKED) {
        const LRESULT state = ::SendMessageW(reinterpret_cast<HWND>(lParam), BM_GETCHECK, 0, 0);
        m_core.OnControlClicked(LOWORD(wParam), state == BST_CHECKED);
      }
      return TRUE;
    case WM_SYSCOMMAND:
      m_core.OnSystemCommand(static_cast<UINT>(wParam), lParam);
      ::SetWindowLongPtrW(m_hwnd, DWLP_MSGRESULT, 0);
      return TRUE;
    case WM_CLOSE:
      m_core.OnClose();
      return TRUE;
    case WM_INITMENUPOPUP:
      // A minimised window cannot be minimised again.
      if (HIWORD(lParam)) {
        ::EnableMenuItem(reinterpret_cast<HMENU>(wParam), MINIMIZE_ENTRY,
                         MF_BYCOMMAND | (::IsIconic(m_hwnd) ? MF_GRAYED : MF_ENABLED));
      }
      return FALSE;
    case WM_HELP:
      // F1 is the core's, taken by the key hook; the system's own help request is not.
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      m_paintDc = ::BeginPaint(m_hwnd, &ps);
      m_core.OnPaint();
      ::EndPaint(m_hwnd, &ps);
      m_paintDc = nullptr;
      return TRUE;
    }
    case WM_DROPFILES:
      TakeDroppedFiles(reinterpret_cast<HDROP>(wParam));
      return TRUE;
    case WM_ENABLE:
      // A modal window owned by this one has come or gone: the files it takes follow, so that a
      // drag over it shows whether a drop would do anything.
      m_core.OnModalChange();
      return FALSE;
    case WM_QUERYDRAGICON: {
      HICON icon = m_core.Dialog().OnQueryDragIcon();
      return reinterpret_cast<INT_PTR>(icon != nullptr ? SystemIcon(icon, true) : nullptr);
    }
    default:
      return FALSE;
  }
}

// The control under the point, and the point at the standard scale that this real pixel shows.
// Every pointer message carries the buttons held after it in its key flags.
void CWin32DialogWindow::ReportPointer(UINT message, WPARAM keys, CPoint real) {
  RECT client;
  ::GetClientRect(m_hwnd, &client);
  const POINT pt{real.x, real.y};
  HWND child = ::PtInRect(&client, pt)
                   ? ::ChildWindowFromPointEx(m_hwnd, pt, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT)
                   : nullptr;
  const int control = child != nullptr && child != m_hwnd ? ::GetDlgCtrlID(child) : 0;
  const CPoint p{real.x * STANDARD_DPI / m_dpi, real.y * STANDARD_DPI / m_dpi};
  const UINT buttons = static_cast<UINT>(keys) & (MK_LBUTTON | MK_RBUTTON);
  m_core.OnPointer(PointerOf(message), p, buttons, ::PtInRect(&client, pt) != FALSE, control);
}

// A button or edit field that was pressed captures the pointer until the release; what it
// sees is reported at the point it is over. The control still handles everything itself.
LRESULT CALLBACK CWin32DialogWindow::ControlProc(HWND hwnd, UINT message, WPARAM wParam,
                                                 LPARAM lParam, UINT_PTR, DWORD_PTR selfPtr) {
  auto* self = reinterpret_cast<CWin32DialogWindow*>(selfPtr);
  if (IsPointerMessage(message)) {
    POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ::MapWindowPoints(hwnd, self->m_hwnd, &pt, 1);
    self->ReportPointer(message, wParam, CPoint{pt.x, pt.y});
  }
  return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

// The system delivers a drop on a control to the nearest window that takes files, the dialog;
// each name comes as wide characters of any length.
void CWin32DialogWindow::TakeDroppedFiles(HDROP drop) {
  std::vector<CDroppedItem> items;
  const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT k = 0; k < count; ++k) {
    const UINT length = ::DragQueryFileW(drop, k, nullptr, 0);
    std::wstring name(static_cast<std::size_t>(length) + 1, L'\0');
    const UINT got = ::DragQueryFileW(drop, k, name.data(), length + 1);
    items.push_back({true, win32::Narrow(name.c_str(), static_cast<int>(got))});
  }
  ::DragFinish(drop);
  m_core.OnDrop(items);
}

HWND CWin32DialogWindow::Item(int id) const {
  if (m_hwnd == nullptr) return nullptr;
  if (m_progress != nullptr && id == m_progressId) return m_progress;
  return ::GetDlgItem(m_hwnd, id);
}

std::string CWin32DialogWindow::TextOf(HWND w) {
  if (w == nullptr) return {};
  const int length = ::GetWindowTextLengthW(w);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = ::GetWindowTextW(w, text.data(), length + 1);
  return win32::Narrow(text.c_str(), got);
}

void CWin32DialogWindow::SetCaption(std::string_view caption) {
  ::SetWindowTextW(m_hwnd, win32::Widen(caption).c_str());
}

void CWin32DialogWindow::SetText(int id, std::string_view text) {
  ChangeThenPaintLater(Item(id), [&](HWND w) { ::SetWindowTextW(w, win32::Widen(text).c_str()); });
}

bool CWin32DialogWindow::IsEnabled(int id) const {
  HWND w = Item(id);
  return w != nullptr && ::IsWindowEnabled(w);
}

void CWin32DialogWindow::SetEnabled(int id, bool enable) {
  ::EnableWindow(Item(id), enable ? TRUE : FALSE);
}

void CWin32DialogWindow::SetChecked(int id, bool checked) {
  ::SendMessageW(Item(id), BM_SETCHECK, checked ? 1 : 0, 0);
}

void CWin32DialogWindow::CreateProgress(int id, const CRect& standard) {
  const CRect rect = ToReal(standard);
  m_progress = ::CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE | PBS_SMOOTH,
                                 rect.left, rect.top, rect.Width(), rect.Height(), m_hwnd,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 ::GetModuleHandleW(nullptr), nullptr);
  m_progressId = id;
  // Over the frame it replaces, so it is drawn and hit first.
  ::SetWindowPos(m_progress, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ShowProgress(100, 0);
}

void CWin32DialogWindow::ShowProgress(int upper, int pos) {
  ChangeThenPaintLater(m_progress, [&](HWND w) {
    ::SendMessageW(w, PBM_SETRANGE32, 0, upper);
    ::SendMessageW(w, PBM_SETPOS, static_cast<WPARAM>(pos), 0);
  });
}

// The dialog manager hands a focus given to the dialog itself on to a child, which may be one
// that Tab never stops on (the progress bar): the core sees where it rests.
int CWin32DialogWindow::FocusedControl() const {
  HWND focus = ::GetFocus();
  if (focus == nullptr || focus == m_hwnd) return NO_FOCUS;
  return ::GetParent(focus) == m_hwnd ? ::GetDlgCtrlID(focus) : FOCUS_ELSEWHERE;
}

void CWin32DialogWindow::GiveFocus(int id, bool selectAll) {
  HWND w = Item(id);
  if (w == nullptr) return;
  ::SendMessageW(m_hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(w), TRUE);
  if (selectAll) ::SendMessageW(w, EM_SETSEL, 0, -1);
}

// Posting never waits for this thread; a window already gone drops the message, and by then
// no worker of it is left to wait. A post the system refuses for a window that is still there
// (its message queue full) would leave the worker waiting for ever, so the program ends and
// says why instead.
void CWin32DialogWindow::PostWake() {
  if (m_hwnd == nullptr || ::PostMessageW(m_hwnd, WM_SERVE_UI_CALL, 0, 0)) return;
  const DWORD error = ::GetLastError();
  if (!::IsWindow(m_hwnd)) return;
  ExitWithFailure("cannot wake the window for a worker's request: " + win32::SystemMessage(error));
}

bool CWin32DialogWindow::StartTimer() {
  return m_hwnd != nullptr && ::SetTimer(m_hwnd, PUMP_TIMER, PUMP_INTERVAL_MS, nullptr) != 0;
}

void CWin32DialogWindow::StopTimer() {
  ::KillTimer(m_hwnd, PUMP_TIMER);
}

void CWin32DialogWindow::Invalidate(const CRect* area) {
  if (m_hwnd == nullptr) return;
  const CRect r = area != nullptr ? ToReal(*area) : CRect{};
  const RECT shown{r.left, r.top, r.right, r.bottom};
  ::InvalidateRect(m_hwnd, area != nullptr ? &shown : nullptr, FALSE);
}

// On a denser display each pixel is shown as a block of the display's scale, nearest-
// neighbour, so cells stay sharp.
void CWin32DialogWindow::ShowFrame(const std::uint32_t* pixels, int width, int height,
                                   const CRect& dest) {
  if (m_paintDc == nullptr) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const CRect shown = ToReal(dest);
  ::SetStretchBltMode(m_paintDc, COLORONCOLOR);
  ::StretchDIBits(m_paintDc, shown.left, shown.top, shown.Width(), shown.Height(), 0, 0, width,
                  height, pixels, &info, DIB_RGB_COLORS, SRCCOPY);
}

void CWin32DialogWindow::DrawIcon(CPoint p, HICON icon) {
  if (m_paintDc != nullptr) {
    ::DrawIconEx(m_paintDc, ToReal(p.x), ToReal(p.y), SystemIcon(icon, true), 0, 0, 0, nullptr,
                 DI_NORMAL);
  }
}

// The executable's icon resource 1 is the program icon at every size the system asks for, the
// picture Explorer shows for the file (every program of ours that opens a window carries it).
// Not loaded as shared: the system keeps one shared icon per resource, at the first size asked
// for, so the small icon would be the large one shrunk.
WIN_HICON CWin32DialogWindow::SystemIcon(HICON icon, bool big) {
  const auto key = std::make_pair(icon, big);
  auto it = m_icons.find(key);
  if (it != m_icons.end()) return it->second;
  WIN_HICON made = static_cast<WIN_HICON>(
      ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON,
                   ::GetSystemMetrics(big ? SM_CXICON : SM_CXSMICON),
                   ::GetSystemMetrics(big ? SM_CYICON : SM_CYSMICON), 0));
  m_icons[key] = made;
  return made;
}

void CWin32DialogWindow::SetIcon(HICON icon, bool big) {
  ::SendMessageW(m_hwnd, WM_SETICON, big ? ICON_BIG : ICON_SMALL,
                 reinterpret_cast<LPARAM>(SystemIcon(icon, big)));
}

// A context-menu request from the keyboard (no point), which the edit control answers at its
// caret; posted, so that its menu's loop runs after the key.
void CWin32DialogWindow::OpenFieldMenu(int id) {
  HWND field = Item(id);
  if (field != nullptr) {
    ::PostMessageW(field, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(field), MAKELPARAM(-1, -1));
  }
}

void CWin32DialogWindow::DefaultSysCommand(UINT nID, LPARAM lParam) {
  ::DefWindowProcW(m_hwnd, WM_SYSCOMMAND, nID, lParam);
}
