// Which pointer input reaches the main window on the real Win32 layer. The input goes in as the
// mouse's own (SendInput), so the system decides which window and control hears it, from where
// the pointer is and which control holds the capture.
#include "platform/win32/win32_api.h"

#include "tests/support/pointer_cases.h"
#include "tests/win32/win32_session.h"

namespace {

// Puts the pointer on a screen point and serves messages until it is there.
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
  EXPECT_TRUE(WaitUntil([&] {
    POINT at{};
    ::GetCursorPos(&at);
    return at.x == screen.x && at.y == screen.y;
  })) << "the pointer did not reach "
      << screen.x << "," << screen.y;
  // What the input started (a click's command) is served before the case looks.
  ServeMessagesFor(30);
}

class CWin32PointerDriver : public IPointerDriver {
 public:
  explicit CWin32PointerDriver(Win32Session& s) : m_s(s) {}
  CAutomatonDlg& Dlg() override { return m_s.Dlg(); }
  CRect ControlRect(int id) override {
    const RECT r = RectIn(m_s.Item(id), m_s.Hwnd());
    return CRect{r.left, r.top, r.right, r.bottom};
  }
  std::string Text(int id) override { return m_s.Text(id); }
  void Press(PointerButton b, CPoint at) override {
    SendPointerTo(Screen(at),
                  b == PointerButton::Left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN);
  }
  void Move(CPoint to) override { SendPointerTo(Screen(to), 0); }
  void Release(PointerButton b, CPoint at) override {
    SendPointerTo(Screen(at), b == PointerButton::Left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP);
  }
  bool ClickAboutOkOver(CPoint over, const std::function<void()>& whileHeld) override {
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
                    const int dx = target.x - (okRect.left + okRect.right) / 2;
                    const int dy = target.y - (okRect.top + okRect.bottom) / 2;
                    ::SetWindowPos(about, nullptr, aboutRect.left + dx, aboutRect.top + dy, 0, 0,
                                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                    ServeMessagesFor(30);
                    SendPointerTo(target, MOUSEEVENTF_LEFTDOWN);
                    SendPointerTo({target.x + 2, target.y + 1}, 0);
                    SendPointerTo({target.x + 1, target.y + 2}, 0);
                    whileHeld();
                    SendPointerTo({target.x + 1, target.y + 2}, MOUSEEVENTF_LEFTUP);
                    closed = WaitUntil([&] { return !::IsWindowVisible(about); });
                    if (!closed) ::PostMessageW(about, WM_CLOSE, 0, 0);
                  });
    return opened && closed;
  }

  Win32Session& Session() const { return m_s; }

 private:
  POINT Screen(CPoint client) const {
    POINT p{client.x, client.y};
    ::ClientToScreen(m_s.Hwnd(), &p);
    return p;
  }
  Win32Session& m_s;
};

// The window's own pointer messages, sent straight to it in its client coordinates. The system
// hands the window messages at a point over a control wherever that control lets the hit
// through or a pressed button forwards what it captured, so the window itself must tell by the
// point which control keeps the pointer.
class CWin32MessageDriver : public CWin32PointerDriver {
 public:
  using CWin32PointerDriver::CWin32PointerDriver;
  void Press(PointerButton b, CPoint at) override {
    Send(b == PointerButton::Left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, Held(b), at);
    m_held = Held(b);
  }
  void Move(CPoint to) override { Send(WM_MOUSEMOVE, m_held, to); }
  void Release(PointerButton b, CPoint at) override {
    m_held = 0;
    Send(b == PointerButton::Left ? WM_LBUTTONUP : WM_RBUTTONUP, 0, at);
  }

 private:
  static WPARAM Held(PointerButton b) { return b == PointerButton::Left ? MK_LBUTTON : MK_RBUTTON; }
  void Send(UINT message, WPARAM keys, CPoint at) {
    ::SendMessageW(Session().Hwnd(), message, keys, MAKELPARAM(at.x, at.y));
  }
  WPARAM m_held = 0;
};

TEST(Pointer, AClickOnTheAboutBoxOverThePicturePaintsNothing) {
  Win32Session s;
  s.Run([&](HWND) {
    CWin32PointerDriver driver(s);
    CheckAClickOnTheAboutBoxOverThePicturePaintsNothing(driver);
  });
}

TEST(Pointer, PressesOnTheProgressBarPaintNothing) {
  Win32Session s;
  s.Run([&](HWND) {
    CWin32PointerDriver driver(s);
    CheckPressesOnTheProgressBarPaintNothing(driver);
  });
}

TEST(Pointer, PressesOnTheProgressBarPaintNothingWhenTheWindowHearsThem) {
  Win32Session s;
  s.Run([&](HWND) {
    CWin32MessageDriver driver(s);
    CheckPressesOnTheProgressBarPaintNothing(driver);
  });
}

}  // namespace
