// The main window's editing members: the pen colour, its chooser and Fill; the pointer over the
// picture area (the cell read-out, painting while the left button is held, panning with the
// right); loading a picture into the middle of the field, clipped or fitted to it, and saving
// the field as a PNG or BMP picture.
// The arithmetic lives in pointer_geometry.h, picture_placement.h and save_target.h. Painting
// and panning take the field lock, so they interleave with a running job one cell or one pan at
// a time.
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "editing/dropped_items.h"
#include "editing/file_messages.h"
#include "editing/picture_placement.h"
#include "editing/pointer_geometry.h"
#include "editing/save_target.h"
#include "picture/bmp_encoder.h"
#include "picture/file_system.h"
#include "picture/replacing_write.h"
#include "platform/win_app.h"
#include "platform/window_backend.h"
#include "shell/automaton_dlg.h"
#include "shell/main_window_tables.h"

namespace {

// Whether anything is at path: all but a name that is not there counts, so that a doubt keeps
// what may be there. The file is only examined, as a save examines its target, never opened.
bool Exists(const std::string& path) {
  const auto examined = SystemFileSystem().ExamineTarget(path);
  const auto* target = std::get_if<CSaveTarget>(&examined);
  return target == nullptr || target->kind != CSaveTarget::Kind::Absent;
}

// The field's picture in the file format of the type it is saved as: PNG by the platform's
// encoder, BMP by our own; or the encoder's reason it could not be made.
std::variant<std::vector<std::uint8_t>, std::string> EncodedAs(const CFileType& type,
                                                               const CLoadedImage& image) {
  if (type.extension == ".png") return GetPlatform()->PictureCodec().EncodePng(image);
  return EncodeBmp24(image);
}

}  // namespace

COLORREF CAutomatonDlg::PenColour() const {
  return RGB(m_penR, m_penG, m_penB);
}

void CAutomatonDlg::OnColor() {
  UpdateData(true);
  const std::optional<COLORREF> chosen = Backend()->ChooseColor(PenColour());
  if (!chosen) return;
  m_penR = GetRValue(*chosen);
  m_penG = GetGValue(*chosen);
  m_penB = GetBValue(*chosen);
  UpdateData(false);
}

void CAutomatonDlg::OnFill() {
  UpdateData(true);
  const COLORREF pen = PenColour();
  CTicketLock lock(m_fieldLock);
  std::fill(m_cells, m_cells + GRID_CELLS, pen);
  RedrawView();
}

void CAutomatonDlg::OnMouseMove(UINT flags, CPoint point) {
  // A release that went to a dialog or a menu opened meanwhile, or outside the window, never
  // reaches the window; a report that shows the button up ends what its press began.
  if (!(flags & MK_LBUTTON)) m_painting = 0;
  if (!(flags & MK_RBUTTON)) m_dragging = 0;
  if (!m_picture.PtInRect(point)) {
    m_dragging = 0;
    m_painting = 0;
    m_coordLabel.SetWindowText("(?;?)");
    return;
  }
  CPoint cell;
  {
    // The view is read under the lock like every other access to it; a running job holds the
    // lock for one generation at most.
    CTicketLock lock(m_fieldLock);
    cell = FieldCellAt(m_picture, m_zoom, CPoint{m_viewX, m_viewY}, point);
  }
  char text[READ_OUT_CAPACITY];
  m_coordLabel.SetWindowText(FormatReadOut(text, cell, m_dragging != 0));
  if (m_painting) PaintCellAt(point.x, point.y);
}

void CAutomatonDlg::OnLButtonDown(UINT, CPoint point) {
  UpdateData(true);
  m_painting = 1;
  if (m_picture.PtInRect(point)) PaintCellAt(point.x, point.y);
}

void CAutomatonDlg::OnLButtonUp(UINT, CPoint) {
  m_painting = 0;
}

void CAutomatonDlg::PaintCellAt(int x, int y) {
  const COLORREF pen = PenColour();
  {
    CTicketLock lock(m_fieldLock);
    const CPoint screen = ScreenCellAt(m_picture, m_zoom, CPoint{x, y});
    const auto i = static_cast<std::uint16_t>(screen.x);
    const auto j = static_cast<std::uint16_t>(screen.y);
    assert(m_viewX + i < m_width && m_viewY + j < m_height);
    m_cells[CellIndex(m_viewX + i, m_viewY + j)] = pen;
    // While Auto leaves generations undrawn, the back buffer shows an older one; the cell goes
    // onto the newest generation instead, so the picture stays one whole generation.
    if (m_backBufferBehind) {
      RedrawView();
    } else {
      DrawCell(i, j, pen);
      m_shown.PublishIfDue(m_backBitmap);
    }
  }
  Invalidate(false);
}

void CAutomatonDlg::OnRButtonDown(UINT, CPoint point) {
  m_dragStart = point;
  m_dragging = 1;
}

void CAutomatonDlg::OnRButtonUp(UINT, CPoint point) {
  m_dragging = 0;
  CTicketLock lock(m_fieldLock);
  const CPoint origin = PannedOrigin(CPoint{m_viewX, m_viewY}, m_dragStart, point, m_zoom);
  m_viewX = origin.x;
  m_viewY = origin.y;
  ClampView();
  RedrawView();
}

void CAutomatonDlg::PlaceImage(const CLoadedImage& image) {
  PlacePicture(m_cells, m_width, m_height, image);
}

void CAutomatonDlg::OnLoadImage() {
  const std::optional<std::string> path = Backend()->GetOpenFileName(OPEN_FILE_TYPES);
  if (path) LoadPicture(*path);
}

void CAutomatonDlg::LoadPicture(const std::string& path) {
  ShowLoadedPicture(GetPlatform()->LoadPictureFile(path, PictureRequest()), path);
}

CPictureRequest CAutomatonDlg::PictureRequest() const {
  CPictureRequest request;
  request.fieldWidth = m_width;
  request.fieldHeight = m_height;
  request.fit = m_fitPictures;
  return request;
}

void CAutomatonDlg::ShowLoadedPicture(const CImageLoadResult& loaded, const std::string& name) {
  if (!loaded.ok) {
    MessageBox(LoadFailureMessage(name, loaded.error), AfxAppName(), MB_OK | MB_ICONWARNING);
    return;
  }
  CTicketLock lock(m_fieldLock);
  PlaceImage(loaded.image);
  RedrawView();
}

void CAutomatonDlg::OnDropFiles(const std::vector<CDroppedItem>& items) {
  LoadDroppedItems(items);
}

void CAutomatonDlg::LoadDroppedItems(const std::vector<CDroppedItem>& items) {
  const CDropPlan plan = PlanDrop(items);
  if (plan.load) LoadPicture(*plan.load);
  const std::string caption = AfxAppName();
  if (plan.refusal) MessageBox(*plan.refusal, caption, MB_OK | MB_ICONWARNING);
  if (plan.othersLeft) MessageBox(*plan.othersLeft, caption, MB_OK | MB_ICONINFORMATION);
}

// The clipboard's picture goes through the limits and the decoding a file's bytes go through,
// its size checked before any byte is read; copied files load as dropped ones.
void CAutomatonDlg::OnPastePicture() {
  const CClipboardContent held = Backend()->ReadClipboard(MAX_PICTURE_FILE_BYTES);
  const std::string caption = AfxAppName();
  using Kind = CClipboardContent::Kind;
  if (held.kind == Kind::Files && !held.files.empty()) {
    LoadDroppedItems(held.files);
    return;
  }
  if (held.kind != Kind::Picture) {
    MessageBox(NothingToPasteMessage(held.kind == Kind::Text), caption, MB_OK | MB_ICONWARNING);
    return;
  }
  const CImageLoadResult loaded =
      held.size > MAX_PICTURE_FILE_BYTES
          ? CImageLoadResult{false, {}, PictureFileTooLargeReason()}
          : DecodePicture(held.bytes, PictureRequest(), GetPlatform()->PictureCodec());
  if (!loaded.ok) {
    MessageBox(PasteFailureMessage(loaded.error), caption, MB_OK | MB_ICONWARNING);
    return;
  }
  ShowLoadedPicture(loaded, "the clipboard");
}

// One whole generation, taken as Save image takes it, also while a job runs.
void CAutomatonDlg::OnCopyPicture() {
  std::int64_t generation = 0;
  const CLoadedImage image = LiveCells(generation);
  if (const auto failure = Backend()->PutPictureOnClipboard(image)) {
    MessageBox(CopyFailureMessage(*failure), AfxAppName(), MB_OK | MB_ICONWARNING);
  }
}

// The entry's check mark has flipped before its command arrives, so the setting follows the
// mark rather than toggling on its own, and the two can never disagree.
void CAutomatonDlg::OnFitPictures() {
  m_fitPictures = IsSystemMenuItemChecked(IDM_FIT_PICTURES);
}

// One generation whole: a job holds the lock for one generation at most, so the copy waits at
// most that long and never sees two generations mixed.
CLoadedImage CAutomatonDlg::LiveCells(std::int64_t& generation) {
  CLoadedImage image;
  image.width = m_width;
  image.height = m_height;
  image.pixels.resize(static_cast<std::size_t>(m_width) * m_height);
  CTicketLock lock(m_fieldLock);
  generation = m_generation;
  for (int i = 0; i < m_width; ++i) {
    for (int j = 0; j < m_height; ++j) {
      image.pixels[static_cast<std::size_t>(j) * m_width + i] = m_cells[CellIndex(i, j)];
    }
  }
  return image;
}

// The field as it is when the user asks, named after its generation; the file is written after
// the dialog, without the lock, while a running job goes on.
void CAutomatonDlg::OnSaveImage() {
  std::int64_t generation = 0;
  const CLoadedImage image = LiveCells(generation);
  const std::optional<CFileChoice> chosen = Backend()->GetSaveFileName(
      "field-" + std::to_string(generation) + std::string(SAVE_FILE_TYPES[0].extension),
      SAVE_FILE_TYPES);
  if (!chosen) return;
  const std::string caption = AfxAppName();
  const auto decided = SaveNameFor(chosen->path, chosen->type, SAVE_FILE_TYPES);
  if (const auto* refusal = std::get_if<std::string>(&decided)) {
    MessageBox(*refusal, caption, MB_OK | MB_ICONWARNING);
    return;
  }
  const CSaveName& target = std::get<CSaveName>(decided);
  if (target.extended && Exists(target.path)) {
    MessageBox(ExtendedNameTakenMessage(target), caption, MB_OK | MB_ICONWARNING);
    return;
  }
  auto encoded = EncodedAs(SAVE_FILE_TYPES[target.type], image);
  if (auto* reason = std::get_if<std::string>(&encoded)) {
    CReplacingWriteFailure refused;
    refused.reason = std::move(*reason);
    MessageBox(SaveFailureMessage(target.path, refused), caption, MB_OK | MB_ICONWARNING);
    return;
  }
  if (const auto failure = WriteFileReplacing(
          target.path, std::get<std::vector<std::uint8_t>>(encoded), SystemFileSystem())) {
    MessageBox(SaveFailureMessage(target.path, *failure), caption, MB_OK | MB_ICONWARNING);
  }
}

void CAutomatonDlg::SetStartPicture(std::optional<std::string> path) {
  if (!path) return;
  m_startPicture = std::move(*path);
  m_startPictureDue.store(true);
}

// Posted by the first Reset, whose worker has left the controls locked: the picture is in, or
// its refusal told, before any command can run.
void CAutomatonDlg::OnLoadStartPicture() {
  LoadPicture(m_startPicture);
  UnlockControls();
}
