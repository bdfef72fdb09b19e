// The recording driver. The window's state belongs to the user-interface thread alone, as a real
// window's does; only the wake-ups and the records are shared with workers, through an atomic
// and one mutex.
#include "platform/recording/recording_native_window.h"

#include <algorithm>
#include <stdexcept>

#include "platform/screen_pixels.h"

namespace {

// The constructor passes m_layoutControls here, so the layout the core reads refers to the
// window's own control list and not to the caller's.
DialogTemplate WithControls(const DialogTemplate& layout,
                            const std::vector<ControlTemplate>& controls) {
  DialogTemplate copy = layout;
  copy.controls = controls;
  return copy;
}

}  // namespace

// The members are built in the order the class declares them: the copied controls, then the layout
// made from them, then the core that is given that layout. Moving m_core or m_layout up in the
// class would hand over objects not yet constructed.
CRecordingNativeWindow::CRecordingNativeWindow(CDialog& dialog, const DialogTemplate& layout,
                                               CSize baseUnits)
    : m_layoutControls(layout.controls.begin(), layout.controls.end()),
      m_layout(WithControls(layout, m_layoutControls)),
      m_core(dialog, m_layout, *this),
      m_caption(layout.caption) {
  // The base units go in before the client size is asked for, because m_screen is sized from it.
  m_core.SetBaseUnits(baseUnits);
  m_core.SetRequestTap(this);
  const CSize client = m_core.GetClientSize();
  // One colour per client pixel, row after row. The cast comes first so that the product is
  // computed in size_t and not in int.
  m_screen.assign(static_cast<std::size_t>(client.cx) * client.cy, 0);
}

CRecordingNativeWindow::~CRecordingNativeWindow() {
  CDialog& dialog = m_core.Dialog();
  // Detaches only while the dialog still points at this core: a backend attached since then stays,
  // and otherwise the dialog would keep a pointer to a destroyed core.
  if (dialog.Backend() == &m_core) dialog.AttachBackend(nullptr);
}

// The controls go into the map before the core opens, because a primitive that names an id not in
// the map throws from At().
void CRecordingNativeWindow::Open() {
  for (const CPlannedControl& planned : m_core.ControlsToCreate()) {
    const ControlTemplate& c = planned.layout;
    // Static controls share this one id, so a map keyed by id could not tell them apart. They get
    // no state, and At() throws for them.
    if (c.id == IDC_STATIC) continue;
    Control& control = m_controls[c.id];
    // A template may have no text; building a std::string from a null pointer is undefined.
    control.text = c.text != nullptr ? c.text : "";
    control.flipsOnClick = c.kind == ControlKind::PushLikeCheckBox;
  }
  m_core.Open();
}

// The core gets the state after the flip: an enabled, unchecked push-like box reports true, a
// disabled one still false. An unknown id throws before the core hears of the click.
void CRecordingNativeWindow::Click(int id) {
  Control& c = Mutable(id);
  if (c.flipsOnClick && c.enabled) c.checked = !c.checked;
  m_core.OnControlClicked(id, c.checked);
}

void CRecordingNativeWindow::Type(int id, std::string_view text) {
  Mutable(id).text = text;
}

// The wake-up that a worker's request or a posted command made is served here, on this thread,
// never on the thread that posted it: the request then runs between two of this thread's
// handlers, as on a real window, and a job that has seen Auto switched off cannot unlock the
// controls before the handler of that click has locked Auto.
void CRecordingNativeWindow::ServeWakes() {
  // The flag is cleared before the work, so a wake-up posted during OnWake() sets it again and is
  // served by the next call. Three posts before one call lead to a single OnWake(), while Wakes()
  // still counts three.
  if (!m_wakePending.exchange(false)) return;
  {
    // The lock ends with this block, before OnWake(): what runs there may record, and m_mutex is
    // not recursive, so holding it would deadlock.
    std::scoped_lock lock(m_mutex);
    m_posted.clear();
  }
  m_core.OnWake();
}

void CRecordingNativeWindow::ServeTimer() {
  if (m_timer) m_core.OnTimer();
}

// The flag stops RecordLocked(), and removing the tap also stops what bypasses it: progress
// positions, the repaint count and posted commands. Message captions are still collected.
void CRecordingNativeWindow::SetRecording(bool on) {
  m_recording.store(on);
  m_core.SetRequestTap(on ? this : nullptr);
}

// Message captions, posted commands and the progress range survive this.
void CRecordingNativeWindow::ClearRecords() {
  std::scoped_lock lock(m_mutex);
  m_events.clear();
  m_positions.clear();
  m_invalidates = 0;
}

std::vector<int> CRecordingNativeWindow::EnableSequence(bool enable) const {
  std::scoped_lock lock(m_mutex);
  std::vector<int> ids;
  for (const RecordedEvent& e : m_events) {
    if (e.kind == RecordedEvent::Kind::Enable && (e.value != 0) == enable) ids.push_back(e.id);
  }
  return ids;
}

std::vector<std::string> CRecordingNativeWindow::MessageTexts() const {
  std::scoped_lock lock(m_mutex);
  std::vector<std::string> texts;
  for (const RecordedEvent& e : m_events) {
    if (e.kind == RecordedEvent::Kind::MessageBox) texts.push_back(e.text);
  }
  return texts;
}

// A command without an entry in the map counts as disabled.
bool CRecordingNativeWindow::MenuEntryEnabled(UINT commandId) const {
  const auto it = m_menuEnabled.find(commandId);
  return it != m_menuEnabled.end() && it->second;
}

const CRecordingNativeWindow::Control& CRecordingNativeWindow::At(int id) const {
  const auto it = m_controls.find(id);
  if (it == m_controls.end()) throw std::out_of_range("no control " + std::to_string(id));
  return it->second;
}

CRecordingNativeWindow::Control& CRecordingNativeWindow::Mutable(int id) {
  // The cast is sound because this method is not const, so the map's controls are not const
  // objects either.
  return const_cast<Control&>(At(id));
}

void CRecordingNativeWindow::Record(RecordedEvent::Kind kind, int id, int value,
                                    std::string_view text) {
  std::scoped_lock lock(m_mutex);
  RecordLocked(kind, id, value, text);
}

// The caller must hold m_mutex. Methods that change other records along with the event call this
// one, since Record() would lock a second time.
void CRecordingNativeWindow::RecordLocked(RecordedEvent::Kind kind, int id, int value,
                                          std::string_view text) {
  if (m_recording.load()) m_events.push_back(RecordedEvent{kind, id, value, std::string(text)});
}

void CRecordingNativeWindow::SetEnabled(int id, bool enable) {
  Mutable(id).enabled = enable;
  // Like the real systems, a disabled control loses the keyboard.
  if (!enable && m_focus == id) m_focus = NO_FOCUS;
  // The loss of focus above adds no event of its own; it shows only through FocusedControl().
  Record(RecordedEvent::Kind::Enable, id, enable ? 1 : 0);
}

void CRecordingNativeWindow::SetChecked(int id, bool checked) {
  Mutable(id).checked = checked;
  Record(RecordedEvent::Kind::Check, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

void CRecordingNativeWindow::GiveFocus(int id, bool selectAll) {
  m_focus = id;
  Record(RecordedEvent::Kind::Focus, id, selectAll ? 1 : 0);
}

void CRecordingNativeWindow::PostWake() {
  m_wakes.fetch_add(1);
  m_wakePending.store(true);
}

// The rectangle is ignored: a paint covers whatever the core shows, and it runs inside the core's
// own request.
void CRecordingNativeWindow::Invalidate(const CRect*) {
  if (m_paintOnRequest) Paint();
}

void CRecordingNativeWindow::ShowFrame(const std::uint32_t* pixels, int width, int height,
                                       const CRect& dest) {
  const CSize client = m_core.GetClientSize();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int cx = dest.left + x;
      const int cy = dest.top + y;
      // Clips pixel by pixel, so a frame may hang over any edge. With dest.left at -2, columns 0
      // and 1 are dropped and column 2 lands in screen column 0. The right and bottom of dest are
      // not used; nothing is scaled.
      if (cx < 0 || cy < 0 || cx >= client.cx || cy >= client.cy) continue;
      m_screen[static_cast<std::size_t>(cy) * client.cx + cx] =
          CellColourOfScreenPixel(pixels[static_cast<std::size_t>(y) * width + x]);
    }
  }
}

void CRecordingNativeWindow::AppendSystemMenu(const CPlannedMenuEntry& entry) {
  m_menu.push_back(entry);
  // Entries with text start enabled; one without text gets no state here.
  if (!entry.text.empty()) m_menuEnabled[entry.id] = true;
}

std::vector<std::string> CRecordingNativeWindow::SystemMenu() const {
  std::vector<std::string> texts;
  for (const CPlannedMenuEntry& entry : m_menu) texts.push_back(entry.text);
  return texts;
}

void CRecordingNativeWindow::CheckSystemMenuItem(UINT commandId, bool checked) {
  m_menuChecked[commandId] = checked;
}

void CRecordingNativeWindow::SetSystemMenuItemText(UINT commandId, std::string_view text) {
  for (CPlannedMenuEntry& entry : m_menu) {
    if (entry.id == commandId) entry.text = text;
  }
}

// As the systems do it: every radio entry from first to last loses its mark but chosen.
void CRecordingNativeWindow::CheckSystemMenuRadioItem(UINT first, UINT last, UINT chosen) {
  // A chosen command outside the range leaves the whole group unmarked. Entries of other kinds
  // keep their marks even inside the range.
  for (const CPlannedMenuEntry& entry : m_menu) {
    if (entry.kind == CMenuEntryKind::Radio && entry.id >= first && entry.id <= last)
      m_menuChecked[entry.id] = entry.id == chosen;
  }
}

void CRecordingNativeWindow::EnableSystemMenuItem(UINT commandId, bool enable) {
  m_menuEnabled[commandId] = enable;
  Record(RecordedEvent::Kind::MenuEnable, static_cast<int>(commandId), enable ? 1 : 0);
}

// Answers IDOK at once, whatever buttons the type asks for. Caption and event are added under one
// lock.
int CRecordingNativeWindow::MessageBox(std::string_view text, std::string_view caption, UINT) {
  std::scoped_lock lock(m_mutex);
  m_messageCaptions.emplace_back(caption);
  RecordLocked(RecordedEvent::Kind::MessageBox, 0, 0, text);
  return IDOK;
}

std::optional<COLORREF> CRecordingNativeWindow::ChooseColor(COLORREF initial) {
  m_colorInitial = initial;
  return m_colorAnswer;
}

// The answers are taken as given: the scripted path is what the user's dialog returned, so a
// name without an extension stays without one, as a dialog with no default suffix returns it.
std::optional<std::string> CRecordingNativeWindow::GetOpenFileName(
    std::span<const COpenFileType> types) {
  // The names are copied into strings, so they can be read after the caller's types are gone. The
  // scripted answer is not used up: later dialogs get it too.
  m_openTypes.assign(types.size(), {});
  std::transform(types.begin(), types.end(), m_openTypes.begin(),
                 [](const COpenFileType& type) { return std::string(type.name); });
  return m_fileAnswer;
}

std::optional<CFileChoice> CRecordingNativeWindow::GetSaveFileName(
    std::string_view suggestedName, std::span<const CFileType> types) {
  m_suggestedName = suggestedName;
  m_offeredTypes.assign(types.size(), {});
  std::transform(types.begin(), types.end(), m_offeredTypes.begin(),
                 [](const CFileType& type) { return std::string(type.name); });
  return m_saveAnswer;
}

// May run on a worker, so it leaves m_controls alone; Text() changes when the core calls
// SetText().
void CRecordingNativeWindow::TextRequested(int id, std::string_view text) {
  Record(RecordedEvent::Kind::Text, id, 0, text);
}

void CRecordingNativeWindow::ProgressRangeRequested(int lower, int upper) {
  std::scoped_lock lock(m_mutex);
  m_progressLower = lower;
  m_progressUpper = upper;
  // The event carries the upper bound only; the lower one is read through ProgressLower().
  RecordLocked(RecordedEvent::Kind::ProgressRange, IDC_STATIC, upper);
}

void CRecordingNativeWindow::ProgressPosRequested(int pos) {
  std::scoped_lock lock(m_mutex);
  m_positions.push_back(pos);
}

void CRecordingNativeWindow::RepaintRequested() {
  std::scoped_lock lock(m_mutex);
  ++m_invalidates;
  RecordLocked(RecordedEvent::Kind::Invalidate, 0, 0);
}

void CRecordingNativeWindow::CommandPosted(UINT id) {
  std::scoped_lock lock(m_mutex);
  m_posted.push_back(id);
}

// Works on a copy, so the scripted clipboard can be read again. A picture over the limit loses its
// bytes but keeps kind and size: with maxBytes 100, 150 bytes come back as size 150 and no bytes,
// while exactly 100 come back whole.
CClipboardContent CRecordingNativeWindow::ReadClipboard(std::int64_t maxBytes) {
  CClipboardContent held = m_clipboard;
  if (held.kind != CClipboardContent::Kind::Picture) return held;
  if (held.size == 0) held.size = static_cast<std::int64_t>(held.bytes.size());
  if (held.size > maxBytes) held.bytes.clear();
  return held;
}

std::optional<std::string> CRecordingNativeWindow::PutPictureOnClipboard(
    const CLoadedImage& picture) {
  // A refusal stores nothing and stays in force until it is reset; an empty result means success.
  if (m_clipboardRefusal) return m_clipboardRefusal;
  m_clipboardPictures.push_back(picture);
  return std::nullopt;
}
