// The Win32 dialog behind each of our dialogs.
#include "platform/win32/win32_dialog_window.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "platform/gdi.h"
#include "platform/win_app.h"

namespace {

// Messages and timers of our own.
constexpr UINT WM_SERVE_UI_CALL = WM_APP + 1;
constexpr UINT_PTR PUMP_TIMER = 1;
// How often the pump shows what workers published: about the display's rate.
constexpr UINT PUMP_INTERVAL_MS = 15;
// The template's font, as the system's own dialogs have it.
constexpr WORD FONT_POINTS = 8;
constexpr const wchar_t* FONT_NAME = L"MS Sans Serif";

// The system's own Minimize entry of a window without a minimise box, kept usable under this
// command of the same family: the system reserves the four low bits of a system command and
// every handler of one masks them off, so choosing it minimises as SC_MINIMIZE does.
constexpr UINT MINIMIZE_ENTRY = SC_MINIMIZE | 0x1;

// Predefined control classes by atom, as a dialog template names them.
constexpr WORD BUTTON_ATOM = 0x0080;
constexpr WORD EDIT_ATOM = 0x0081;
constexpr WORD STATIC_ATOM = 0x0082;

// Builds the DLGTEMPLATE and its items in memory, each item on a DWORD boundary.
class CTemplateWriter {
 public:
  void Word(WORD w) { m_words.push_back(w); }
  void Dword(DWORD d) {
    Word(LOWORD(d));
    Word(HIWORD(d));
  }
  void Text(const std::wstring& s) {
    for (wchar_t c : s) Word(static_cast<WORD>(c));
    Word(0);
  }
  void AlignDword() {
    if (m_words.size() % 2 != 0) Word(0);
  }
  const void* Data() const { return m_words.data(); }

 private:
  std::vector<WORD> m_words;
};

struct ItemStyle {
  WORD atom;
  DWORD style;
};

ItemStyle StyleOf(const ControlTemplate& c) {
  DWORD s = WS_CHILD;
  if (c.style & CS_VISIBLE) s |= WS_VISIBLE;
  if (c.style & CS_TABSTOP) s |= WS_TABSTOP;
  if (c.style & CS_GROUP) s |= WS_GROUP;
  if (c.style & CS_BORDER) s |= WS_BORDER;
  switch (c.kind) {
    case ControlKind::PushButton:
      return {BUTTON_ATOM, s | BS_PUSHBUTTON};
    case ControlKind::DefPushButton:
      return {BUTTON_ATOM, s | BS_DEFPUSHBUTTON};
    case ControlKind::PushLikeCheckBox:
      return {BUTTON_ATOM, s | BS_AUTOCHECKBOX | BS_PUSHLIKE};
    case ControlKind::StaticText:
      return {STATIC_ATOM, s | SS_LEFT | ((c.style & CS_NOPREFIX) ? SS_NOPREFIX : 0)};
    case ControlKind::StaticIcon:
      return {STATIC_ATOM, s | SS_ICON};
    case ControlKind::BlackFrame:
      return {STATIC_ATOM, s | SS_BLACKFRAME};
    case ControlKind::EtchedFrame:
      return {STATIC_ATOM, s | SS_ETCHEDFRAME};
    case ControlKind::Edit:
      return {EDIT_ATOM, s | ES_LEFT | ((c.style & CS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0)};
  }
  return {STATIC_ATOM, s};
}

CTemplateWriter BuildTemplate(const DialogTemplate& layout) {
  CTemplateWriter w;
  DWORD style = DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  DWORD exStyle = 0;
  if (layout.appWindow) exStyle |= WS_EX_APPWINDOW;
  w.Dword(style);
  w.Dword(exStyle);
  w.Word(static_cast<WORD>(layout.controls.size()));
  w.Word(0);
  w.Word(0);
  w.Word(static_cast<WORD>(layout.cx));
  w.Word(static_cast<WORD>(layout.cy));
  w.Word(0);  // no menu
  w.Word(0);  // the standard dialog class
  w.Text(win32::Widen(layout.caption));
  w.Word(FONT_POINTS);
  w.Text(FONT_NAME);
  for (const ControlTemplate& c : layout.controls) {
    w.AlignDword();
    const ItemStyle item = StyleOf(c);
    w.Dword(item.style);
    w.Dword(0);
    w.Word(static_cast<WORD>(c.x));
    w.Word(static_cast<WORD>(c.y));
    w.Word(static_cast<WORD>(c.cx));
    w.Word(static_cast<WORD>(c.cy));
    w.Word(static_cast<WORD>(c.id));
    w.Word(0xFFFF);
    w.Word(item.atom);
    // A static icon gets its picture once created: our icons are data, not resources.
    w.Text(c.kind == ControlKind::StaticIcon || c.text == nullptr ? std::wstring()
                                                                  : win32::Widen(c.text));
    w.Word(0);  // no creation data
  }
  return w;
}

bool IsPointerBlocker(ControlKind kind) {
  return kind == ControlKind::PushButton || kind == ControlKind::DefPushButton ||
         kind == ControlKind::PushLikeCheckBox || kind == ControlKind::Edit;
}

// Whether Shift, Ctrl or Alt was down when the key now being handled was pressed.
bool ModifierHeld() {
  for (int vk : {VK_SHIFT, VK_CONTROL, VK_MENU}) {
    if (::GetKeyState(vk) < 0) return true;
  }
  return false;
}

CPoint PointOf(LPARAM lParam) {
  return CPoint{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// An icon of the system's from one of our images (0xAARRGGBB, which in memory is the blue,
// green, red, alpha order of a 32-bit DIB).
WIN_HICON MakeSystemIcon(const IconImage& image) {
  BITMAPV5HEADER h{};
  h.bV5Size = sizeof h;
  h.bV5Width = image.size;
  h.bV5Height = -image.size;
  h.bV5Planes = 1;
  h.bV5BitCount = 32;
  h.bV5Compression = BI_BITFIELDS;
  h.bV5RedMask = 0x00FF0000;
  h.bV5GreenMask = 0x0000FF00;
  h.bV5BlueMask = 0x000000FF;
  h.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  HDC screen = ::GetDC(nullptr);
  HBITMAP colour = ::CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&h), DIB_RGB_COLORS,
                                      &bits, nullptr, 0);
  ::ReleaseDC(nullptr, screen);
  if (colour == nullptr) return nullptr;
  std::memcpy(bits, image.pixels, static_cast<std::size_t>(image.size) * image.size * 4);
  HBITMAP mask = ::CreateBitmap(image.size, image.size, 1, 1, nullptr);
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmColor = colour;
  info.hbmMask = mask;
  WIN_HICON icon = ::CreateIconIndirect(&info);
  ::DeleteObject(colour);
  ::DeleteObject(mask);
  return icon;
}

}  // namespace

namespace win32 {

std::wstring Widen(std::string_view text) {
  if (text.empty()) return {};
  const int n =
      ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

std::string Narrow(const wchar_t* text, int length) {
  if (text == nullptr || length == 0) return {};
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, length, narrow.data(), n, nullptr, nullptr);
  if (length < 0 && !narrow.empty()) narrow.pop_back();  // the terminating NUL
  return narrow;
}

}  // namespace win32

CWin32DialogWindow::CWin32DialogWindow(CDialog& dialog, const DialogTemplate& layout)
    : m_dialog(dialog), m_layout(layout), m_uiCall([this] {
        // Posting never waits for this thread; a window already gone drops the message, and
        // by then no worker of it is left to wait.
        if (m_hwnd != nullptr) ::PostMessageW(m_hwnd, WM_SERVE_UI_CALL, 0, 0);
      }) {
  for (const ControlTemplate& c : layout.controls) {
    if (c.id == IDC_STATIC) continue;
    auto control = std::make_unique<Control>();
    control->id = c.id;
    control->kind = c.kind;
    m_published.AddTextSlot(c.id);
    m_controls[c.id] = std::move(control);
  }
}

CWin32DialogWindow::~CWin32DialogWindow() {
  for (auto& [key, icon] : m_icons) ::DestroyIcon(icon);
}

INT_PTR CWin32DialogWindow::Run(HWND owner) {
  const CTemplateWriter tmpl = BuildTemplate(m_layout);
  const INT_PTR result = ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr),
                                                   static_cast<LPCDLGTEMPLATEW>(tmpl.Data()), owner,
                                                   DialogProc, reinterpret_cast<LPARAM>(this));
  m_hwnd = nullptr;
  return result;
}

INT_PTR CALLBACK CWin32DialogWindow::DialogProc(HWND hwnd, UINT message, WPARAM wParam,
                                                LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<CWin32DialogWindow*>(lParam);
    ::SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
    self->m_hwnd = hwnd;
    self->InitDialog();
    // The focus is set by InitDialog.
    return FALSE;
  }
  auto* self = reinterpret_cast<CWin32DialogWindow*>(::GetWindowLongPtrW(hwnd, DWLP_USER));
  return self != nullptr ? self->Handle(message, wParam, lParam) : FALSE;
}

void CWin32DialogWindow::InitDialog() {
  MeasureScale();
  if (Scaled()) ScaleStandardLayout();
  CentreOverOwner();
  for (const ControlTemplate& c : m_layout.controls) {
    if (c.kind == ControlKind::StaticIcon && c.id != IDC_STATIC) {
      if (HICON icon = FindIconResource(c.iconId)) {
        ::SendMessageW(Item(c.id), STM_SETICON, reinterpret_cast<WPARAM>(SystemIcon(icon, true)),
                       0);
      }
    }
  }
  // Static icons with no id of their own are found by walking the children in order.
  std::size_t index = 0;
  for (HWND child = ::GetWindow(m_hwnd, GW_CHILD);
       child != nullptr && index < m_layout.controls.size();
       child = ::GetWindow(child, GW_HWNDNEXT), ++index) {
    const ControlTemplate& c = m_layout.controls[index];
    if (c.kind == ControlKind::StaticIcon && c.id == IDC_STATIC) {
      if (HICON icon = FindIconResource(c.iconId)) {
        ::SendMessageW(child, STM_SETICON, reinterpret_cast<WPARAM>(SystemIcon(icon, true)), 0);
      }
    }
    // A press on a button or an edit field is that control's; the window hears the pointer
    // only where nothing takes it, yet is told of the moves a control sees over the picture.
    if (IsPointerBlocker(c.kind)) {
      ::SetWindowSubclass(child, ControlProc, 1, reinterpret_cast<DWORD_PTR>(this));
    }
  }
  if (m_layout.appWindow) KeepMinimizeEntry();
  m_dialog.AttachBackend(this);
  const bool focusFirst = m_dialog.OnInitDialog();
  if (focusFirst) {
    for (const ControlTemplate& c : m_layout.controls) {
      if (!(c.style & CS_TABSTOP) || c.id == IDC_STATIC) continue;
      HWND w = Item(c.id);
      // The first tab stop gets the focus even when the initialisation has just disabled it;
      // it is handed over when the control is enabled again.
      if (::IsWindowEnabled(w)) {
        ::SendMessageW(m_hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(w), TRUE);
      } else {
        m_initialFocus = c.id;
        ::SetFocus(m_hwnd);
        m_parkedFocus = ::GetFocus();
      }
      break;
    }
  }
  if (m_observer) m_observer(*this);
}

// A process that is aware of the display's resolution gets dialog units converted at the
// display's own base units; the standard ones are those of the same font at 96 dots per inch,
// measured as the system measures a dialog font: the height of its cells, and the average
// width of the 52 letters.
void CWin32DialogWindow::MeasureScale() {
  HDC screen = ::GetDC(m_hwnd);
  m_dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
  if (m_dpi <= 0) m_dpi = STANDARD_DPI;
  if (Scaled()) {
    HFONT font = ::CreateFontW(-::MulDiv(FONT_POINTS, STANDARD_DPI, 72), 0, 0, 0, FW_NORMAL, FALSE,
                               FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, FONT_NAME);
    HGDIOBJ old = ::SelectObject(screen, font);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(screen, &metrics);
    static const wchar_t LETTERS[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent{};
    ::GetTextExtentPoint32W(screen, LETTERS, 52, &extent);
    ::SelectObject(screen, old);
    ::DeleteObject(font);
    m_standardBaseX = (extent.cx / 26 + 1) / 2;
    m_standardBaseY = metrics.tmHeight;
  }
  ::ReleaseDC(m_hwnd, screen);
}

// On a denser display the system converts the template at the display's base units, which do
// not grow exactly as the display's scale does: the picture, shown at that scale, would outgrow
// its frame and the frame its neighbours. So every control, and the client area, is laid out at
// the standard scale and then grown by the display's factor, as the Qt layer does.
void CWin32DialogWindow::ScaleStandardLayout() {
  std::size_t index = 0;
  for (HWND child = ::GetWindow(m_hwnd, GW_CHILD);
       child != nullptr && index < m_layout.controls.size();
       child = ::GetWindow(child, GW_HWNDNEXT), ++index) {
    const CRect r = ToReal(StandardRect(m_layout.controls[index]));
    ::MoveWindow(child, r.left, r.top, r.Width(), r.Height(), FALSE);
  }
  const CSize client = GetClientSize();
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

// A control's rectangle as the system would place it at the standard scale, its place and size
// converted apart, as the system converts them.
CRect CWin32DialogWindow::StandardRect(const ControlTemplate& c) const {
  const int left = ::MulDiv(c.x, m_standardBaseX, 4);
  const int top = ::MulDiv(c.y, m_standardBaseY, 8);
  return CRect{left, top, left + ::MulDiv(c.cx, m_standardBaseX, 4),
               top + ::MulDiv(c.cy, m_standardBaseY, 8)};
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

// The main window has no minimise box, so the system greys its own Minimize entry whenever the
// system menu opens; the entry keeps its place and text under a command the system leaves alone.
void CWin32DialogWindow::KeepMinimizeEntry() {
  HMENU menu = ::GetSystemMenu(m_hwnd, FALSE);
  if (menu == nullptr) return;
  const int n = ::GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    if (::GetMenuItemID(menu, i) != SC_MINIMIZE) continue;
    wchar_t text[64] = L"";
    ::GetMenuStringW(menu, i, text, 64, MF_BYPOSITION);
    ::ModifyMenuW(menu, i, MF_BYPOSITION | MF_STRING, MINIMIZE_ENTRY, text);
    return;
  }
  // A system that left the entry out of a window without a minimise box gets it back, first.
  ::InsertMenuW(menu, 0, MF_BYPOSITION | MF_STRING, MINIMIZE_ENTRY, L"Mi&nimize");
}

INT_PTR CWin32DialogWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SERVE_UI_CALL:
      m_uiCall.Serve();
      return TRUE;
    case WM_TIMER:
      if (wParam == PUMP_TIMER) Pump();
      return TRUE;
    case WM_COMMAND:
      OnCommandMessage(wParam, lParam);
      return TRUE;
    case WM_SYSCOMMAND:
      m_dialog.OnSysCommand(static_cast<UINT>(wParam), lParam);
      ::SetWindowLongPtrW(m_hwnd, DWLP_MSGRESULT, 0);
      return TRUE;
    case WM_CLOSE:
      m_dialog.OnSysCommand(SC_CLOSE, 0);
      return TRUE;
    case WM_INITMENUPOPUP:
      // A minimised window cannot be minimised again.
      if (HIWORD(lParam)) {
        ::EnableMenuItem(reinterpret_cast<HMENU>(wParam), MINIMIZE_ENTRY,
                         MF_BYCOMMAND | (::IsIconic(m_hwnd) ? MF_GRAYED : MF_ENABLED));
      }
      return FALSE;
    case WM_HELP:
      // The system sends it for F1 with Shift or Ctrl held too; help is F1 on its own.
      if (!ModifierHeld()) m_dialog.OnCommand(ID_HELP);
      return TRUE;
    case WM_PAINT:
      OnPaintMessage();
      return TRUE;
    case WM_QUERYDRAGICON: {
      HICON icon = m_dialog.OnQueryDragIcon();
      return reinterpret_cast<INT_PTR>(icon != nullptr ? SystemIcon(icon, true) : nullptr);
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_RBUTTONUP:
      ReportPointer(message, PointOf(lParam));
      return TRUE;
    default:
      return FALSE;
  }
}

void CWin32DialogWindow::OnCommandMessage(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (lParam != 0) {
    // From a control: only a click is a command.
    if (code != BN_CLICKED) return;
    if (Control* c = Find(id); c != nullptr && c->kind == ControlKind::PushLikeCheckBox) {
      const LRESULT state = ::SendMessageW(reinterpret_cast<HWND>(lParam), BM_GETCHECK, 0, 0);
      c->check.store(state == 1 ? BST_CHECKED : BST_UNCHECKED);
    }
    if (!::IsWindowEnabled(reinterpret_cast<HWND>(lParam))) return;
  } else if (id != IDOK && id != IDCANCEL) {
    // Enter reaches us as the default button's command: only while that button is enabled.
    if (HWND item = Item(id); item != nullptr && !::IsWindowEnabled(item)) return;
  } else if (id == IDOK && Item(IDOK) != nullptr && !::IsWindowEnabled(Item(IDOK))) {
    return;
  }
  m_dialog.OnCommand(static_cast<UINT>(id));
}

void CWin32DialogWindow::OnPaintMessage() {
  PAINTSTRUCT ps;
  m_paintDc = ::BeginPaint(m_hwnd, &ps);
  m_dialog.OnPaint();
  ::EndPaint(m_hwnd, &ps);
  m_paintDc = nullptr;
}

bool CWin32DialogWindow::ReachesWindow(CPoint p) const {
  const CSize client = RealClientSize();
  if (p.x < 0 || p.y < 0 || p.x >= client.cx || p.y >= client.cy) return false;
  const POINT pt{p.x, p.y};
  HWND child = ::ChildWindowFromPointEx(m_hwnd, pt, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
  if (child == nullptr || child == m_hwnd) return true;
  if (child == m_progress) return false;
  const Control* c = Find(::GetDlgCtrlID(child));
  return c == nullptr || !IsPointerBlocker(c->kind);
}

void CWin32DialogWindow::ReportPointer(UINT message, CPoint real) {
  if (!ReachesWindow(real)) return;
  // The pixel of the standard scale that this real pixel shows.
  const CPoint p{real.x * STANDARD_DPI / m_dpi, real.y * STANDARD_DPI / m_dpi};
  switch (message) {
    case WM_MOUSEMOVE:
      m_dialog.OnMouseMove(0, p);
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      m_dialog.OnLButtonDown(0, p);
      break;
    case WM_LBUTTONUP:
      m_dialog.OnLButtonUp(0, p);
      break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      m_dialog.OnRButtonDown(0, p);
      break;
    case WM_RBUTTONUP:
      m_dialog.OnRButtonUp(0, p);
      break;
    default:
      break;
  }
}

// A button or edit field that was pressed captures the pointer until the release; what it
// sees while the pointer is over the picture or a label is reported to the window too. The
// control still handles everything itself.
LRESULT CALLBACK CWin32DialogWindow::ControlProc(HWND hwnd, UINT message, WPARAM wParam,
                                                 LPARAM lParam, UINT_PTR, DWORD_PTR selfPtr) {
  auto* self = reinterpret_cast<CWin32DialogWindow*>(selfPtr);
  if (message >= WM_MOUSEFIRST && message <= WM_RBUTTONDBLCLK && message != WM_MBUTTONDOWN) {
    POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ::MapWindowPoints(hwnd, self->m_hwnd, &pt, 1);
    self->ReportPointer(message, CPoint{pt.x, pt.y});
  }
  return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

CWin32DialogWindow::Control* CWin32DialogWindow::Find(int id) const {
  auto it = m_controls.find(id);
  return it == m_controls.end() ? nullptr : it->second.get();
}

HWND CWin32DialogWindow::Item(int id) const {
  if (m_hwnd == nullptr) return nullptr;
  if (m_progress != nullptr && id == m_progressId) return m_progress;
  return ::GetDlgItem(m_hwnd, id);
}

void CWin32DialogWindow::StartPump() {
  if (m_pumping || m_hwnd == nullptr) return;
  m_pumping = ::SetTimer(m_hwnd, PUMP_TIMER, PUMP_INTERVAL_MS, nullptr) != 0;
}

// Once no job runs, this last round shows what the last one published, and the pump rests.
void CWin32DialogWindow::Pump() {
  const bool jobs = m_jobsRunning && m_jobsRunning();
  ApplyPending();
  if (!jobs) {
    ::KillTimer(m_hwnd, PUMP_TIMER);
    m_pumping = false;
    FinishIfEnding();
  }
}

// The dialog ends for good only once no job of it runs: until then it is hidden and serves
// the job's requests.
void CWin32DialogWindow::FinishIfEnding() {
  if (!m_ending) return;
  if (m_jobsRunning && m_jobsRunning()) {
    ::ShowWindow(m_hwnd, SW_HIDE);
    StartPump();
    return;
  }
  ::EndDialog(m_hwnd, m_result);
}

void CWin32DialogWindow::ApplyPending() {
  m_published.TakeTexts([this](int id, std::string_view text) {
    ::SetWindowTextW(Item(id), win32::Widen(text).c_str());
  });
  if (m_progress != nullptr) {
    if (const auto progress = m_published.TakeProgress()) {
      ::SendMessageW(m_progress, PBM_SETRANGE32, 0, progress->upper);
      ::SendMessageW(m_progress, PBM_SETPOS, static_cast<WPARAM>(progress->pos), 0);
    }
  }
  if (m_published.TakeRepaint()) RepaintShownArea();
}

void CWin32DialogWindow::EnableControl(int id, bool enable) {
  EnableControls(std::span<const int>(&id, 1), enable);
}

void CWin32DialogWindow::EnableControls(std::span<const int> ids, bool enable) {
  m_uiCall.Run([this, ids, enable] {
    // What a worker published before this request shows before the controls change.
    ApplyPending();
    for (int id : ids) SetEnabled(id, enable);
  });
}

void CWin32DialogWindow::SetEnabled(int id, bool enable) {
  HWND w = Item(id);
  if (w == nullptr) return;
  // A disabled control keeps no keyboard. The system drops its focus; the dialog takes it
  // (and may hand it on to a child of its choice), so Enter and Esc still reach the dialog
  // manager, and the control gets it back once it is enabled, unless the user has put the
  // focus elsewhere meanwhile.
  const bool hadFocus = !enable && ::GetFocus() == w;
  ::EnableWindow(w, enable ? TRUE : FALSE);
  if (hadFocus) {
    if (::GetFocus() == nullptr || ::GetFocus() == w) ::SetFocus(m_hwnd);
    // The dialog may hand the focus to the next control to be locked; the first one keeps
    // the claim.
    if (m_initialFocus == 0) m_initialFocus = id;
    m_parkedFocus = ::GetFocus();
  }
  if (enable && id == m_initialFocus) {
    m_initialFocus = 0;
    if (FocusIsParked() || ::GetFocus() == m_parkedFocus) {
      ::SendMessageW(m_hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(w), TRUE);
    }
  }
}

// The dialog manager hands a focus given to the dialog itself on to a child, which may be one
// that Tab never stops on (the progress bar): the focus is parked there until a tab stop
// takes it back.
bool CWin32DialogWindow::FocusIsParked() const {
  HWND focus = ::GetFocus();
  if (focus == nullptr || focus == m_hwnd) return true;
  return ::GetParent(focus) == m_hwnd && !(::GetWindowLongW(focus, GWL_STYLE) & WS_TABSTOP);
}

bool CWin32DialogWindow::IsControlEnabled(int id) const {
  HWND w = Item(id);
  return w != nullptr && ::IsWindowEnabled(w);
}

void CWin32DialogWindow::SetControlText(int id, std::string_view text) {
  Control* c = Find(id);
  if (c == nullptr) return;
  if (!IsUiThread()) {
    m_published.PublishText(id, text);
    return;
  }
  m_published.DropText(id);
  ::SetWindowTextW(Item(id), win32::Widen(text).c_str());
}

int CWin32DialogWindow::GetCheck(int id) const {
  const Control* c = Find(id);
  return c != nullptr ? c->check.load() : 0;
}

void CWin32DialogWindow::SetCheck(int id, int state) {
  m_uiCall.Run([this, id, state] {
    Control* c = Find(id);
    if (c == nullptr) return;
    ::SendMessageW(Item(id), BM_SETCHECK, state != 0 ? 1 : 0, 0);
    c->check.store(state != 0 ? BST_CHECKED : BST_UNCHECKED);
  });
}

std::string CWin32DialogWindow::GetControlText(int id) const {
  HWND w = Item(id);
  if (w == nullptr) return {};
  const int length = ::GetWindowTextLengthW(w);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = ::GetWindowTextW(w, text.data(), length + 1);
  return win32::Narrow(text.c_str(), got);
}

void CWin32DialogWindow::FocusAndSelectAll(int id) {
  HWND w = Item(id);
  if (w == nullptr) return;
  ::SendMessageW(m_hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(w), TRUE);
  ::SendMessageW(w, EM_SETSEL, 0, -1);
}

CRect CWin32DialogWindow::GetControlRect(int id) const {
  HWND w = Item(id);
  if (w == nullptr) return {};
  if (Scaled()) {
    if (w == m_progress) return m_progressRect;
    for (const ControlTemplate& c : m_layout.controls) {
      if (c.id == id) return StandardRect(c);
    }
  }
  RECT r;
  ::GetWindowRect(w, &r);
  ::MapWindowPoints(nullptr, m_hwnd, reinterpret_cast<POINT*>(&r), 2);
  return CRect{r.left, r.top, r.right, r.bottom};
}

std::string CWin32DialogWindow::GetCaption() const {
  const int length = ::GetWindowTextLengthW(m_hwnd);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = ::GetWindowTextW(m_hwnd, text.data(), length + 1);
  return win32::Narrow(text.c_str(), got);
}

void CWin32DialogWindow::SetCaption(std::string_view caption) {
  ::SetWindowTextW(m_hwnd, win32::Widen(caption).c_str());
}

// The executable's icon resource 1, where it has one, is the program icon at every size the
// system asks for, the picture Explorer shows for the file; otherwise the icon is made from our
// image. Not loaded as shared: the system keeps one shared icon per resource, at the first size
// asked for, so the small icon would be the large one shrunk.
WIN_HICON CWin32DialogWindow::SystemIcon(HICON icon, bool big) {
  const auto key = std::make_pair(icon, big);
  auto it = m_icons.find(key);
  if (it != m_icons.end()) return it->second;
  WIN_HICON made = static_cast<WIN_HICON>(
      ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON,
                   ::GetSystemMetrics(big ? SM_CXICON : SM_CXSMICON),
                   ::GetSystemMetrics(big ? SM_CYICON : SM_CYSMICON), 0));
  if (made == nullptr) made = MakeSystemIcon(big ? icon->large : icon->small);
  m_icons[key] = made;
  return made;
}

void CWin32DialogWindow::SetIcon(HICON icon, bool big) {
  if (icon == nullptr) return;
  ::SendMessageW(m_hwnd, WM_SETICON, big ? ICON_BIG : ICON_SMALL,
                 reinterpret_cast<LPARAM>(SystemIcon(icon, big)));
}

bool CWin32DialogWindow::IsIconic() const {
  return ::IsIconic(m_hwnd) != FALSE;
}

CSize CWin32DialogWindow::GetClientSize() const {
  if (Scaled()) {
    return CSize{::MulDiv(m_layout.cx, m_standardBaseX, 4),
                 ::MulDiv(m_layout.cy, m_standardBaseY, 8)};
  }
  return RealClientSize();
}

CSize CWin32DialogWindow::RealClientSize() const {
  RECT r;
  ::GetClientRect(m_hwnd, &r);
  return CSize{r.right - r.left, r.bottom - r.top};
}

void CWin32DialogWindow::CreateProgress(int id, const CRect& standard) {
  m_progressRect = standard;
  const CRect rect = ToReal(standard);
  m_progress = ::CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE | PBS_SMOOTH,
                                 rect.left, rect.top, rect.Width(), rect.Height(), m_hwnd,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 ::GetModuleHandleW(nullptr), nullptr);
  m_progressId = id;
  // Over the frame it replaces, so it is drawn and hit first.
  ::SetWindowPos(m_progress, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ::SendMessageW(m_progress, PBM_SETRANGE32, 0, 100);
  ::SendMessageW(m_progress, PBM_SETPOS, 0, 0);
}

void CWin32DialogWindow::SetProgressRange(int, int, int upper) {
  m_published.PublishProgressRange(upper);
  if (IsUiThread()) ApplyPending();
}

void CWin32DialogWindow::SetProgressPos(int, int pos) {
  m_published.PublishProgressPos(pos);
}

void CWin32DialogWindow::Invalidate() {
  if (IsUiThread()) {
    RepaintShownArea();
    // A redraw on this thread also moved the progress bar, which the pump shows next round.
    StartPump();
  } else {
    m_published.PublishRepaint();
  }
}

// Only the picture changes when the program asks for a repaint, so once it has been shown the
// request covers just its rectangle, without erasing.
void CWin32DialogWindow::RepaintShownArea() {
  if (m_hwnd == nullptr) return;
  if (m_shownArea.Width() <= 0) {
    ::InvalidateRect(m_hwnd, nullptr, FALSE);
  } else {
    const RECT r{m_shownArea.left, m_shownArea.top, m_shownArea.right, m_shownArea.bottom};
    ::InvalidateRect(m_hwnd, &r, FALSE);
  }
}

// One blit of the shown part: our pixels keep red in the low byte, the screen's DIB blue. On a
// denser display each pixel is shown as a block of the display's scale, nearest-neighbour, so
// cells stay sharp.
void CWin32DialogWindow::BlitToWindow(const CBitmap& source, const CRect& dest, CPoint srcOrigin) {
  if (m_paintDc == nullptr || !source.IsCreated()) return;
  const int w = std::min(dest.Width(), source.Width() - srcOrigin.x);
  const int h = std::min(dest.Height(), source.Height() - srcOrigin.y);
  if (w <= 0 || h <= 0) return;
  m_stage.resize(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const COLORREF* from =
        source.Bits() + static_cast<std::size_t>(srcOrigin.y + y) * source.Width() + srcOrigin.x;
    std::uint32_t* to = m_stage.data() + static_cast<std::size_t>(y) * w;
    for (int x = 0; x < w; ++x) {
      const COLORREF c = from[x];
      to[x] = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    }
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const CRect shown = ToReal(CRect{dest.left, dest.top, dest.left + w, dest.top + h});
  ::SetStretchBltMode(m_paintDc, COLORONCOLOR);
  ::StretchDIBits(m_paintDc, shown.left, shown.top, shown.Width(), shown.Height(), 0, 0, w, h,
                  m_stage.data(), &info, DIB_RGB_COLORS, SRCCOPY);
  m_shownArea = shown;
}

void CWin32DialogWindow::DrawIcon(CPoint p, HICON icon) {
  if (m_paintDc != nullptr && icon != nullptr) {
    ::DrawIconEx(m_paintDc, ToReal(p.x), ToReal(p.y), SystemIcon(icon, true), 0, 0, 0, nullptr,
                 DI_NORMAL);
  }
}

void CWin32DialogWindow::AppendSystemMenu(UINT commandId, std::string_view text) {
  HMENU menu = ::GetSystemMenu(m_hwnd, FALSE);
  if (menu == nullptr) return;
  if (text.empty()) {
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  } else {
    ::AppendMenuW(menu, MF_STRING, commandId, win32::Widen(text).c_str());
  }
}

void CWin32DialogWindow::DefaultSysCommand(UINT nID, LPARAM lParam) {
  ::DefWindowProcW(m_hwnd, WM_SYSCOMMAND, nID, lParam);
}

int CWin32DialogWindow::MessageBox(std::string_view text, std::string_view caption, UINT type) {
  return ::MessageBoxW(m_hwnd, win32::Widen(text).c_str(), win32::Widen(caption).c_str(), type);
}

std::optional<COLORREF> CWin32DialogWindow::ChooseColor(COLORREF initial) {
  static WIN_COLORREF custom[16] = {};
  CHOOSECOLORW cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = m_hwnd;
  cc.lpCustColors = custom;
  // The system's colour value has red in the low byte too.
  cc.rgbResult = initial;
  // The custom-colour part open from the start, and every colour offered, not only solid ones.
  cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
  if (!::ChooseColorW(&cc)) return std::nullopt;
  return static_cast<COLORREF>(cc.rgbResult & 0xFFFFFF);
}

std::optional<std::string> CWin32DialogWindow::GetOpenFileName() {
  std::vector<wchar_t> file(std::max<std::size_t>(m_fileNameCapacity, 2), L'\0');
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = m_hwnd;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  // No filter, and the chosen file need not exist: a typed name that cannot be read is
  // reported on loading.
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!::GetOpenFileNameW(&ofn)) {
    // A name that does not fit is never taken cut short: the user is told, and nothing loads.
    if (::CommDlgExtendedError() == FNERR_BUFFERTOOSMALL) {
      const CWinApp* app = AfxGetApp();
      MessageBox("The file name is too long.", app != nullptr ? app->m_pszAppName : std::string(),
                 MB_OK | MB_ICONWARNING);
    }
    return std::nullopt;
  }
  file.back() = L'\0';
  return win32::Narrow(file.data());
}

void CWin32DialogWindow::EndDialog(int result) {
  m_ending = true;
  m_result = result;
  FinishIfEnding();
}
