// The window driver on the real Win32 layer.
#include "tests/win32/win32_driver.h"

#include <colordlg.h>
#include <commctrl.h>
#include <dlgs.h>
#include <shlobj.h>
#include <winioctl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <set>

#include "tests/support/bmp_writer.h"
#include "tests/support/picture_file_cases.h"

namespace {

constexpr WPARAM SYSTEM_CLOSE = 0xF060;  // SC_CLOSE
constexpr UINT WM_KEYF1 = 0x004D;        // posted by the system for the help key

// The button and static types are numbers held in the low style bits, not separate flags, so each
// is masked out and compared whole. BS_DEFPUSHBUTTON is 1 and BS_AUTOCHECKBOX is 3, so testing
// single bits would take a check box for a default button. A class not handled here comes back
// under its own name.
std::string KindOf(HWND w) {
  const std::string cls = ClassOf(w);
  const LONG style = ::GetWindowLongW(w, GWL_STYLE);
  if (cls == "msctls_progress32") return "progress bar";
  if (cls == "Button") {
    switch (style & BS_TYPEMASK) {
      case BS_DEFPUSHBUTTON:
        return "default push button";
      case BS_PUSHBUTTON:
        return "push button";
      case BS_AUTOCHECKBOX:
        // BS_PUSHLIKE lies outside BS_TYPEMASK, so it does not disturb the switch and has to be
        // tested by itself.
        return (style & BS_PUSHLIKE) ? "push-like auto check box" : "auto check box";
      default:
        return "button " + std::to_string(style & BS_TYPEMASK);
    }
  }
  if (cls == "Static") {
    switch (style & SS_TYPEMASK) {
      case SS_LEFT:
        return "text";
      case SS_ICON:
        return "icon";
      case SS_BLACKFRAME:
        return "black frame";
      case SS_ETCHEDFRAME:
        return "etched frame";
      default:
        return "static " + std::to_string(style & SS_TYPEMASK);
    }
  }
  if (cls == "Edit") {
    // Dialogs draw a bordered edit field with a sunken client edge in place of the border.
    const bool border =
        (style & WS_BORDER) || (::GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    // The parts are joined in a fixed order, so a bordered, scrolling field reads "edit, border,
    // scrolls".
    return std::string("edit") + (border ? ", border" : "") +
           ((style & ES_AUTOHSCROLL) ? ", scrolls" : "");
  }
  return cls;
}

// Reads a control from its window handle alone, so it serves the main window's controls and those
// of any dialog alike.
ControlState StateOf(HWND c) {
  ControlState s;
  const int id = ::GetDlgCtrlID(c);
  // A template's item without an id of its own, as the system reports it.
  s.id = id == 0xFFFF ? IDC_STATIC : id;
  s.kind = KindOf(c);
  s.text = WindowText(c);
  if (ClassOf(c) == "Edit") {
    // EM_GETSEL fills in both ends at full width, while its return value has 16 bits for each.
    // With "123" and a selection from 1 to 3 the result is "23"; a bare caret has equal ends and
    // gives an empty string. The start is held to the text's length because substr throws when it
    // begins past the end.
    DWORD from = 0, to = 0;
    ::SendMessageW(c, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    // The field's characters are single bytes here: the tests type digits and letters.
    s.selected = s.text.substr(std::min<std::size_t>(from, s.text.size()), to - from);
  }
  // The rectangle is relative to the control's own parent, so it does not change when the window
  // is moved.
  const RECT r = RectIn(c, ::GetParent(c));
  s.rect = CRect{r.left, r.top, r.right, r.bottom};
  // IsWindowVisible also looks at the parents: a control in a hidden dialog counts as not visible.
  s.visible = ::IsWindowVisible(c) != FALSE;
  s.enabled = ::IsWindowEnabled(c) != FALSE;
  // BM_GETCHECK is a button message, so the class is checked before it is sent. The third,
  // indeterminate state counts as not checked.
  s.checked = ClassOf(c) == "Button" && ::SendMessageW(c, BM_GETCHECK, 0, 0) == BST_CHECKED;
  s.focused = ::GetFocus() == c;
  return s;
}

// Writes `bytes`, then sets the file's end at `length` bytes, a hole of zeros after them.
bool SaveSparseFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                    std::int64_t length) {
  // The bytes are written first because the file is then reopened with OPEN_EXISTING. A length
  // below the number of bytes would cut them short.
  if (!SaveBmpFile(path, bytes)) return false;
  HANDLE file = ::CreateFileW(win32::Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // DeviceIoControl needs this count when no OVERLAPPED is given. The result of the sparse request
  // is not looked at: where it is refused, the file can still get its length, with the space
  // really taken.
  DWORD unused = 0;
  ::DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &unused, nullptr);
  LARGE_INTEGER end{};
  end.QuadPart = length;
  // The file pointer is at 0 after opening, so setting the end after a failed move would empty the
  // file; the && prevents that.
  const bool done = ::SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && ::SetEndOfFile(file);
  ::CloseHandle(file);
  return done;
}

// Walks the direct children from the top of the z order down and returns them as a list of its
// own, empty for a window without children.
std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> children;
  for (HWND c = ::GetWindow(parent, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT))
    children.push_back(c);
  return children;
}

// The offset is a's centre less b's, in screen pixels: a spanning 100 to 300 and b spanning 0 to
// 500 give 200 - 250 = -50, so a lies to the left.
CPoint CentreOffset(HWND a, HWND b) {
  RECT ra, rb;
  ::GetWindowRect(a, &ra);
  ::GetWindowRect(b, &rb);
  return CPoint{(ra.left + ra.right) / 2 - (rb.left + rb.right) / 2,
                (ra.top + ra.bottom) / 2 - (rb.top + rb.bottom) / 2};
}

// The click is sent, so the button's command has been carried out when this returns, along with
// any modal loop that command runs. A missing button fails the test but returns from this helper
// alone; the caller goes on.
void ClickIn(HWND dialog, int id) {
  HWND button = ::GetDlgItem(dialog, id);
  ASSERT_NE(button, nullptr) << "no button " << id << " in \"" << WindowText(dialog) << "\"";
  ::SendMessageW(button, BM_CLICK, 0, 0);
}

// Separators keep a place in the list as "-", so an index here is also the menu position. The
// callers that look up an entry by its text rely on that. The texts keep their "&" marks and
// whatever follows a tab.
std::vector<std::string> MenuItems(HMENU menu) {
  std::vector<std::string> items;
  for (int k = 0; k < ::GetMenuItemCount(menu); ++k) {
    if (::GetMenuState(menu, k, MF_BYPOSITION) & MF_SEPARATOR) {
      items.push_back("-");
      continue;
    }
    wchar_t text[128] = L"";
    ::GetMenuStringW(menu, k, text, 128, MF_BYPOSITION);
    items.push_back(win32::Narrow(text));
  }
  return items;
}

// A menu's entries and its submenus' as the system keeps them.
std::vector<MenuEntrySeen> EntriesOf(HMENU menu) {
  const std::vector<std::string> texts = MenuItems(menu);
  std::vector<MenuEntrySeen> entries;
  for (std::size_t k = 0; k < texts.size(); ++k) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU;
    ::GetMenuItemInfoW(menu, static_cast<UINT>(k), TRUE, &info);
    MenuEntrySeen e;
    e.text = texts[k];
    e.enabled = (info.fState & MFS_GRAYED) == 0;
    e.checked = (info.fState & MFS_CHECKED) != 0;
    e.radio = (info.fType & MFT_RADIOCHECK) != 0;
    if (info.hSubMenu != nullptr) e.submenu = EntriesOf(info.hSubMenu);
    entries.push_back(e);
  }
  return entries;
}

// Where an entry of this text is: the menu that holds it, its place there, and the place of
// that menu's own entry in the window menu when it is a submenu.
struct EntryPlace {
  HMENU menu = nullptr;
  int position = -1;
  int submenuPosition = -1;
};

EntryPlace FindEntry(HMENU top, const std::string& text) {
  const std::vector<std::string> items = MenuItems(top);
  for (int k = 0; k < static_cast<int>(items.size()); ++k) {
    if (items[k] == text) return {top, k, -1};
  }
  for (int k = 0; k < static_cast<int>(items.size()); ++k) {
    HMENU sub = ::GetSubMenu(top, k);
    if (sub == nullptr) continue;
    const std::vector<std::string> inside = MenuItems(sub);
    const auto at = std::find(inside.begin(), inside.end(), text);
    if (at != inside.end()) return {sub, static_cast<int>(at - inside.begin()), k};
  }
  return {};
}

// A click with the pointer at the middle of a shown menu's entry, sent and left for the menu's
// own loop to take.
void ClickMenuEntry(HMENU menu, int position) {
  RECT r{};
  ::GetMenuItemRect(nullptr, menu, static_cast<UINT>(position), &r);
  const int width = ::GetSystemMetrics(SM_CXSCREEN);
  const int height = ::GetSystemMetrics(SM_CYSCREEN);
  INPUT inputs[3] = {};
  for (INPUT& in : inputs) {
    in.type = INPUT_MOUSE;
    in.mi.dx = static_cast<LONG>(((r.left + r.right) * 65536LL) / (2LL * width));
    in.mi.dy = static_cast<LONG>(((r.top + r.bottom) * 65536LL) / (2LL * height));
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  }
  inputs[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
  inputs[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
  ::SendInput(3, inputs, sizeof(INPUT));
}

// A choice in a submenu of the window menu made through the menu itself, by a poll inside the
// menu's own loop: the pointer opens the submenu from its entry, then clicks the entry in it.
struct SubmenuChoice {
  HMENU top = nullptr;
  EntryPlace place;
  int step = 0;
};
SubmenuChoice* g_submenuChoice = nullptr;

void CALLBACK ClickThroughMenu(HWND, UINT, UINT_PTR, DWORD) {
  SubmenuChoice* choice = g_submenuChoice;
  if (choice == nullptr) return;
  for (HWND w : VisibleThreadWindows()) {
    if (ClassOf(w) != "#32768") continue;
    const auto shown = reinterpret_cast<HMENU>(::SendMessageW(w, 0x01E1 /* MN_GETHMENU */, 0, 0));
    if (choice->step == 0 && shown == choice->top) {
      ClickMenuEntry(choice->top, choice->place.submenuPosition);
      choice->step = 1;
      return;
    }
    if (choice->step == 1 && shown == choice->place.menu) {
      ClickMenuEntry(choice->place.menu, choice->place.position);
      choice->step = 2;
      return;
    }
  }
}

UINT VirtualKey(Key key) {
  switch (key) {
    case Key::Equals:
      return VK_OEM_PLUS;
    case Key::Minus:
      return VK_OEM_MINUS;
    case Key::KeypadPlus:
      return VK_ADD;
    case Key::KeypadMinus:
      return VK_SUBTRACT;
    case Key::F1:
      return VK_F1;
    case Key::F4:
      return VK_F4;
    case Key::F10:
      return VK_F10;
    case Key::Menu:
      return VK_APPS;
    case Key::Tab:
      return VK_TAB;
    case Key::Enter:
      return VK_RETURN;
    case Key::Escape:
      return VK_ESCAPE;
    case Key::Space:
      return VK_SPACE;
  }
  return static_cast<UINT>(static_cast<char>(key));  // a letter's key is its capital
}

// Whether a menu's own loop runs on this thread, taking the input from the queue.
bool InMenuMode() {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return ::GetGUIThreadInfo(::GetCurrentThreadId(), &info) && (info.flags & GUI_INMENUMODE);
}

// Puts the pointer on a screen point and serves messages until it is there. While a menu is
// open its loop takes the input once this returns, as the system would hand it over, so the
// input is only sent then: serving it here would give the menu's input to the window below.
void SendPointerTo(POINT screen, DWORD buttons) {
  const int width = ::GetSystemMetrics(SM_CXSCREEN);
  const int height = ::GetSystemMetrics(SM_CYSCREEN);
  INPUT input{};
  input.type = INPUT_MOUSE;
  // The middle of the pixel in the system's 0..65535 scale, so that rounding keeps it there.
  input.mi.dx = static_cast<LONG>(((2LL * screen.x + 1) * 65536) / (2LL * width));
  input.mi.dy = static_cast<LONG>(((2LL * screen.y + 1) * 65536) / (2LL * height));
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons;
  ::SendInput(1, &input, sizeof input);
  if (InMenuMode()) return;
  EXPECT_TRUE(WaitUntil([&] {
    POINT at{};
    ::GetCursorPos(&at);
    return at.x == screen.x && at.y == screen.y;
  })) << "the pointer did not reach "
      << screen.x << "," << screen.y;
  // What the input started (a click's command) is served before the case looks.
  ServeMessagesFor(30);
}

// Message boxes answered by a poll while a test runs: each new one is counted and its OK pressed;
// the windows up when it began are left alone.
struct BoxAnswerer {
  HWND main = nullptr;
  std::vector<HWND> before;
  std::set<HWND> answered;
};
// A timer procedure gets no pointer of the caller's, so its state is reached through this global.
// It points at a local of the running driver method and is null otherwise; KillTimer leaves a tick
// that is already queued, hence the null check in the procedure.
BoxAnswerer* g_answerer = nullptr;

void CALLBACK AnswerBoxes(HWND, UINT, UINT_PTR, DWORD) {
  if (g_answerer == nullptr) return;
  for (HWND w : VisibleThreadWindows()) {
    if (w == g_answerer->main || ::GetDlgItem(w, IDOK) == nullptr) continue;
    if (std::find(g_answerer->before.begin(), g_answerer->before.end(), w) !=
        g_answerer->before.end())
      continue;
    if (!g_answerer->answered.insert(w).second) continue;
    ::SendMessageW(::GetDlgItem(w, IDOK), BM_CLICK, 0, 0);
  }
}

// The window menu as it pops up, read and closed by a poll inside the menu's own loop.
struct MenuWatch {
  // Without a value until a menu has been read; a menu with no entries would give an empty list
  // instead.
  std::optional<std::vector<std::string>> items;
  int emptyModeTicks = 0;
};
MenuWatch* g_menuWatch = nullptr;

void CALLBACK ReadPoppedMenu(HWND, UINT, UINT_PTR, DWORD) {
  if (g_menuWatch == nullptr) return;
  // Wine's default handling of F10's release, once F10 has been left to a control, enters the
  // menu mode with no menu shown; a mode that shows none for a while is ended.
  const bool menuMode = InMenuMode();
  if (g_menuWatch->items) {
    if (menuMode) ::EndMenu();
    return;
  }
  bool popped = false;
  for (HWND w : VisibleThreadWindows()) popped = popped || ClassOf(w) == "#32768";
  g_menuWatch->emptyModeTicks = menuMode && !popped ? g_menuWatch->emptyModeTicks + 1 : 0;
  if (g_menuWatch->emptyModeTicks > 20) ::EndMenu();
  for (HWND w : VisibleThreadWindows()) {
    if (ClassOf(w) != "#32768") continue;
    const auto menu = reinterpret_cast<HMENU>(::SendMessageW(w, 0x01E1 /* MN_GETHMENU */, 0, 0));
    g_menuWatch->items = MenuItems(menu);
    ::EndMenu();
    return;
  }
}

}  // namespace

// The real pointer is parked in the screen's corner, away from where a window opens: a case
// that left it over the picture would give the next window a move report, and a read-out,
// that no input of that case made.
INT_PTR CWin32WindowDriver::Run(const std::function<void()>& script) {
  ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
  m_s.beforeShow = [this](HWND) {
    m_last = m_s.Window();
    if (beforeShow) beforeShow();
  };
  return m_s.Run([&](HWND) { script(); });
}

// The rectangle is in the main window's client coordinates, the same ones Press, Move and Release
// take, so a point inside it can be passed on as it is.
CRect CWin32WindowDriver::ControlRect(int id) {
  const RECT r = RectIn(m_s.Item(id), m_s.Hwnd());
  return CRect{r.left, r.top, r.right, r.bottom};
}

// The conversion is made anew at each call, so points stay right after MoveTo.
POINT CWin32WindowDriver::Screen(CPoint client) const {
  POINT p{client.x, client.y};
  ::ClientToScreen(m_s.Hwnd(), &p);
  return p;
}

// The button stays down in the system itself until Release, so each Press needs its Release or the
// next input starts with a button held.
void CWin32WindowDriver::Press(PointerButton b, CPoint at) {
  SendPointerTo(Screen(at),
                b == PointerButton::Left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN);
}
void CWin32WindowDriver::Move(CPoint to) {
  // No button flag is given, so a button pressed earlier stays held and the move is part of a
  // drag.
  SendPointerTo(Screen(to), 0);
}
void CWin32WindowDriver::Release(PointerButton b, CPoint at) {
  SendPointerTo(Screen(at), b == PointerButton::Left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP);
}
// The system joins the two clicks into a double click if they fall within its double-click time at
// the same place. Each step serves messages for at least 30 ms, so the second press follows the
// first by 60 ms or more.
void CWin32WindowDriver::DoubleClick(CPoint at) {
  for (int click = 0; click < 2; ++click) {
    SendPointerTo(Screen(at), MOUSEEVENTF_LEFTDOWN);
    SendPointerTo(Screen(at), MOUSEEVENTF_LEFTUP);
  }
}

// Opens the About box and clicks its OK with the button lying over a given point of the main
// window. The command is sent, so it does not return until the box is gone; the steps run inside
// the box's own loop.
bool CWin32WindowDriver::ClickAboutOkOver(CPoint over, const std::function<void()>& whileHeld) {
  bool closed = false;
  const bool opened =
      WithModal([&] { ::SendMessageW(m_s.Hwnd(), WM_SYSCOMMAND, IDM_ABOUTBOX, 0); },
                [&](HWND about) {
                  HWND ok = ::GetDlgItem(about, IDOK);
                  ASSERT_NE(ok, nullptr);
                  RECT okRect{}, aboutRect{};
                  ::GetWindowRect(ok, &okRect);
                  ::GetWindowRect(about, &aboutRect);
                  const POINT target = Screen(over);
                  // The whole box moves by the distance from OK's centre to the target. With the
                  // centre at 400, the target at 250 and the box's left at 300, dx is -150 and the
                  // box goes to 150.
                  const int dx = target.x - (okRect.left + okRect.right) / 2;
                  const int dy = target.y - (okRect.top + okRect.bottom) / 2;
                  ::SetWindowPos(about, nullptr, aboutRect.left + dx, aboutRect.top + dy, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                  ServeMessagesFor(30);
                  SendPointerTo(target, MOUSEEVENTF_LEFTDOWN);
                  // The moves with the button held are a pixel or two long, so the pointer stays
                  // on OK and the release there still counts as a click.
                  SendPointerTo({target.x + 2, target.y + 1}, 0);
                  SendPointerTo({target.x + 1, target.y + 2}, 0);
                  whileHeld();
                  SendPointerTo({target.x + 1, target.y + 2}, MOUSEEVENTF_LEFTUP);
                  // A box that the click did not close is closed by a message so that its modal
                  // loop ends, but closed stays false and the caller learns that the click failed.
                  closed = WaitUntil([&] { return !::IsWindowVisible(about); });
                  if (!closed) ::PostMessageW(about, WM_CLOSE, 0, 0);
                });
  return opened && closed;
}

// With TRUE as its last argument, WM_NEXTDLGCTL takes a window handle. Unlike a bare SetFocus, it
// lets the dialog manager move the default button's mark and select an edit field's text as Tab
// would.
void CWin32WindowDriver::Focus(int id) {
  ::SendMessageW(m_s.Hwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_s.Item(id)), TRUE);
}

// The keys go in through the system's input with the modifiers held around them. Only
// keyboard messages are served until the key's release: what the key started (a job's
// requests, posted) waits for the test to look at it first.
void CWin32WindowDriver::PressKey(Key key, unsigned modifiers) {
  // Modifiers go first and the key last, and the releases run backwards. Ctrl+Shift+F1 becomes
  // Ctrl, Shift, F1 down, then F1, Shift, Ctrl up, so the key goes down and up with its modifiers
  // held.
  std::vector<WORD> down;
  if (modifiers & CTRL) down.push_back(VK_CONTROL);
  if (modifiers & SHIFT) down.push_back(VK_SHIFT);
  if (modifiers & ALT) down.push_back(VK_MENU);
  const WORD vk = static_cast<WORD>(VirtualKey(key));
  down.push_back(vk);
  std::vector<INPUT> keys;
  for (WORD k : down) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = k;
    keys.push_back(in);
  }
  for (auto k = down.rbegin(); k != down.rend(); ++k) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = *k;
    in.ki.dwFlags = KEYEVENTF_KEYUP;
    keys.push_back(in);
  }
  ::SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
  // The first key pressed is the last one released: the first modifier, or the key itself when
  // there is none. Its release marks the end of the whole sequence.
  const WORD last = down.front();
  // A key that opens a modal loop (a menu, a message box) has its release served by that loop.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  // Running out of time is no failure here, since a modal loop may already have taken the release.
  while (std::chrono::steady_clock::now() < deadline) {
    MSG msg;
    // The help key the system posts for F1 goes before the keys that follow it, as posted
    // messages do, so that it is handled with the modifiers still held.
    if (!::PeekMessageW(&msg, nullptr, WM_KEYF1, WM_KEYF1, PM_REMOVE) &&
        !::PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
      ::Sleep(0);
      continue;
    }
    // The message is addressed to the control with the focus, while IsDialogMessageW wants the
    // dialog. The root window is that dialog, whether it is the main window or one opened over it.
    HWND top = msg.hwnd != nullptr ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    // IsDialogMessageW handles Tab, Enter, Escape and the mnemonics and dispatches what it takes,
    // so a message it accepted must not be dispatched a second time.
    if (top == nullptr || !::IsDialogMessageW(top, &msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    // F10, and keys pressed with Alt held, are released with WM_SYSKEYUP, so both messages are
    // looked for.
    if ((msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) && msg.wParam == last) return;
  }
}

std::vector<ControlState> CWin32WindowDriver::Controls() {
  std::vector<ControlState> controls;
  // The progress bar is left out of the walk and added at the end, so its place in the list does
  // not depend on the z order.
  HWND progress = m_s.Item(IDC_PROGRESS);
  for (HWND c : Children(m_s.Hwnd())) {
    if (c != progress) controls.push_back(StateOf(c));
  }
  // The system keeps children in z order; the window built them in template order and put the
  // progress bar, which no template names, on top of the frame it replaces.
  if (progress != nullptr) controls.push_back(StateOf(progress));
  return controls;
}

ControlState CWin32WindowDriver::Control(int id) {
  HWND c = m_s.Item(id);
  if (c == nullptr) {
    // A missing control fails the test and gives a blank state, so the caller can go on without a
    // null check.
    ADD_FAILURE() << "no control " << id;
    return {};
  }
  return StateOf(c);
}

int CWin32WindowDriver::TextWidth(int id) {
  HWND c = m_s.Item(id);
  if (c == nullptr) {
    ADD_FAILURE() << "no control " << id;
    return 0;
  }
  const std::wstring text = win32::Widen(WindowText(c));
  HDC dc = ::GetDC(c);
  const HGDIOBJ old =
      ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(c, WM_GETFONT, 0, 0)));
  SIZE size{};
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  ::SelectObject(dc, old);
  ::ReleaseDC(c, dc);
  return size.cx;
}

// Gives 0 when no direct child of the main window has the focus, which includes a focus inside
// another dialog.
int CWin32WindowDriver::FocusedControl() {
  HWND focus = ::GetFocus();
  if (focus == nullptr || ::GetParent(focus) != m_s.Hwnd()) return 0;
  return ::GetDlgCtrlID(focus);
}

// Walks down the z order from the upper control. A control is not above itself, and a missing
// lower one gives false.
bool CWin32WindowDriver::Above(int upper, int lower) {
  HWND below = m_s.Item(lower);
  for (HWND c = ::GetWindow(m_s.Item(upper), GW_HWNDNEXT); c != nullptr;
       c = ::GetWindow(c, GW_HWNDNEXT)) {
    if (c == below) return true;
  }
  return false;
}

ProgressState CWin32WindowDriver::Progress() {
  HWND bar = m_s.Item(IDC_PROGRESS);
  // PBM_GETRANGE gives the low limit for TRUE and the high one for FALSE, so the values are low
  // limit, high limit and position.
  return {static_cast<int>(::SendMessageW(bar, PBM_GETRANGE, TRUE, 0)),
          static_cast<int>(::SendMessageW(bar, PBM_GETRANGE, FALSE, 0)),
          static_cast<int>(::SendMessageW(bar, PBM_GETPOS, 0, 0))};
}

ShownPicture CWin32WindowDriver::Grab() {
  // A paint still pending is carried out first; otherwise the copy would show the window as it was
  // before the last change.
  HWND hwnd = m_s.Hwnd();
  ::UpdateWindow(hwnd);
  RECT client;
  ::GetClientRect(hwnd, &client);
  ShownPicture shown{client.right, client.bottom, {}};
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = shown.width;
  // The negative height puts the top row first. Rows of 32-bit pixels have no padding, so pixel k
  // is at column k % width of row k / width.
  bi.bmiHeader.biHeight = -shown.height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  // This memory belongs to the bitmap and goes with it, so the pixels are copied out before
  // DeleteObject.
  void* bits = nullptr;
  HDC dc = ::GetDC(hwnd);
  HDC memory = ::CreateCompatibleDC(dc);
  HBITMAP bitmap = ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  // The old bitmap is kept to be selected back at the end, since one that is still selected into a
  // device context cannot be deleted.
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::BitBlt(memory, 0, 0, shown.width, shown.height, dc, 0, 0, SRCCOPY);
  ::GdiFlush();
  // GDI may hold drawing calls back in a batch, so the bits are read after GdiFlush, when the copy
  // is sure to be in them.
  const auto* pixels = static_cast<const std::uint32_t*>(bits);
  shown.pixels.reserve(static_cast<std::size_t>(shown.width) * shown.height);
  for (int k = 0; k < shown.width * shown.height; ++k) {
    // A DIB keeps blue in the low byte; a cell colour keeps red there.
    const std::uint32_t p = pixels[k];
    // A pixel of 0x00112233 has red 0x11, green 0x22 and blue 0x33, and becomes the colour
    // 0x00332211.
    shown.pixels.push_back(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
  }
  ::SelectObject(memory, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::ReleaseDC(hwnd, dc);
  return shown;
}

WindowFrame CWin32WindowDriver::Frame() {
  HWND hwnd = m_s.Hwnd();
  WindowFrame f;
  f.caption = WindowText(hwnd);
  RECT client;
  ::GetClientRect(hwnd, &client);
  f.client = CSize{client.right, client.bottom};
  const LONG style = ::GetWindowLongW(hwnd, GWL_STYLE);
  f.fixedSize = !(style & WS_THICKFRAME);
  f.minimizeBox = (style & WS_MINIMIZEBOX) != 0;
  f.maximizeBox = (style & WS_MAXIMIZEBOX) != 0;
  f.systemMenu = (style & WS_SYSMENU) != 0;
  // A window of its own has neither an owner nor a parent it is a child of.
  f.ownWindow = ::GetWindow(hwnd, GW_OWNER) == nullptr && !(style & WS_CHILD);
  RECT window;
  ::GetWindowRect(hwnd, &window);
  // Measured from the middle of the primary screen: a window from 100 to 900 on a screen 1024 wide
  // gives 500 - 512 = -12.
  f.offCentre = CPoint{(window.left + window.right) / 2 - ::GetSystemMetrics(SM_CXSCREEN) / 2,
                       (window.top + window.bottom) / 2 - ::GetSystemMetrics(SM_CYSCREEN) / 2};
  return f;
}

std::vector<std::string> CWin32WindowDriver::WindowMenu() {
  // FALSE asks for the window's own menu. TRUE would reset it to the system's default and drop the
  // entries the program added.
  return MenuItems(::GetSystemMenu(m_s.Hwnd(), FALSE));
}

std::optional<std::vector<std::string>> CWin32WindowDriver::PopupMenuOpenedBy(Key key,
                                                                              unsigned modifiers) {
  // The watch and the timer must stand before the key is pressed, because the menu's loop may run
  // inside PressKey and not return until a tick ends the menu.
  MenuWatch watch;
  g_menuWatch = &watch;
  // Without a window the system picks the timer's id, so the returned value is the one KillTimer
  // needs.
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, ReadPoppedMenu);
  PressKey(key, modifiers);
  WaitUntil([&] { return watch.items.has_value(); }, 3000);
  ::KillTimer(nullptr, timer);
  g_menuWatch = nullptr;
  return watch.items;
}

std::vector<MenuEntrySeen> CWin32WindowDriver::WindowMenuEntries() {
  return EntriesOf(::GetSystemMenu(m_s.Hwnd(), FALSE));
}

// What choosing an entry of the window menu itself sends: its command, carried out before this
// returns. An entry of a submenu is chosen in the real menu, which sends what the system sends
// for it, and what that started is served before this returns.
void CWin32WindowDriver::ChooseWindowMenuEntry(const std::string& text) {
  HMENU menu = ::GetSystemMenu(m_s.Hwnd(), FALSE);
  const EntryPlace place = FindEntry(menu, text);
  ASSERT_NE(place.menu, nullptr) << "the window menu has no " << text;
  if (place.menu == menu) {
    ::SendMessageW(m_s.Hwnd(), WM_SYSCOMMAND, ::GetMenuItemID(menu, place.position), 0);
    return;
  }
  SubmenuChoice choice{menu, place};
  g_submenuChoice = &choice;
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, ClickThroughMenu);
  PressKey(Key::Space, ALT);
  const bool chosen = WaitUntil([&] {
    if (choice.step < 2) return false;
    const std::vector<HWND> shown = VisibleThreadWindows();
    return std::none_of(shown.begin(), shown.end(), [](HWND w) { return ClassOf(w) == "#32768"; });
  });
  ::KillTimer(nullptr, timer);
  g_submenuChoice = nullptr;
  EXPECT_TRUE(chosen) << "the menu did not take the choice of " << text;
  if (!chosen) ::EndMenu();
  ServeMessagesFor(50);
}

// Runs open, then hands the window that comes up to handle. It also serves messages after open
// returns, because the window may be opened by a message that open merely posted. The result tells
// whether a window came at all.
bool CWin32WindowDriver::Answer(const std::function<void()>& open,
                                const std::function<void(HWND)>& handle) {
  bool handled = false;
  const bool seen = WithModal(
      [&] {
        open();
        // Until the window comes, or this thread has had nothing to serve for a while.
        auto quietSince = std::chrono::steady_clock::now();
        WaitUntil(
            [&] {
              // The handler runs in a loop nested inside this wait, so the flag may already be set
              // when control comes back here.
              if (handled) return true;
              const auto now = std::chrono::steady_clock::now();
              // The high word tells what is waiting in the queue now. Timers and paints are not
              // asked for, so a repeating timer does not put off the 100 ms of quiet that end the
              // wait.
              if (HIWORD(::GetQueueStatus(QS_INPUT | QS_POSTMESSAGE | QS_SENDMESSAGE)) != 0)
                quietSince = now;
              return now - quietSince > std::chrono::milliseconds(100);
            },
            2000);
      },
      [&](HWND w) {
        handle(w);
        handled = true;
      });
  return seen;
}

// Takes down all the tests compare about a dialog while it is up. It changes nothing, so it can be
// called before the dialog is answered.
DialogSeen CWin32WindowDriver::Seen(HWND dialog) {
  HWND main = m_s.Hwnd();
  DialogSeen d;
  d.caption = WindowText(dialog);
  RECT client;
  ::GetClientRect(dialog, &client);
  d.client = CSize{client.right, client.bottom};
  for (HWND c : Children(dialog)) {
    d.controls.push_back(StateOf(c));
    if (ClassOf(c) == "Static") d.texts.push_back(WindowText(c));
  }
  d.offCentre = CentreOffset(dialog, main);
  d.ownedByMain = ::GetWindow(dialog, GW_OWNER) == main;
  // A modal dialog disables its owner, so a disabled main window is the sign that it is blocked.
  d.mainBlocked = !::IsWindowEnabled(main);
  d.openWindows = TestPlatform().OpenWindows().size();
  return d;
}

// No value means that the menu has no such entry, which is different from false for a greyed one.
// The text must match in full, "&" included.
std::optional<bool> CWin32WindowDriver::WindowMenuEntryEnabled(const std::string& text) {
  HMENU menu = ::GetSystemMenu(m_s.Hwnd(), FALSE);
  const std::vector<std::string> items = MenuItems(menu);
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (items[k] != text) continue;
    return (::GetMenuState(menu, static_cast<UINT>(k), MF_BYPOSITION) & MF_GRAYED) == 0;
  }
  return std::nullopt;
}

std::optional<DialogSeen> CWin32WindowDriver::WithOwnDialog(const std::function<void()>& open,
                                                            const std::function<void()>& inside) {
  std::optional<DialogSeen> seen;
  Answer(open, [&](HWND dialog) {
    // The dialog is described before inside runs, so the result shows it as it opened.
    seen = Seen(dialog);
    inside();
    // The inside step may have closed the dialog itself. One that is still up is cancelled so that
    // its modal loop ends and open can return.
    if (::IsWindow(dialog) && ::IsWindowVisible(dialog)) {
      ::SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
      WaitUntil([&] { return !::IsWindow(dialog) || !::IsWindowVisible(dialog); }, 3000);
    }
  });
  return seen;
}

// A menu is a window of the menu class. Its loop takes the input whileUp() sent once this poll
// has returned, so it is ended a little later, from a timer of its own; a dialog, a message box
// and the save dialog are cancelled at once.
bool CWin32WindowDriver::WithSomethingUp(const std::function<void()>& open,
                                         const std::function<void()>& whileUp) {
  return Answer(open, [&](HWND up) {
    whileUp();
    if (ClassOf(up) == "#32768") {
      ::SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR id, DWORD) {
        ::KillTimer(nullptr, id);
        ::EndMenu();
      });
      return;
    }
    if (::IsWindow(up) && ::IsWindowVisible(up)) {
      ::SendMessageW(up, WM_COMMAND, IDCANCEL, 0);
    }
    WaitUntil([&] { return !::IsWindow(up) || !::IsWindowVisible(up); }, 3000);
  });
}

std::optional<DialogSeen> CWin32WindowDriver::DialogUp() {
  HWND main = m_s.Hwnd();
  HWND active = ::GetActiveWindow();
  // Counts just an active window owned by the main one, and neither opens nor waits for anything.
  if (active == nullptr || active == main || ::GetWindow(active, GW_OWNER) != main)
    return std::nullopt;
  return Seen(active);
}

void CWin32WindowDriver::TypeAtFocus(const std::string& text) {
  HWND focus = ::GetFocus();
  ASSERT_NE(focus, nullptr) << "no window has the keyboard";
  // The characters go straight to the focused window, past the dialog's key handling, so a tab or
  // a line end here would not move the focus or press a button. The focus is read once, before the
  // first character.
  for (wchar_t c : win32::Widen(text)) ::SendMessageW(focus, WM_CHAR, c, 1);
}

std::optional<DialogSeen> CWin32WindowDriver::OpenAboutBox(DialogClosing how, bool& closed,
                                                           const std::function<void()>& whileOpen) {
  // Cleared first, so that it stays false when no box comes up.
  closed = false;
  HWND main = m_s.Hwnd();
  std::optional<DialogSeen> seen;
  WithModal([&] { ::SendMessageW(main, WM_SYSCOMMAND, IDM_ABOUTBOX, 0); },
            [&](HWND about) {
              seen = Seen(about);
              if (whileOpen) whileOpen();
              // A closing that has a key is done with real keyboard input; the other two use the
              // OK button or the close command.
              if (const auto key = ClosingKey(how)) {
                PressKey(*key);
              } else if (how == DialogClosing::OkButton) {
                ClickIn(about, IDOK);
              } else {
                ::PostMessageW(about, WM_SYSCOMMAND, SYSTEM_CLOSE, 0);
              }
              closed = WaitUntil([&] { return !::IsWindowVisible(about); }, 3000);
            });
  // The box counts as closed once the main window also takes input again.
  closed = closed && WaitUntil([&] { return ::IsWindowEnabled(main) != FALSE; });
  return seen;
}

std::optional<MessageBoxSeen> CWin32WindowDriver::AnswerNextMessageBox(
    const std::function<void()>& open) {
  MessageBoxSeen seen;
  HWND main = m_s.Hwnd();
  const bool shown = Answer(open, [&](HWND box) {
    seen.caption = WindowText(box);
    // Stays "none" unless the box has an icon that is one of the two known below.
    seen.icon = "none";
    int buttons = 0;
    for (HWND c : Children(box)) {
      const std::string cls = ClassOf(c);
      if (cls == "Button") ++buttons;
      if (cls != "Static") continue;
      if ((::GetWindowLongW(c, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        const HANDLE icon = reinterpret_cast<HANDLE>(::SendMessageW(c, STM_GETICON, 0, 0));
        // The system's stock icons are shared, so loading one again gives the same handle and
        // comparing handles is enough.
        if (icon == ::LoadIconW(nullptr, IDI_WARNING)) seen.icon = "warning";
        if (icon == ::LoadIconW(nullptr, IDI_INFORMATION)) seen.icon = "information";
      } else if (!WindowText(c).empty()) {
        seen.text = WindowText(c);
      }
    }
    // One button alone could be some other one, so it must also carry the id of OK.
    seen.okOnly = buttons == 1 && ::GetDlgItem(box, IDOK) != nullptr;
    seen.ownedByMain = ::GetWindow(box, GW_OWNER) == main;
    // OK is pressed last, because the box and its controls are gone afterwards.
    ClickIn(box, IDOK);
  });
  if (!shown) return std::nullopt;
  return seen;
}

int CWin32WindowDriver::AnswerMessageBoxesDuring(const std::function<void()>& during) {
  BoxAnswerer answerer;
  answerer.main = m_s.Hwnd();
  answerer.before = VisibleThreadWindows();
  g_answerer = &answerer;
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 5, AnswerBoxes);
  during();
  ServeMessagesFor(100);
  ::KillTimer(nullptr, timer);
  g_answerer = nullptr;
  return static_cast<int>(answerer.answered.size());
}

std::optional<ChooserSeen> CWin32WindowDriver::ChooseColourInChooser(
    const std::function<void()>& open, std::optional<COLORREF> colour) {
  ChooserSeen seen;
  HWND main = m_s.Hwnd();
  // An empty field reads as 0, as atoi gives 0 for text without a number.
  const auto field = [](HWND chooser, int id) {
    return static_cast<std::uint8_t>(std::atoi(WindowText(::GetDlgItem(chooser, id)).c_str()));
  };
  const bool shown = Answer(open, [&](HWND chooser) {
    seen.ownedByMain = ::GetWindow(chooser, GW_OWNER) == main;
    // The starting colour is read before the fields are overwritten below.
    seen.start =
        RGB(field(chooser, COLOR_RED), field(chooser, COLOR_GREEN), field(chooser, COLOR_BLUE));
    // Without a colour to choose, blue is typed in and then Cancel is pressed, so the test can see
    // that a changed pick is dropped.
    const COLORREF picked = colour.value_or(RGB(0, 0, 255));
    ::SetDlgItemTextW(chooser, COLOR_RED, std::to_wstring(GetRValue(picked)).c_str());
    ::SetDlgItemTextW(chooser, COLOR_GREEN, std::to_wstring(GetGValue(picked)).c_str());
    ::SetDlgItemTextW(chooser, COLOR_BLUE, std::to_wstring(GetBValue(picked)).c_str());
    // The chooser gets time to take in the typed values before its button is pressed.
    ServeMessagesFor(20);
    ClickIn(chooser, colour ? IDOK : IDCANCEL);
  });
  if (!shown) return std::nullopt;
  return seen;
}

namespace {

// "Files of type", the combo box the system fills from the filter, from the top.
std::vector<std::string> ListedTypes(HWND dialog) {
  std::vector<std::string> listed;
  HWND types = ::GetDlgItem(dialog, cmb1);
  const LRESULT count = types != nullptr ? ::SendMessageW(types, CB_GETCOUNT, 0, 0) : 0;
  for (LRESULT k = 0; k < count; ++k) {
    std::wstring text(static_cast<std::size_t>(::SendMessageW(types, CB_GETLBTEXTLEN, k, 0)),
                      L'\0');
    ::SendMessageW(types, CB_GETLBTEXT, k, reinterpret_cast<LPARAM>(text.data()));
    listed.push_back(win32::Narrow(text.c_str()));
  }
  return listed;
}

// Chooses the entry of this name in "Files of type" with what a click on it tells the dialog.
void ChooseType(HWND dialog, const std::string& type) {
  HWND types = ::GetDlgItem(dialog, cmb1);
  const std::vector<std::string> listed = ListedTypes(dialog);
  const auto at = std::find(listed.begin(), listed.end(), type);
  ASSERT_NE(at, listed.end()) << "the list of types has no " << type;
  ::SendMessageW(types, CB_SETCURSEL, static_cast<WPARAM>(at - listed.begin()), 0);
  for (const WORD notice : {CBN_SELCHANGE, CBN_SELENDOK}) {
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb1, notice), reinterpret_cast<LPARAM>(types));
  }
  ServeMessagesFor(50);
}

// The name field is a combo box in the newer dialogs, an edit field in the older.
int NameField(HWND dialog) {
  return ::GetDlgItem(dialog, cmb13) != nullptr ? cmb13 : edt1;
}

BOOL CALLBACK FindListView(HWND w, LPARAM found) {
  if (ClassOf(w) != "SysListView32") return TRUE;
  *reinterpret_cast<HWND*>(found) = w;
  return FALSE;
}

// The texts of the items of the dialog's file list.
std::vector<std::string> ListedNames(HWND dialog) {
  HWND list = nullptr;
  ::EnumChildWindows(dialog, FindListView, reinterpret_cast<LPARAM>(&list));
  std::vector<std::string> names;
  if (list == nullptr) {
    ADD_FAILURE() << "the dialog has no file list";
    return names;
  }
  const LRESULT count = ::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
  for (LRESULT k = 0; k < count; ++k) {
    wchar_t text[MAX_PATH] = L"";
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = text;
    item.cchTextMax = MAX_PATH;
    ::SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&item));
    names.push_back(win32::Narrow(text));
  }
  return names;
}

}  // namespace

std::optional<FileDialogSeen> CWin32WindowDriver::ChooseFileInDialog(
    const std::function<void()>& open, std::optional<std::string> path,
    const std::optional<std::string>& type) {
  FileDialogSeen seen;
  HWND main = m_s.Hwnd();
  const bool shown = Answer(open, [&](HWND dialog) {
    seen.caption = WindowText(dialog);
    seen.types = ListedTypes(dialog);
    seen.ownedByMain = ::GetWindow(dialog, GW_OWNER) == main;
    if (!path) {
      ClickIn(dialog, IDCANCEL);
      return;
    }
    if (type) ChooseType(dialog, *type);
    ::SetDlgItemTextW(dialog, NameField(dialog), win32::Widen(*path).c_str());
    ClickIn(dialog, IDOK);
    seen.taken = !::IsWindow(dialog) || !::IsWindowVisible(dialog);
    if (!seen.taken) ClickIn(dialog, IDCANCEL);
  });
  if (!shown) return std::nullopt;
  return seen;
}

// The folder is opened as the user opens one: its path typed as the name and confirmed.
std::optional<std::vector<std::string>> CWin32WindowDriver::FilesListedInDialog(
    const std::function<void()>& open, const std::string& folder, const std::string& type) {
  std::vector<std::string> names;
  const bool shown = Answer(open, [&](HWND dialog) {
    ::SetDlgItemTextW(dialog, NameField(dialog), win32::Widen(folder).c_str());
    ClickIn(dialog, IDOK);
    ServeMessagesFor(100);
    ChooseType(dialog, type);
    ServeMessagesFor(200);
    names = ListedNames(dialog);
    std::sort(names.begin(), names.end());
    ClickIn(dialog, IDCANCEL);
  });
  if (!shown) return std::nullopt;
  return names;
}

// The question about replacing a file, a message box with Yes and No, is answered Yes by a poll
// inside its own modal loop.
namespace {
// The file dialog is remembered so that the poll does not take it for the question.
struct ReplaceWatch {
  HWND dialog = nullptr;
  bool asked = false;
};
ReplaceWatch* g_replaceWatch = nullptr;

void CALLBACK AnswerReplace(HWND, UINT, UINT_PTR, DWORD) {
  if (g_replaceWatch == nullptr) return;
  for (HWND w : VisibleThreadWindows()) {
    if (w == g_replaceWatch->dialog || ::GetDlgItem(w, IDYES) == nullptr) continue;
    // Noted before Yes is pressed, as the press lets the save dialog's own click go on to its end.
    g_replaceWatch->asked = true;
    ::SendMessageW(::GetDlgItem(w, IDYES), BM_CLICK, 0, 0);
  }
}
}  // namespace

std::optional<SaveDialogSeen> CWin32WindowDriver::SaveFileInDialog(
    const std::function<void()>& open, std::optional<std::string> path) {
  SaveDialogSeen seen;
  HWND main = m_s.Hwnd();
  const bool shown = Answer(open, [&](HWND dialog) {
    seen.ownedByMain = ::GetWindow(dialog, GW_OWNER) == main;
    const int field = NameField(dialog);
    seen.suggestedName = WindowText(::GetDlgItem(dialog, field));
    seen.types = ListedTypes(dialog);
    if (!path) {
      ClickIn(dialog, IDCANCEL);
      return;
    }
    ::SetDlgItemTextW(dialog, field, win32::Widen(*path).c_str());
    ReplaceWatch watch{dialog};
    g_replaceWatch = &watch;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, AnswerReplace);
    ClickIn(dialog, IDOK);
    ::KillTimer(nullptr, timer);
    g_replaceWatch = nullptr;
    seen.askedToReplace = watch.asked;
    seen.taken = !::IsWindow(dialog) || !::IsWindowVisible(dialog);
    if (!seen.taken) ClickIn(dialog, IDCANCEL);
  });
  if (!shown) return std::nullopt;
  return seen;
}

// A real WM_DROPFILES, as the system builds one: a DROPFILES block in global memory with the
// wide names after it, each ended by a NUL and the list by another, posted to the window the
// system would pick for the point, the nearest one from the child under it up that takes files.
// The window that handles the message frees the block. One that takes no files is posted the
// drop all the same, on the main window, to show it does nothing.
bool CWin32WindowDriver::DropItems(const std::vector<CDroppedItem>& items, CPoint at) {
  HWND main = m_s.Hwnd();
  HWND target = ::ChildWindowFromPointEx(main, POINT{at.x, at.y}, CWP_SKIPINVISIBLE);
  while (target != nullptr && !(::GetWindowLongW(target, GWL_EXSTYLE) & WS_EX_ACCEPTFILES))
    target = target == main ? nullptr : ::GetParent(target);
  std::wstring names;
  for (const CDroppedItem& item : items) {
    if (!item.local) ADD_FAILURE() << "the system's drop carries no address: " << item.text;
    names += win32::Widen(item.text);
    names += L'\0';
  }
  names += L'\0';
  const std::size_t bytes = names.size() * sizeof(wchar_t);
  HGLOBAL memory = ::GlobalAlloc(GHND, sizeof(DROPFILES) + bytes);
  auto* block = static_cast<DROPFILES*>(::GlobalLock(memory));
  block->pFiles = sizeof(DROPFILES);
  POINT point{at.x, at.y};
  ::MapWindowPoints(main, target != nullptr ? target : main, &point, 1);
  block->pt = point;
  block->fNC = FALSE;
  block->fWide = TRUE;
  std::memcpy(reinterpret_cast<char*>(block) + sizeof(DROPFILES), names.data(), bytes);
  ::GlobalUnlock(memory);
  EXPECT_TRUE(::PostMessageW(target != nullptr ? target : main, WM_DROPFILES,
                             reinterpret_cast<WPARAM>(memory), 0));
  ServeMessagesFor(50);
  return target != nullptr;
}

// Esc goes in as a real key; the other endings are posted, so this returns and the window closes
// once its loop serves the message.
void CWin32WindowDriver::End(Ending how) {
  HWND hwnd = m_s.Hwnd();
  switch (how) {
    case Ending::EscKey:
      PressKey(Key::Escape);
      break;
    case Ending::CloseBox:
      // What the close box sends: the system command, with the pointer's place.
      ::PostMessageW(hwnd, WM_SYSCOMMAND, SYSTEM_CLOSE, 0);
      break;
    case Ending::SystemMenuClose: {
      // What choosing the window menu's own Close entry sends: that entry's command.
      HMENU menu = ::GetSystemMenu(hwnd, FALSE);
      const std::vector<std::string> items = MenuItems(menu);
      // The entry's text may go on with a tab and its shortcut, so just its beginning is compared.
      const auto at = std::find_if(items.begin(), items.end(),
                                   [](const std::string& t) { return t.rfind("&Close", 0) == 0; });
      ASSERT_NE(at, items.end()) << "the window menu has no Close";
      const UINT command = ::GetMenuItemID(menu, static_cast<int>(at - items.begin()));
      ::PostMessageW(hwnd, WM_SYSCOMMAND, command, 0);
      break;
    }
    case Ending::CloseMessage:
      ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
      break;
  }
}

void CWin32WindowDriver::MoveTo(CPoint screen) {
  ::SetWindowPos(m_s.Hwnd(), nullptr, screen.x, screen.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // Serves the messages that the move caused before the test looks at the window.
  ServeMessagesFor(20);
}

void CWin32WindowDriver::EnterWithTheDefaultButtonLocked() {
  // Windows' dialog manager answers Enter with IDOK when the default button is disabled; Wine's
  // sends nothing, so the command is sent as Windows would.
  ::SendMessageW(m_s.Hwnd(), WM_COMMAND, IDOK, 0);
}

std::vector<std::string> CWin32WindowDriver::ShownWindows() {
  std::vector<std::string> shown;
  // An entry reads as the class followed by the quoted caption, such as #32770 "Mottle" for a
  // dialog.
  for (HWND w : VisibleThreadWindows()) shown.push_back(ClassOf(w) + " \"" + WindowText(w) + "\"");
  return shown;
}

// The base units the system measured from the dialog's font; a window manager's frame the
// system places exactly.
LayerFacts CWin32WindowDriver::Facts() {
  // A dialog unit is a quarter of the base width and an eighth of the base height, so mapping 4 by
  // 8 units gives the base units themselves, with no rounding.
  RECT four{0, 0, 4, 8};
  ::MapDialogRect(m_s.Hwnd(), &four);
  return {CSize{four.right, four.bottom}, 1, true};
}

std::unique_ptr<IWindowDriver> MakeWindowDriver() {
  return std::make_unique<CWin32WindowDriver>();
}

CImageLoadResult LoadPictureFile(const std::string& path, const CPictureRequest& request) {
  return TestPlatform().LoadPictureFile(path, request);
}

IPictureCodec& LayerPictureCodec() {
  return TestPlatform().PictureCodec();
}

MadeNotAPicture MakeNotAPicture(NotAPicture kind, const std::string& folder,
                                const std::string& extension,
                                const std::vector<std::uint8_t>& start) {
  switch (kind) {
    case NotAPicture::NamedPipe: {
      // A pipe whose server never writes: reading it would wait for ever.
      const std::string name =
          "\\\\.\\pipe\\mottle-test-" + std::to_string(::GetCurrentProcessId()) + extension;
      HANDLE pipe = ::CreateNamedPipeW(win32::Widen(name).c_str(), PIPE_ACCESS_OUTBOUND,
                                       PIPE_TYPE_BYTE | PIPE_WAIT, PIPE_UNLIMITED_INSTANCES, 0, 0,
                                       0, nullptr);
      EXPECT_NE(pipe, INVALID_HANDLE_VALUE) << ::GetLastError();
      return {name, std::shared_ptr<void>(pipe, [](HANDLE h) {
                if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
              })};
    }
    case NotAPicture::Nul:
      return {"NUL", nullptr};
    case NotAPicture::Con:
      return {"CON", nullptr};
    case NotAPicture::Folder: {
      const std::string made = folder + "\\folder";
      EXPECT_TRUE(::CreateDirectoryW(win32::Widen(made).c_str(), nullptr));
      return {made, nullptr};
    }
    case NotAPicture::Sparse: {
      const std::string made = folder + "\\sparse" + extension;
      EXPECT_TRUE(SaveSparseFile(made, start, SPARSE_PICTURE_FILE_BYTES));
      return {made, nullptr};
    }
    default:
      ADD_FAILURE() << "no such thing on this system";
      return {};
  }
}
