// CAutomatonDlg: the program's main window. It holds every piece of the program's state (both
// cell planes, the back buffer, the view, the pen colour and the generation counter) for the
// whole modal run. Its operations are defined beside the subsystem they belong to: the grid and
// step in core/, drawing and zoom in display/, the jobs in jobs/, editing in editing/.
#pragma once

#include <cstdint>

#include "core/cell_grid.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/platform.h"
#include "platform/resource_lookup.h"
#include "platform/shown_frame.h"
#include "shell/ticket_mutex.h"

class CDataExchange;
class CProgressSink;

class CAutomatonDlg : public CDialog {
 public:
  explicit CAutomatonDlg(CDialog* parent = nullptr);
  ~CAutomatonDlg() override;

  // Window and messages (shell/).
  void DoDataExchange(CDataExchange* pDX) override;
  bool OnInitDialog() override;
  bool OnCommand(UINT id) override;
  void OnCancel() override;
  void OnSysCommand(UINT nID, LPARAM lParam) override;
  void OnPaint() override;
  HICON OnQueryDragIcon() override;
  void AddAboutEntry();
  void AppendAboutEntry(const char* text);

  // Cell grid and parity step (core/).
  int WrapX(int a) const;
  int WrapY(int a) const;
  void ClearCells();
  void Step();

  // View renderer, viewport and zoom (display/). RedrawView and DrawVisibleCells expect the
  // caller to hold m_fieldLock.
  void RedrawView();
  // RedrawView without its last act, the return of the progress bar to 0.
  void DrawVisibleCells();
  // Where the step and the redraw send their progress positions: the progress bar once it
  // exists.
  CProgressSink ProgressSink();
  // Publishes the frame the last step may have left unshown and asks for a repaint; a job's
  // last word before it unlocks the controls. Takes the lock.
  void ShowLastFrame();
  void ClampView();
  void DrawCell(int i, int j, COLORREF colour);
  int VisibleColumns() const;
  int VisibleRows() const;
  void OnZoomIn();
  void OnZoomOut();

  // Jobs and control locking (jobs/).
  void EnableControls(bool enable, bool keepAuto);
  void OnStep();
  void OnReset();
  void OnAuto();
  void ResetGrid();
  static UINT StepJob(void* param);
  static UINT ResetJob(void* param);
  static UINT AutoJob(void* param);

  // Pen, pointer and import (editing/).
  COLORREF PenColour() const;
  void OnColor();
  void OnFill();
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnRButtonDown(UINT flags, CPoint point) override;
  void OnRButtonUp(UINT flags, CPoint point) override;
  void PaintCellAt(int x, int y);
  void OnLoadImage();
  // Copies a picture centred into the live area, dropping what falls outside it.
  void PlaceImage(const CLoadedImage& image);

  // The members, in the order the window has always declared them.
  CPoint m_dragStart;
  CStatic m_coordLabel;
  std::uint8_t m_penR, m_penG, m_penB;
  HICON m_hIcon;
  CRect m_picture;
  alignas(64) COLORREF m_cells[GRID_CELLS];
  alignas(64) COLORREF m_next[GRID_CELLS];
  CBitmap m_backBitmap;
  CDC m_backDC;
  std::uint16_t m_width, m_height;
  std::uint8_t m_painting, m_dragging;
  // 64 bits: at tens of thousands of generations a second, 32 would overflow within days.
  std::int64_t m_generation;
  std::uint8_t m_zoom;
  std::int32_t m_viewX, m_viewY;
  CBrush m_gridBrush;
  CProgressCtrl m_progress;

  // Serialises the planes, the back buffer and the view origin between a job's worker and the
  // user-interface thread. Nobody holds it while waiting for the user-interface thread.
  CTicketMutex m_fieldLock;
  // What the paint handler shows: copies of the back buffer handed over without waiting, at
  // most one per display refresh while drawing goes on, the last one when it stops.
  CShownFrame m_shown;
};
