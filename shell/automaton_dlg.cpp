// The main window's construction, initialisation, painting, message table and destruction.
#include "shell/automaton_dlg.h"

#include <algorithm>
#include <string>

#include "platform/data_exchange.h"
#include "platform/fatal_failure.h"
#include "shell/about_dlg.h"
#include "shell/main_window_tables.h"
#include "shell/resource_ids.h"

namespace {

constexpr COLORREF GRID_LINE_COLOUR = 0xFF00FF;
constexpr COLORREF BACK_BUFFER_START_COLOUR = 0x800080;

struct CommandEntry {
  UINT id;
  void (CAutomatonDlg::*handler)();
};

// The window's command table: which control's click goes to which handler.
constexpr CommandEntry COMMAND_TABLE[] = {
    {IDC_COLOR, &CAutomatonDlg::OnColor},
    {IDC_STEP, &CAutomatonDlg::OnStep},
    {IDC_RESET, &CAutomatonDlg::OnReset},
    {IDC_AUTO, &CAutomatonDlg::OnAuto},
    {IDC_FILL, &CAutomatonDlg::OnFill},
    {IDC_LOAD_IMAGE, &CAutomatonDlg::OnLoadImage},
    {IDC_ZOOM_IN, &CAutomatonDlg::OnZoomIn},
    {IDC_ZOOM_OUT, &CAutomatonDlg::OnZoomOut},
    {ID_FILE_SAVE, &CAutomatonDlg::OnSaveImage},
    {ID_LOAD_START_PICTURE, &CAutomatonDlg::OnLoadStartPicture},
};

}  // namespace

CAutomatonDlg::CAutomatonDlg(CDialog* parent)
    : CDialog(IDD_AUTOMATON_DIALOG, parent),
      m_penR(0),
      m_penG(0),
      m_penB(0),
      m_hIcon(FindIconResource(IDR_MAINFRAME)),
      m_painting(0),
      m_dragging(0),
      m_zoom(1),
      m_viewX(0),
      m_viewY(0) {
  m_gridBrush.CreateSolidBrush(GRID_LINE_COLOUR);
  // The program's two tables, which the window takes when it opens.
  m_windowMenu = MAIN_WINDOW_MENU;
  SetShortcuts(MAIN_SHORTCUTS);
  // A drop loads a picture as Load image does, so it is taken exactly while that command is.
  SetDropControl(IDC_LOAD_IMAGE);
}

CAutomatonDlg::~CAutomatonDlg() {
  m_progress.DestroyWindow();
  m_gridBrush.DeleteObject();
  m_backDC.DeleteDC();
  m_backBitmap.DeleteObject();
}

void CAutomatonDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_COORD, m_coordLabel);
  DDX_Text(pDX, IDC_PEN_R, m_penR);
  DDX_Text(pDX, IDC_PEN_G, m_penG);
  DDX_Text(pDX, IDC_PEN_B, m_penB);
}

bool CAutomatonDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  AddAboutEntry();
  SetIcon(m_hIcon, true);
  SetIcon(m_hIcon, false);

  // The live size follows the picture frame, never beyond the planes' capacity.
  const CRect frame = GetDlgItem(IDC_PICTURE).GetClientAreaRect();
  m_width = static_cast<std::uint16_t>(std::clamp(frame.Width() - 5, 0, GRID_MAX_X));
  m_height = static_cast<std::uint16_t>(std::clamp(frame.Height() - 5, 0, GRID_MAX_Y));
  // Three pixels inside the frame, one up and to the left; right and bottom are the last
  // shown pixel, so the rectangle is one pixel narrower and shorter than the back buffer.
  m_picture = CRect{frame.left + 2, frame.top + 2, frame.left + 2 + m_width - 1,
                    frame.top + 2 + m_height - 1};

  SetWindowText(GetWindowText() + " - " + std::to_string(m_width) + "x" + std::to_string(m_height) +
                " cells");

  CreateBackBuffer();
  m_progress.Create(PBS_SMOOTH, GetDlgItem(IDC_PROGRESS_FRAME).GetClientAreaRect(), this,
                    IDC_PROGRESS);
  OnReset();
  return true;
}

// Runs before the first job starts, so no other thread can see the back buffer yet; the lock
// is not taken because a caller may hold it across the initialisation (the window tests do, to
// see the window before its first Reset draws). Without the back buffer or the frames that show
// it the window would open on a picture that never changes, so the program says why and ends.
void CAutomatonDlg::CreateBackBuffer() {
  CClientDC screen(this);
  m_backDC.CreateCompatibleDC(&screen);
  if (!m_backBitmap.CreateBitmap(m_width, m_height) || !m_shown.Create(m_width, m_height)) {
    ExitWithFailure("cannot make the picture of the field, " + std::to_string(m_width) + "x" +
                    std::to_string(m_height) + " pixels");
  }
  m_backDC.SelectObject(&m_backBitmap);
  m_backDC.FillSolidRect(0, 0, m_width, m_height, BACK_BUFFER_START_COLOUR);
  m_shown.Publish(m_backBitmap);
}

void CAutomatonDlg::AddAboutEntry() {
  AppendAboutEntry(FindStringResource(IDS_ABOUTBOX));
}

// The entries of the window-menu table go below a separator at the end of the window menu,
// About last. They come with the About entry: a window whose About text is missing keeps its
// menu as it was, and Ctrl+S still saves.
void CAutomatonDlg::AppendAboutEntry(const char* text) {
  CMenu menu(this);
  if (!GetSystemMenu(&menu)) return;
  if (text == nullptr || *text == '\0') return;
  menu.AppendMenu(MF_SEPARATOR);
  for (const CWindowMenuEntry& entry : m_windowMenu) menu.AppendMenu(entry);
  menu.AppendMenu(MF_STRING, IDM_ABOUTBOX, text);
}

bool CAutomatonDlg::OnCommand(UINT id) {
  for (const CommandEntry& entry : COMMAND_TABLE) {
    if (entry.id == id) {
      (this->*entry.handler)();
      return true;
    }
  }
  return CDialog::OnCommand(id);
}

// The window has no OK button: IDOK comes from Enter when the default button "&Step" cannot
// take it, which is while a job has it locked. Ending the window then would hide it and leave
// an Auto job running with nothing to stop it, so the command is dropped; only Cancel and Close
// end the window. Should IDOK come while no job runs, it presses "&Step" as Enter does.
void CAutomatonDlg::OnOK() {
  if (!JobRunning()) OnStep();
}

void CAutomatonDlg::OnCancel() {
  // A running Auto job sees the box off at its next test and ends; the platform waits for it
  // before the window goes.
  CheckDlgButton(IDC_AUTO, BST_UNCHECKED);
  CDialog::OnCancel();
}

void CAutomatonDlg::OnSysCommand(UINT nID, LPARAM lParam) {
  if ((nID & 0xFFF0) == IDM_GOTO) {
    OnGoTo();
  } else if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
    CAboutDlg about;
    about.DoModal();
  } else if ((nID & 0xFFF0) == IDM_SAVE_IMAGE) {
    OnSaveImage();
  } else if ((nID & 0xFFF0) == IDM_PASTE_PICTURE) {
    OnPastePicture();
  } else if ((nID & 0xFFF0) == IDM_COPY_PICTURE) {
    OnCopyPicture();
  } else if ((nID & 0xFFF0) == IDM_FIT_PICTURES) {
    OnFitPictures();
  } else {
    CDialog::OnSysCommand(nID, lParam);
  }
}

void CAutomatonDlg::OnPaint() {
  CPaintDC dc(this);
  if (IsIconic()) {
    const CRect client = GetClientRect();
    dc.DrawIcon((client.Width() - SM_CXICON + 1) / 2, (client.Height() - SM_CYICON + 1) / 2,
                m_hIcon);
    return;
  }
  // A frame drawn since the last one went out is published here when nobody is drawing; while
  // a job draws, the newest published copy is shown, so painting never waits for it.
  if (m_fieldLock.try_lock()) {
    m_shown.PublishPending(m_backBitmap);
    m_fieldLock.unlock();
  }
  if (const CBitmap* frame = m_shown.Acquire()) {
    dc.ShowBitmap(m_picture.left, m_picture.top, m_picture.Width() + 1, m_picture.Height() + 1,
                  *frame);
  }
}

HICON CAutomatonDlg::OnQueryDragIcon() {
  return m_hIcon;
}
