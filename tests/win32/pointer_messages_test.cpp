// The progress bar's pointer case on the real Win32 layer once more, with the window's own
// pointer messages sent straight to it in its client coordinates. The system hands the window
// messages at a point over a control wherever that control lets the hit through or a pressed
// button forwards what it captured, so the window itself must tell by the point which control
// keeps the pointer.
#include "platform/win32/win32_api.h"

#include "tests/support/pointer_cases.h"
#include "tests/win32/win32_driver.h"

namespace {

class CWin32MessageDriver : public CWin32WindowDriver {
 public:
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

TEST(Pointer, PressesOnTheProgressBarPaintNothingWhenTheWindowHearsThem) {
  CWin32MessageDriver driver;
  driver.Run([&] { CheckPressesOnTheProgressBarPaintNothing(driver); });
}

}  // namespace
