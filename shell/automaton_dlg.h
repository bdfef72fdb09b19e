// CAutomatonDlg: the program's main window. It holds every piece of the program's state (both
// cell planes, the back buffer, the view, the pen colour and the generation counter) for the
// whole modal run. Its operations are defined beside the subsystem they belong to: the grid and
// step in core/, drawing and zoom in display/, the jobs in jobs/, editing in editing/.
//
// Threads: the user-interface thread runs every handler; at most one job's worker thread runs
// Step or ResetGrid. What both touch is guarded by m_fieldLock, and clang's thread-safety
// analysis checks each access; the rest is touched by the user-interface thread alone, or set
// once before the first job and only read afterwards, as each member says.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include <vector>

#include "core/cell_grid.h"
#include "jobs/control_locking.h"
#include "picture/picture_decode.h"
#include "platform/dialog.h"
#include "platform/dropped_item.h"
#include "platform/gdi.h"
#include "platform/platform.h"
#include "platform/resource_lookup.h"
#include "platform/shown_frame.h"
#include "platform/window_menu_entry.h"
#include "shell/thread_safety.h"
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
  void OnOK() override;
  void OnCancel() override;
  void OnSysCommand(UINT nID, LPARAM lParam) override;
  void OnPaint() override;
  HICON OnQueryDragIcon() override;
  void OnDropFiles(const std::vector<CDroppedItem>& items) override;
  // The back buffer, purple, and the frames that show it; part of the initialisation. When
  // they cannot be made, the program ends with one line on standard error (fatal_failure.h).
  void CreateBackBuffer() NO_THREAD_SAFETY_ANALYSIS;
  void AddAboutEntry();
  void AppendAboutEntry(const char* text);

  // Cell grid and parity step (core/). The wraps read only the live size.
  int WrapX(int a) const;
  int WrapY(int a) const;
  void ClearCells() REQUIRES(m_fieldLock);
  // One generation, holding the field lock throughout. With onlyShownFrames (Auto) the back
  // buffer is redrawn only when the window will take a new frame; a generation left undrawn
  // moves the progress bar through its compute and copy positions alone, and marks the back
  // buffer as behind the cells.
  void Step(bool onlyShownFrames = false) EXCLUDES(m_fieldLock);
  // Many generations at once, up to the count target, holding the field lock throughout.
  void JumpTo(std::int64_t target) EXCLUDES(m_fieldLock);
  // Writes the count into its label.
  void ShowGeneration() REQUIRES(m_fieldLock);

  // View renderer, viewport and zoom (display/).
  void RedrawView() REQUIRES(m_fieldLock);
  // Draws every visible cell into the back buffer, moving the progress bar through its last
  // third, and asks for a repaint; unlike RedrawView it neither publishes the frame to the paint
  // handler nor returns the progress bar to 0, which the step and Reset do in their own order.
  void DrawVisibleCells() REQUIRES(m_fieldLock);
  // Where the step and the redraw send their progress positions: the progress bar once it
  // exists.
  CProgressSink ProgressSink();
  // Publishes the frame the last step may have left unshown, drawing it first when Auto left
  // the last generation undrawn, and asks for a repaint; a job's last word before it unlocks
  // the controls.
  void ShowLastFrame() EXCLUDES(m_fieldLock);
  void ClampView() REQUIRES(m_fieldLock);
  void DrawCell(int i, int j, COLORREF colour) REQUIRES(m_fieldLock);
  int VisibleColumns() const REQUIRES(m_fieldLock);
  int VisibleRows() const REQUIRES(m_fieldLock);
  void OnZoomIn() EXCLUDES(m_fieldLock);
  void OnZoomOut() EXCLUDES(m_fieldLock);

  // Jobs and control locking (jobs/).
  void EnableControls(bool enable, bool keepAuto);
  // Unlocks every command control and the Go-to entry, as every job does at its end.
  void UnlockControls();
  // Whether a job has the command controls locked, as "&Step" shows it: every job locks it
  // first and unlocks it last. The user-interface thread.
  bool JobRunning() const;
  // The one way a job starts, on the user-interface thread: locks the controls as locking
  // says, then starts job on a worker; when no thread can be had, Auto is switched off and the
  // controls are unlocked again, so the window stays usable.
  void StartJob(JobLocking locking, AFX_THREADPROC job);
  // What every job does on its worker: body, then the frame the body may have left unshown,
  // then the unlock. The start-up Reset leaves the controls locked when a picture was named at
  // start-up, and has it loaded instead, which unlocks them. Returns the job's exit code.
  static UINT RunJob(void* param, void (*body)(CAutomatonDlg&));
  void OnStep();
  void OnReset();
  void OnAuto();
  void ResetGrid() EXCLUDES(m_fieldLock);
  static UINT StepJob(void* param);
  static UINT ResetJob(void* param);
  static UINT AutoJob(void* param);
  // "Go to generation...": asks for a target, then jumps to it as a job.
  void OnGoTo() EXCLUDES(m_fieldLock);
  void StartGoTo(std::int64_t target) EXCLUDES(m_fieldLock);
  static UINT GoToJob(void* param);

  // Pen, pointer and import (editing/).
  COLORREF PenColour() const;
  void OnColor();
  void OnFill() EXCLUDES(m_fieldLock);
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnRButtonDown(UINT flags, CPoint point) override;
  void OnRButtonUp(UINT flags, CPoint point) override;
  void PaintCellAt(int x, int y) EXCLUDES(m_fieldLock);
  void OnLoadImage() EXCLUDES(m_fieldLock);
  // Loads the picture file at path into the middle of the field, or tells the user why it
  // cannot; the user-interface thread, with no job running.
  void LoadPicture(const std::string& path) EXCLUDES(m_fieldLock);
  // A picture to load as soon as the first Reset has made the field white, before the
  // controls unlock; called before that Reset ends (before DoModal, as the application does).
  // Nothing for none; an empty name is loaded, and refused, as any name that names no file.
  void SetStartPicture(std::optional<std::string> path);
  void OnLoadStartPicture() EXCLUDES(m_fieldLock);
  // What a picture is read for now: the live area, and whether one larger is fitted into it.
  CPictureRequest PictureRequest() const;
  // Places a picture read from name (a path, or the words for where it came from) into the
  // middle of the field and redraws, or tells the user why it could not be read.
  void ShowLoadedPicture(const CImageLoadResult& loaded, const std::string& name)
      EXCLUDES(m_fieldLock);
  // Loads what was dropped on the window, or copied as files, as Load image loads a file.
  void LoadDroppedItems(const std::vector<CDroppedItem>& items) EXCLUDES(m_fieldLock);
  // The window menu's picture entries: paste the clipboard's picture, copy the field to it,
  // and fit pictures larger than the field into it or not.
  void OnPastePicture() EXCLUDES(m_fieldLock);
  void OnCopyPicture() EXCLUDES(m_fieldLock);
  void OnFitPictures();
  // Copies a picture centred into the live area, dropping what falls outside it.
  void PlaceImage(const CLoadedImage& image) REQUIRES(m_fieldLock);
  // Writes the live cells to a BMP file the user names, also while a job runs.
  void OnSaveImage() EXCLUDES(m_fieldLock);
  // The live cells as a picture, one pixel per cell, with the generation they belong to.
  CLoadedImage LiveCells(std::int64_t& generation) EXCLUDES(m_fieldLock);

  // The members, in the window's documented declaration order, kept so that the class and its
  // description can be read side by side; each says who may touch it. "UI thread" means the
  // user-interface thread alone; "set at start" means written by the constructor or
  // OnInitDialog before the first job starts, and only read afterwards, by any thread.

  // UI thread: the pointer handlers.
  CPoint m_dragStart;
  // Set at start; a label whose text any thread may set through the platform.
  CStatic m_coordLabel;
  // UI thread: the data exchange and the pen commands.
  std::uint8_t m_penR, m_penG, m_penB;
  // Set at start.
  HICON m_hIcon;
  CRect m_picture;
  // The planes and the back buffer: under m_fieldLock.
  alignas(64) COLORREF m_cells[GRID_CELLS] GUARDED_BY(m_fieldLock);
  alignas(64) COLORREF m_next[GRID_CELLS] GUARDED_BY(m_fieldLock);
  CBitmap m_backBitmap GUARDED_BY(m_fieldLock);
  CDC m_backDC GUARDED_BY(m_fieldLock);
  // Set at start.
  std::uint16_t m_width, m_height;
  // UI thread: the pointer handlers.
  std::uint8_t m_painting, m_dragging;
  // Under m_fieldLock: written by the jobs, read by anyone who shows it. 64 bits: at tens of
  // thousands of generations a second, 32 would overflow within days.
  std::int64_t m_generation GUARDED_BY(m_fieldLock);
  // Under m_fieldLock: the zoom buttons and panning write them, every redraw reads them.
  std::uint8_t m_zoom GUARDED_BY(m_fieldLock);
  std::int32_t m_viewX GUARDED_BY(m_fieldLock), m_viewY GUARDED_BY(m_fieldLock);
  // Set at start.
  CBrush m_gridBrush;
  // Set at start; its range and position any thread may set through the platform.
  CProgressCtrl m_progress;

  // Serialises the planes, the back buffer, the view and the count between a job's worker and
  // the user-interface thread. Nobody holds it while waiting for the user-interface thread.
  CTicketMutex m_fieldLock;
  // What the paint handler shows: copies of the back buffer handed over without waiting, at
  // most one per display refresh while drawing goes on, the last one when it stops. Publishing
  // happens under m_fieldLock; taking the newest frame is the paint handler's alone.
  CShownFrame m_shown;
  // Under m_fieldLock: Auto skipped the redraw of the newest generation, so the back buffer
  // still shows an older whole one. Every full redraw clears it; a single cell is not drawn
  // onto such a picture, the whole view is redrawn instead.
  bool m_backBufferBehind GUARDED_BY(m_fieldLock) = false;
  // UI thread: the picture named at start-up.
  std::string m_startPicture;
  // Set by the user-interface thread before the first Reset ends; taken at the end of that
  // Reset's job (RunJob), which then leaves unlocking the controls to the picture's load.
  std::atomic<bool> m_startPictureDue{false};
  // UI thread: the window menu's "Fit pictures to the field" is checked.
  bool m_fitPictures = false;
  // Under m_fieldLock: the generation the Go-to job is to reach, set before it starts.
  std::int64_t m_goToTarget GUARDED_BY(m_fieldLock) = 0;
  // UI thread: the window-menu table that the About-entry step appends (main_window_tables.h;
  // a test may give another before the modal run).
  std::span<const CWindowMenuEntry> m_windowMenu;
};
