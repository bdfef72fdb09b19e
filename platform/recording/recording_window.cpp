// The recording window and platform. Every entry point locks one mutex, so a job on a real
// thread and the test's own thread may use the same window.
#include "platform/recording/recording_window.h"

#include <cassert>
#include <stdexcept>

#include "platform/gdi.h"
#include "platform/resource_lookup.h"
#include "platform/screen_pixels.h"

// Stands in for a real window by keeping a dialog's controls, texts, menu states and pixels in
// members that the dialog's requests change and a test reads back. Open has to come before Click
// or RunPosted, since both call the attached dialog without checking for one. Handlers call back
// into the window, so m_mutex is held only around state changes, while m_turn spans a whole
// handler; where both are needed, m_turn is taken first. The platform below builds one such window
// for each modal run and starts jobs inline or on threads that JoinWorkers collects. The layout is
// kept by reference and must outlive the window.
CRecordingWindow::CRecordingWindow(const DialogTemplate& layout) : m_layout(layout) {
  m_caption = layout.caption;
  for (const ControlTemplate& c : layout.controls) {
    // Controls with IDC_STATIC share that id, so a map keyed by id could not tell them apart;
    // looking one up throws.
    if (c.id == IDC_STATIC) continue;
    m_controls[c.id] = RecordedControl{c, ControlRectPixels(c), c.text, true, 0};
  }
  const CSize client = DialogClientSizePixels(layout);
  // One cell per client pixel, row after row: in a client area 200 wide, the pixel at x 5, y 2 is
  // cell 405.
  m_screen.assign(static_cast<std::size_t>(client.cx) * client.cy, 0);
}

CRecordingWindow::~CRecordingWindow() {
  // The dialog may outlive the window and must not keep a pointer to it.
  if (m_dialog != nullptr) m_dialog->AttachBackend(nullptr);
}

void CRecordingWindow::SetControlRect(int id, const CRect& rect) {
  At(id).rect = rect;
}

void CRecordingWindow::Open(CDialog& dialog) {
  // Set before the initialisation runs, because a repaint requested there may already paint
  // through m_dialog.
  m_dialog = &dialog;
  dialog.AttachBackend(this);
  dialog.OnInitDialog();
}

void CRecordingWindow::Click(int id) {
  // The click and its handler are one turn of the user-interface thread, as in a real window.
  std::scoped_lock turn(m_turn);
  {
    // This lock ends before the handler runs: the handler's requests lock m_mutex again on the
    // same thread, and it is not recursive.
    std::scoped_lock lock(m_mutex);
    RecordedControl& c = At(id);
    // A disabled control swallows the click: no flip and no command.
    if (!c.enabled) return;
    if (c.layout.kind == ControlKind::PushLikeCheckBox) c.check = c.check != 0 ? 0 : 1;
  }
  m_dialog->OnCommand(static_cast<UINT>(id));
}

void CRecordingWindow::Type(int id, std::string_view text) {
  std::scoped_lock lock(m_mutex);
  At(id).text = text;
}

void CRecordingWindow::Reserve(std::size_t events, std::size_t positions) {
  std::scoped_lock lock(m_mutex);
  m_events.reserve(events);
  m_positions.reserve(positions);
}

void CRecordingWindow::ClearRecords() {
  std::scoped_lock lock(m_mutex);
  // Clearing a vector keeps its capacity, so room made by Reserve is still there afterwards.
  m_events.clear();
  m_positions.clear();
  m_invalidates = 0;
}

std::vector<RecordedEvent> CRecordingWindow::Events() const {
  std::scoped_lock lock(m_mutex);
  return m_events;
}

std::vector<int> CRecordingWindow::ProgressPositions() const {
  std::scoped_lock lock(m_mutex);
  return m_positions;
}

int CRecordingWindow::InvalidateCount() const {
  std::scoped_lock lock(m_mutex);
  return m_invalidates;
}

std::vector<int> CRecordingWindow::EnableSequence(bool enable) const {
  std::scoped_lock lock(m_mutex);
  std::vector<int> ids;
  for (const RecordedEvent& e : m_events) {
    // Menu entries are recorded under their own kind, so their ids do not appear here.
    if (e.kind == RecordedEvent::Kind::Enable && (e.value != 0) == enable) ids.push_back(e.id);
  }
  return ids;
}

const RecordedControl& CRecordingWindow::Control(int id) const {
  std::scoped_lock lock(m_mutex);
  return At(id);
}

std::string CRecordingWindow::Text(int id) const {
  std::scoped_lock lock(m_mutex);
  return At(id).text;
}

bool CRecordingWindow::Enabled(int id) const {
  std::scoped_lock lock(m_mutex);
  return At(id).enabled;
}

std::vector<std::string> CRecordingWindow::MessageTexts() const {
  std::scoped_lock lock(m_mutex);
  std::vector<std::string> texts;
  for (const RecordedEvent& e : m_events) {
    if (e.kind == RecordedEvent::Kind::MessageBox) texts.push_back(e.text);
  }
  return texts;
}

RecordedControl& CRecordingWindow::At(int id) {
  auto it = m_controls.find(id);
  // An id the layout lacks throws instead of adding an empty control. The lookup takes no lock
  // itself, so callers that already hold m_mutex can use it.
  if (it == m_controls.end()) throw std::out_of_range("no control " + std::to_string(id));
  return it->second;
}

const RecordedControl& CRecordingWindow::At(int id) const {
  return const_cast<CRecordingWindow*>(this)->At(id);
}

void CRecordingWindow::Record(RecordedEvent::Kind kind, int id, int value, std::string_view text) {
  // Takes no lock; its callers hold m_mutex, which keeps the events in the same order as the state
  // changes.
  if (m_recording) m_events.push_back(RecordedEvent{kind, id, value, std::string(text)});
}

void CRecordingWindow::EnableControl(int id, bool enable) {
  // Waits for a handler running on another thread. On the handler's own thread it passes at once,
  // because m_turn is recursive.
  std::scoped_lock turn(m_turn);
  std::scoped_lock lock(m_mutex);
  At(id).enabled = enable;
  Record(RecordedEvent::Kind::Enable, id, enable ? 1 : 0);
}

// Under one hold of the lock, so a reader on another thread sees all of them changed or none.
void CRecordingWindow::EnableControls(std::span<const int> ids, std::span<const UINT> menuEntries,
                                      bool enable) {
  std::scoped_lock turn(m_turn);
  std::scoped_lock lock(m_mutex);
  for (int id : ids) {
    At(id).enabled = enable;
    Record(RecordedEvent::Kind::Enable, id, enable ? 1 : 0);
  }
  for (UINT entry : menuEntries) {
    m_menuEnabled[entry] = enable;
    Record(RecordedEvent::Kind::MenuEnable, static_cast<int>(entry), enable ? 1 : 0);
  }
}

bool CRecordingWindow::IsControlEnabled(int id) const {
  std::scoped_lock lock(m_mutex);
  return At(id).enabled;
}

void CRecordingWindow::SetControlText(int id, std::string_view text) {
  std::scoped_lock lock(m_mutex);
  At(id).text = text;
  Record(RecordedEvent::Kind::Text, id, 0, text);
}

int CRecordingWindow::GetCheck(int id) const {
  std::function<int(int, int)> hook;
  int stored = 0;
  {
    std::scoped_lock lock(m_mutex);
    stored = At(id).check;
    // The hook is copied under the lock and called after it, so it may use the window itself
    // without blocking on m_mutex. Its answer goes to the reader only; the stored state stays as
    // it was.
    hook = m_checkHook;
  }
  return hook ? hook(id, stored) : stored;
}

void CRecordingWindow::SetCheck(int id, int state) {
  std::scoped_lock lock(m_mutex);
  At(id).check = state;
  Record(RecordedEvent::Kind::Check, id, state);
}

std::string CRecordingWindow::GetControlText(int id) const {
  return Text(id);
}

void CRecordingWindow::FocusAndSelectAll(int id) {
  std::scoped_lock lock(m_mutex);
  m_focus = id;
  Record(RecordedEvent::Kind::Focus, id, 0);
}

CRect CRecordingWindow::GetControlRect(int id) const {
  std::scoped_lock lock(m_mutex);
  return At(id).rect;
}

std::string CRecordingWindow::GetCaption() const {
  std::scoped_lock lock(m_mutex);
  return m_caption;
}

void CRecordingWindow::SetCaption(std::string_view caption) {
  std::scoped_lock lock(m_mutex);
  m_caption = caption;
}

void CRecordingWindow::SetIcon(HICON icon, bool big) {
  std::scoped_lock lock(m_mutex);
  if (big) m_bigIcon = icon;
}

CSize CRecordingWindow::GetClientSize() const {
  return DialogClientSizePixels(m_layout);
}

void CRecordingWindow::CreateProgress(int, const CRect& rect) {
  std::scoped_lock lock(m_mutex);
  m_progressRect = rect;
}

void CRecordingWindow::SetProgressRange(int, int lower, int upper) {
  std::scoped_lock lock(m_mutex);
  m_progressLower = lower;
  m_progressUpper = upper;
  // The event carries only the upper bound, and IDC_STATIC whatever id was passed; the lower bound
  // is kept in m_progressLower.
  Record(RecordedEvent::Kind::ProgressRange, IDC_STATIC, upper);
}

void CRecordingWindow::SetProgressPos(int, int pos) {
  std::scoped_lock lock(m_mutex);
  m_progressPos = pos;
  // Positions go to a list of their own, not among the events, and are stored as given, without
  // clamping to the range.
  if (m_recording) m_positions.push_back(pos);
}

void CRecordingWindow::Invalidate() {
  {
    // Released before painting, since OnPaint may call BlitToWindow, which takes the same mutex.
    std::scoped_lock lock(m_mutex);
    ++m_invalidates;
    Record(RecordedEvent::Kind::Invalidate, 0, 0);
  }
  if (m_paintOnRequest && m_dialog != nullptr) m_dialog->OnPaint();
}

void CRecordingWindow::BlitToWindow(const CBitmap& source, const CRect& dest, CPoint srcOrigin) {
  std::scoped_lock lock(m_mutex);
  const CSize client = DialogClientSizePixels(m_layout);
  for (int y = dest.top; y < dest.bottom; ++y) {
    for (int x = dest.left; x < dest.right; ++x) {
      // Maps a window pixel back to the source: with dest.left 10 and srcOrigin.x 3, window x 12
      // reads source x 5.
      const int sx = srcOrigin.x + x - dest.left;
      const int sy = srcOrigin.y + y - dest.top;
      // Clipping is done pixel by pixel on both sides; a skipped cell keeps what an earlier paint
      // left there.
      if (x < 0 || y < 0 || x >= client.cx || y >= client.cy) continue;
      if (sx < 0 || sy < 0 || sx >= source.Width() || sy >= source.Height()) continue;
      const COLORREF p = source.GetPixel(sx, sy);
      m_screen[static_cast<std::size_t>(y) * client.cx + x] =
          source.InScreenOrder() ? CellColourOfScreenPixel(p) : p;
    }
  }
}

void CRecordingWindow::AppendSystemMenu(const CWindowMenuEntry& entry) {
  std::scoped_lock lock(m_mutex);
  // A string_view must not be built from a null pointer, so an entry without text is listed as an
  // empty string and gets no enabled state.
  const std::string_view text = entry.text != nullptr ? entry.text : "";
  m_systemMenu.emplace_back(text);
  if (!text.empty()) m_menuEnabled[entry.id] = true;
}

void CRecordingWindow::EnableSystemMenuItem(UINT commandId, bool enable) {
  std::scoped_lock turn(m_turn);
  std::scoped_lock lock(m_mutex);
  m_menuEnabled[commandId] = enable;
  Record(RecordedEvent::Kind::MenuEnable, static_cast<int>(commandId), enable ? 1 : 0);
}

bool CRecordingWindow::IsSystemMenuItemEnabled(UINT commandId) const {
  std::scoped_lock lock(m_mutex);
  const auto it = m_menuEnabled.find(commandId);
  // An id never added or set reads as disabled, and find avoids inserting it.
  return it != m_menuEnabled.end() && it->second;
}

int CRecordingWindow::MessageBox(std::string_view text, std::string_view caption, UINT) {
  std::scoped_lock lock(m_mutex);
  m_messageCaptions.emplace_back(caption);
  Record(RecordedEvent::Kind::MessageBox, 0, 0, text);
  // Answers at once, so the calling handler carries on as if the user had pressed OK.
  return IDOK;
}

std::optional<COLORREF> CRecordingWindow::ChooseColor(COLORREF initial) {
  std::scoped_lock lock(m_mutex);
  m_colorInitial = initial;
  return m_colorAnswer;
}

std::optional<std::string> CRecordingWindow::GetOpenFileName() {
  std::scoped_lock lock(m_mutex);
  return m_fileAnswer;
}

std::optional<std::string> CRecordingWindow::GetSaveFileName(std::string_view suggestedName) {
  std::scoped_lock lock(m_mutex);
  m_suggestedName = suggestedName;
  return m_saveAnswer;
}

void CRecordingWindow::EndDialog(int result) {
  std::scoped_lock lock(m_mutex);
  // Only notes the end and the result; the window stays usable, and RunModal reads both once its
  // script returns.
  m_ended = true;
  m_endResult = result;
}

void CRecordingWindow::PostCommand(UINT id) {
  std::scoped_lock lock(m_mutex);
  m_posted.push_back(id);
}

std::vector<UINT> CRecordingWindow::PostedCommands() const {
  std::scoped_lock lock(m_mutex);
  return m_posted;
}

void CRecordingWindow::RunPosted() {
  std::vector<UINT> posted;
  {
    std::scoped_lock lock(m_mutex);
    // Taking the whole batch out first means a command posted by one of these handlers waits for
    // the next RunPosted and cannot disturb the loop.
    posted.swap(m_posted);
  }
  std::scoped_lock turn(m_turn);
  for (const UINT id : posted) {
    {
      std::scoped_lock lock(m_mutex);
      // Once the dialog has ended, the rest of the batch is dropped: if the second of three
      // commands ends it, the third never runs.
      if (m_ended) break;
    }
    m_dialog->OnCommand(id);
  }
}

CRecordingPlatform::CRecordingPlatform(Threads threads) : m_threads(threads) {
  SetPlatform(this);
}

CRecordingPlatform::~CRecordingPlatform() {
  // Comes first because destroying a std::thread that is still joinable terminates the program.
  JoinWorkers();
  // A platform registered later stays in place.
  if (GetPlatform() == this) SetPlatform(nullptr);
}

void CRecordingPlatform::JoinWorkers() {
  std::vector<std::thread> workers;
  {
    std::scoped_lock lock(m_mutex);
    // The threads are joined outside the lock, because a job that starts another one needs m_mutex
    // in BeginThread and would otherwise never finish.
    workers.swap(m_workers);
  }
  for (std::thread& t : workers) t.join();
}

INT_PTR CRecordingPlatform::RunModal(CDialog& dialog) {
  m_modalRuns.push_back(dialog.TemplateId());
  const DialogTemplate* layout = FindDialogResource(dialog.TemplateId());
  assert(layout != nullptr);
  CRecordingWindow window(*layout);
  window.Open(dialog);
  INT_PTR result = IDOK;
  if (m_modalScript) {
    m_modalScript(window);
    result = window.Ended() ? window.EndResult() : IDCANCEL;
  }
  // Detached before the local window goes out of scope.
  dialog.AttachBackend(nullptr);
  return result;
}

bool CRecordingPlatform::BeginThread(AFX_THREADPROC proc, void* param, int) {
  // A refused start neither runs the job nor counts in ThreadsStarted.
  if (m_failStarts) return false;
  ++m_started;
  if (m_threads == Threads::Inline) {
    // The job has run to its end before the caller learns that it started, and its return value is
    // dropped.
    proc(param);
    return true;
  }
  std::scoped_lock lock(m_mutex);
  m_workers.emplace_back(proc, param);
  return true;
}

CImageLoadResult CRecordingPlatform::LoadBitmapFile(const std::string& path,
                                                    std::int64_t maxPixels) {
  if (m_loader) return m_loader(path, maxPixels);
  CImageLoadResult result;
  result.error = "no loader";
  return result;
}
