// The window core: the one policy of every real window.
#include "platform/window_core.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/gdi.h"
#include "platform/screen_pixels.h"

namespace {

// v * num / den rounded to the nearest whole number, halves up, as the system converts dialog
// units (v is never negative here).
int Scale(int v, int num, int den) {
  return (v * num * 2 + den) / (den * 2);
}

// The text as a control shows it where ampersands are mnemonic marks: each single "&" dropped
// and "&&" shown as one "&".
std::string WithoutMnemonicMarks(std::string_view text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && ++i == text.size()) break;
    shown += text[i];
  }
  return shown;
}

}  // namespace

CWindowCore::CWindowCore(CDialog& dialog, const DialogTemplate& layout, INativeWindow& native)
    : m_dialog(dialog),
      m_layout(layout),
      m_native(native),
      m_uiCall([this] { m_native.PostWake(); }) {
  for (const ControlTemplate& c : layout.controls) {
    if (c.kind == ControlKind::DefPushButton) m_defaultButton = c.id;
    if (c.id == IDC_STATIC) continue;
    auto control = std::make_unique<Control>();
    control->kind = c.kind;
    control->tabStop = (c.style & CS_TABSTOP) != 0;
    m_published.AddTextSlot(c.id);
    m_controls[c.id] = std::move(control);
  }
}

CRect CWindowCore::PixelRect(const ControlTemplate& c) const {
  // The place and the size are converted apart, as the system converts them.
  const int left = Scale(c.x, m_baseUnits.cx, 4);
  const int top = Scale(c.y, m_baseUnits.cy, 8);
  return CRect{left, top, left + Scale(c.cx, m_baseUnits.cx, 4),
               top + Scale(c.cy, m_baseUnits.cy, 8)};
}

std::vector<CPlannedControl> CWindowCore::ControlsToCreate() const {
  std::vector<CPlannedControl> planned;
  for (const ControlTemplate& c : m_layout.controls) planned.push_back({c, PixelRect(c)});
  return planned;
}

int CWindowCore::FittingFontPixels(
    int largest, int smallest, const std::function<CSize(std::string_view, int)>& measure) const {
  // The controls are laid out once; only the font size changes between the tries.
  const std::vector<CPlannedControl> controls = ControlsToCreate();
  const auto fits = [&](int pixels) {
    for (const CPlannedControl& planned : controls) {
      const ControlTemplate& c = planned.layout;
      if (c.text == nullptr || *c.text == '\0') continue;
      const std::string text = (c.style & CS_NOPREFIX) ? c.text : WithoutMnemonicMarks(c.text);
      const bool button = c.kind == ControlKind::PushButton ||
                          c.kind == ControlKind::DefPushButton ||
                          c.kind == ControlKind::PushLikeCheckBox;
      const CSize size = measure(text, pixels);
      if (size.cx > planned.rect.Width() - (button ? 6 : 0) ||
          size.cy > planned.rect.Height() + 2) {
        return false;
      }
    }
    return true;
  };
  int pixels = largest;
  while (pixels > smallest && !fits(pixels)) --pixels;
  return pixels;
}

CSize CWindowCore::GetClientSize() const {
  return CSize{Scale(m_layout.cx, m_baseUnits.cx, 4), Scale(m_layout.cy, m_baseUnits.cy, 8)};
}

void CWindowCore::Open() {
  m_dialog.AttachBackend(this);
  m_shortcuts = m_dialog.Shortcuts();
  if (m_dialog.OnInitDialog()) {
    for (const ControlTemplate& c : m_layout.controls) {
      if (!(c.style & CS_TABSTOP) || c.id == IDC_STATIC) continue;
      // The first tab stop gets the focus even when the initialisation has just disabled it
      // (the main window locks its commands for the first Reset): then it is handed over
      // when the control is enabled again.
      if (m_native.IsEnabled(c.id)) {
        m_native.GiveFocus(c.id, false);
      } else {
        m_focusClaim = c.id;
        m_native.FocusWindow();
        m_parkedFocus = m_native.FocusedControl();
      }
      break;
    }
  }
  ShowWhetherDropsAreTaken();
  if (m_onOpen) m_onOpen();
}

CWindowCore::Control* CWindowCore::Find(int id) const {
  auto it = m_controls.find(id);
  return it == m_controls.end() ? nullptr : it->second.get();
}

// Enter goes to the focused push button, otherwise to the default one, while it is enabled. A
// default button that cannot take it leaves Enter to the dialog as IDOK, as the system's
// dialog manager does; the dialog decides what OK means then.
void CWindowCore::PressEnter() {
  int id = m_defaultButton;
  const int focus = m_native.FocusedControl();
  if (const Control* c = Find(focus); c != nullptr && (c->kind == ControlKind::PushButton ||
                                                       c->kind == ControlKind::DefPushButton)) {
    id = focus;
  }
  if (Exists(id) && m_native.IsEnabled(id)) {
    Command(id);
  } else if (id != IDOK) {
    OnCommandRequest(IDOK);
  }
}

bool CWindowCore::KeepsPointer(int id) const {
  if (m_progressId != 0 && id == m_progressId) return true;
  const Control* c = Find(id);
  if (c == nullptr) return false;
  return c->kind == ControlKind::PushButton || c->kind == ControlKind::DefPushButton ||
         c->kind == ControlKind::PushLikeCheckBox || c->kind == ControlKind::Edit;
}

// The window hears the pointer inside its client area where no control keeps it. A driver
// reports what a pressed control captures as well, at the point it is over: the window is not
// to lose the moves over the picture to a button that was pressed and is held. Every report
// carries the buttons held as the system tells them, MK_LBUTTON and MK_RBUTTON.
void CWindowCore::OnPointer(CPointer what, CPoint p, UINT buttons, bool inClient, int control) {
  if (!inClient || KeepsPointer(control)) return;
  switch (what) {
    case CPointer::Move:
      m_dialog.OnMouseMove(buttons, p);
      break;
    case CPointer::LeftDown:
      m_dialog.OnLButtonDown(buttons, p);
      break;
    case CPointer::LeftUp:
      m_dialog.OnLButtonUp(buttons, p);
      break;
    case CPointer::RightDown:
      m_dialog.OnRButtonDown(buttons, p);
      break;
    case CPointer::RightUp:
      m_dialog.OnRButtonUp(buttons, p);
      break;
  }
}

void CWindowCore::OnControlClicked(int id, bool checked) {
  Control* c = Find(id);
  if (c != nullptr && c->kind == ControlKind::PushLikeCheckBox) {
    c->check.store(checked ? BST_CHECKED : BST_UNCHECKED);
  }
  if (!m_native.IsEnabled(id)) return;
  Command(id);
}

// A disabled control's command is never carried out, however it was asked for.
void CWindowCore::OnCommandRequest(int id) {
  if (Exists(id) && !m_native.IsEnabled(id)) return;
  Command(id);
}

// The close box is the system's Close command; the dialog decides whether it ends.
void CWindowCore::OnClose() {
  if (!m_ending) m_dialog.OnSysCommand(SC_CLOSE, 0);
}

void CWindowCore::OnPaint() {
  m_painting = true;
  m_dialog.OnPaint();
  m_painting = false;
}

void CWindowCore::StartPump() {
  if (!m_pumping) m_pumping = m_native.StartTimer();
}

// Once no job runs, this last round shows what the last one published, and the pump rests.
void CWindowCore::OnTimer() {
  const bool jobs = m_jobsRunning && m_jobsRunning();
  ApplyPending();
  if (!jobs) {
    m_native.StopTimer();
    m_pumping = false;
    FinishIfEnding();
  }
}

void CWindowCore::ApplyPending() {
  m_published.TakeTexts([this](int id, std::string_view text) { m_native.SetText(id, text); });
  if (m_progressId != 0) {
    if (const auto progress = m_published.TakeProgress()) {
      m_native.ShowProgress(progress->upper, progress->pos);
    }
  }
  if (m_published.TakeRepaint()) RepaintShownArea();
}

void CWindowCore::EnableControl(int id, bool enable) {
  EnableControls(std::span<const int>(&id, 1), enable);
}

void CWindowCore::EnableControls(std::span<const int> ids, std::span<const UINT> menuEntries,
                                 bool enable) {
  m_uiCall.Run([this, ids, menuEntries, enable] {
    // What a worker published before this request shows before the controls change.
    ApplyPending();
    for (int id : ids) SetEnabled(id, enable);
    for (UINT entry : menuEntries) SetMenuEntryEnabled(entry, enable);
  });
}

bool CWindowCore::FocusIsParked(int focus) const {
  if (focus == NO_FOCUS) return true;
  const Control* c = Find(focus);
  return focus != FOCUS_ELSEWHERE && (c == nullptr || !c->tabStop);
}

// A disabled control keeps no keyboard. The system drops its focus or moves it on; the window
// takes it where nothing did (and may hand it on to a child of its choice), so Enter and Esc
// still reach the window, and the control gets it back once it is enabled, unless the user has
// put the focus elsewhere meanwhile.
void CWindowCore::SetEnabled(int id, bool enable) {
  if (!Exists(id)) return;
  const bool hadFocus = !enable && m_native.FocusedControl() == id;
  m_native.SetEnabled(id, enable);
  if (id == m_dialog.DropControl()) ShowWhetherDropsAreTaken();
  if (hadFocus) {
    const int now = m_native.FocusedControl();
    if (now == NO_FOCUS || now == id) m_native.FocusWindow();
    // The focus may move on to the next control to be locked; the first one keeps the claim.
    if (m_focusClaim == 0) m_focusClaim = id;
    m_parkedFocus = m_native.FocusedControl();
  }
  if (enable && id == m_focusClaim) {
    m_focusClaim = 0;
    const int now = m_native.FocusedControl();
    if (FocusIsParked(now) || now == m_parkedFocus) m_native.GiveFocus(id, false);
  }
}

bool CWindowCore::IsControlEnabled(int id) const {
  return Exists(id) && m_native.IsEnabled(id);
}

void CWindowCore::SetControlText(int id, std::string_view text) {
  if (Find(id) == nullptr) return;
  if (m_tap != nullptr) m_tap->TextRequested(id, text);
  if (!IsUiThread()) {
    m_published.PublishText(id, text);
    return;
  }
  m_published.DropText(id);
  m_native.SetText(id, text);
}

int CWindowCore::GetCheck(int id) const {
  const Control* c = Find(id);
  const int state = c != nullptr ? c->check.load() : 0;
  return m_checkRead ? m_checkRead(id, state) : state;
}

void CWindowCore::SetCheck(int id, int state) {
  m_uiCall.Run([this, id, state] {
    Control* c = Find(id);
    if (c == nullptr) return;
    m_native.SetChecked(id, state != 0);
    c->check.store(state != 0 ? BST_CHECKED : BST_UNCHECKED);
  });
}

std::string CWindowCore::GetControlText(int id) const {
  return Find(id) != nullptr ? m_native.GetText(id) : std::string();
}

void CWindowCore::FocusAndSelectAll(int id) {
  if (Exists(id)) m_native.GiveFocus(id, true);
}

CRect CWindowCore::GetControlRect(int id) const {
  if (m_progressId != 0 && id == m_progressId) return m_progressRect;
  for (const ControlTemplate& c : m_layout.controls) {
    if (c.id == id && c.id != IDC_STATIC) return PixelRect(c);
  }
  return {};
}

void CWindowCore::SetIcon(HICON icon, bool big) {
  if (icon != nullptr) m_native.SetIcon(icon, big);
}

void CWindowCore::CreateProgress(int id, const CRect& rect) {
  m_progressId = id;
  m_progressRect = rect;
  m_native.CreateProgress(id, rect);
}

void CWindowCore::SetProgressRange(int, int lower, int upper) {
  if (m_tap != nullptr) m_tap->ProgressRangeRequested(lower, upper);
  m_published.PublishProgressRange(upper);
  if (IsUiThread()) ApplyPending();
}

void CWindowCore::SetProgressPos(int, int pos) {
  if (m_tap != nullptr) m_tap->ProgressPosRequested(pos);
  m_published.PublishProgressPos(pos);
}

void CWindowCore::Invalidate() {
  if (m_tap != nullptr) m_tap->RepaintRequested();
  if (IsUiThread()) {
    RepaintShownArea();
    // A redraw on this thread (a pan, Fill, a zoom) also moved the progress bar, which the
    // pump shows at its next round.
    StartPump();
  } else {
    m_published.PublishRepaint();
  }
}

// Only the picture ever changes when the program asks for a repaint, so once it has been shown
// the request covers just its rectangle and the controls are not painted again with it.
void CWindowCore::RepaintShownArea() {
  const bool shown = m_shownArea.Width() > 0 && m_shownArea.Height() > 0;
  m_native.Invalidate(shown ? &m_shownArea : nullptr);
}

// The shown part in the screen's pixel order (screen_pixels.h): a frame of the hand-over is in
// that order already and, when its rows are whole, is passed on without a copy; anything else
// is converted row by row into the stage.
void CWindowCore::BlitToWindow(const CBitmap& source, const CRect& dest, CPoint srcOrigin) {
  if (!m_painting || !source.IsCreated()) return;
  const int w = std::min(dest.Width(), source.Width() - srcOrigin.x);
  const int h = std::min(dest.Height(), source.Height() - srcOrigin.y);
  if (w <= 0 || h <= 0) return;
  m_shownArea = CRect{dest.left, dest.top, dest.left + w, dest.top + h};
  const COLORREF* first =
      source.Bits() + static_cast<std::size_t>(srcOrigin.y) * source.Width() + srcOrigin.x;
  // A frame already in the screen's order whose rows are whole goes out as it is.
  if (source.InScreenOrder() && w == source.Width()) {
    m_native.ShowFrame(first, w, h, m_shownArea);
    return;
  }
  m_stage.resize(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const COLORREF* from = first + static_cast<std::size_t>(y) * source.Width();
    std::uint32_t* to = m_stage.data() + static_cast<std::size_t>(y) * w;
    if (source.InScreenOrder()) {
      std::copy_n(from, w, to);
    } else {
      ToScreenOrder(from, to, w);
    }
  }
  m_native.ShowFrame(m_stage.data(), w, h, m_shownArea);
}

void CWindowCore::DrawIcon(CPoint p, HICON icon) {
  if (m_painting && icon != nullptr) m_native.DrawIcon(p, icon);
}

void CWindowCore::DefaultSysCommand(UINT nID, LPARAM lParam) {
  m_native.DefaultSysCommand(nID, lParam);
}

int CWindowCore::MessageBox(std::string_view text, std::string_view caption, UINT type) {
  return m_native.MessageBox(text, caption, type);
}

std::optional<COLORREF> CWindowCore::ChooseColor(COLORREF initial) {
  return m_native.ChooseColor(initial);
}

std::optional<std::string> CWindowCore::GetOpenFileName(std::span<const COpenFileType> types) {
  return m_native.GetOpenFileName(types);
}

std::optional<CFileChoice> CWindowCore::GetSaveFileName(std::string_view suggestedName,
                                                        std::span<const CFileType> types) {
  return m_native.GetSaveFileName(suggestedName, types);
}

// A drop taken while a modal window is up would load behind it, and one taken under a message
// box that a drop brought up would nest a second load inside the first.
bool CWindowCore::AcceptsDrops() const {
  const int id = m_dialog.DropControl();
  return id != 0 && Exists(id) && m_native.IsEnabled(id) && !m_native.BlockedByModal();
}

void CWindowCore::OnModalChange() {
  ShowWhetherDropsAreTaken();
}

void CWindowCore::ShowWhetherDropsAreTaken() {
  if (m_dialog.DropControl() != 0) m_native.AcceptDrops(AcceptsDrops());
}

void CWindowCore::OnDrop(const std::vector<CDroppedItem>& items) {
  if (AcceptsDrops() && !m_ending) m_dialog.OnDropFiles(items);
}

void CWindowCore::OnWake() {
  m_uiCall.Serve();
  const UINT posted = m_postedCommand.exchange(0);
  if (posted != 0 && !m_ending) Command(static_cast<int>(posted));
}

void CWindowCore::PostCommand(UINT id) {
  if (m_tap != nullptr) m_tap->CommandPosted(id);
  m_postedCommand.store(id);
  m_native.PostWake();
}

void CWindowCore::EndDialog(int result) {
  m_ending = true;
  m_result = result;
  FinishIfEnding();
}

// The dialog ends for good only once no job of it runs: until then it is hidden and serves the
// job's requests, and the pump ends it when the last job has finished.
void CWindowCore::FinishIfEnding() {
  if (!m_ending) return;
  if (m_jobsRunning && m_jobsRunning()) {
    m_native.Hide();
    StartPump();
    return;
  }
  m_native.EndModal(m_result);
}
