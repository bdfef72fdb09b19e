// CWin32DialogWindow: one dialog of ours as a real Win32 dialog, built by the system from an
// in-memory template of our layout, a driver of the window core. It carries out the core's
// primitives with the system's controls and reports raw input to the core: keys from a message
// filter hook before the dialog manager acts on them, pointer messages with the control under
// the point (also those a pressed control captures), commands, close, paint, timer and wake.
// On a dense display it keeps the layout and pointer mapping of 96 DPI and shows the picture
// scaled, nearest-neighbour.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/native_window.h"
#include "platform/win32/win32_api.h"
#include "platform/window_core.h"

class CWin32DialogWindow : public INativeWindow {
 public:
  CWin32DialogWindow(CDialog& dialog, const DialogTemplate& layout, CWin32DialogWindow* owner);
  ~CWin32DialogWindow() override;

  CWindowCore& Core() { return m_core; }
  // Runs the dialog modally over its owner; returns its result once it has ended.
  INT_PTR RunModal();
  HWND Hwnd() const { return m_hwnd; }
  // The longest path, in UTF-16 units with the terminating NUL, that the file-open dialog
  // takes; a longer choice is refused with a message. Tests make it short.
  void SetFileNameCapacity(std::size_t units) { m_fileNameCapacity = units; }

  // INativeWindow.
  std::string GetCaption() const override { return TextOf(m_hwnd); }
  void SetCaption(std::string_view caption) override;
  void SetText(int id, std::string_view text) override;
  std::string GetText(int id) const override { return TextOf(Item(id)); }
  bool IsEnabled(int id) const override;
  void SetEnabled(int id, bool enable) override;
  void SetChecked(int id, bool checked) override;
  void CreateProgress(int id, const CRect& rect) override;
  void ShowProgress(int upper, int pos) override;
  void FocusWindow() override { ::SetFocus(m_hwnd); }
  int FocusedControl() const override;
  void GiveFocus(int id, bool selectAll) override;
  void PostWake() override;
  void StopTimer() override;
  bool StartTimer() override;
  void Invalidate(const CRect* area) override;
  void ShowFrame(const std::uint32_t* pixels, int width, int height, const CRect& dest) override;
  void DrawIcon(CPoint p, HICON icon) override;
  bool IsIconic() const override { return ::IsIconic(m_hwnd) != FALSE; }
  void SetIcon(HICON icon, bool big) override;
  void OpenFieldMenu(int id) override;
  void DefaultSysCommand(UINT nID, LPARAM lParam) override;
  bool HasSystemMenu() const override;
  void AppendSystemMenu(const CPlannedMenuEntry& entry) override;
  void EnableSystemMenuItem(UINT commandId, bool enable) override;
  void CheckSystemMenuItem(UINT commandId, bool checked) override;
  void SetSystemMenuItemText(UINT commandId, std::string_view text) override;
  void CheckSystemMenuRadioItem(UINT first, UINT last, UINT chosen) override;
  std::optional<COLORREF> ChooseColor(COLORREF initial) override;
  int MessageBox(std::string_view text, std::string_view caption, UINT type) override;
  std::optional<std::string> GetOpenFileName(std::span<const COpenFileType> types) override;
  std::optional<CFileChoice> GetSaveFileName(std::string_view name,
                                             std::span<const CFileType> types) override;
  void AcceptDrops(bool accept) override { ::DragAcceptFiles(m_hwnd, accept ? TRUE : FALSE); }
  // The system disables a window while a modal window owned by it runs, its own or ours.
  bool BlockedByModal() const override { return ::IsWindowEnabled(m_hwnd) == FALSE; }
  void EndModal(int result) override { ::EndDialog(m_hwnd, result); }
  void Hide() override { ::ShowWindow(m_hwnd, SW_HIDE); }
  CClipboardContent ReadClipboard(std::int64_t maxBytes) override;
  std::optional<std::string> PutPictureOnClipboard(const CLoadedImage& picture) override;

 private:
  static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR id, DWORD_PTR self);
  static LRESULT CALLBACK KeyHook(int code, WPARAM wParam, LPARAM lParam);
  static std::string TextOf(HWND w);
  INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void InitDialog();
  void CentreOverOwner();
  void KeepMinimizeEntry();
  // The submenu of the window menu with this text, appended to menu when it is new.
  HMENU Submenu(HMENU menu, const std::string& text);
  // The display's scale, and the dialog's base units at the standard 96 dots per inch.
  CSize MeasureBaseUnits();
  void ScaleStandardLayout();
  int ToReal(int v) const { return ::MulDiv(v, m_dpi, STANDARD_DPI); }
  CRect ToReal(const CRect& r) const {
    return CRect{ToReal(r.left), ToReal(r.top), ToReal(r.right), ToReal(r.bottom)};
  }
  // p in the client's real pixels; the core hears it at the standard scale.
  void ReportPointer(UINT message, WPARAM keys, CPoint p);
  // The files of a WM_DROPFILES, handed to the core once the system's block is freed.
  void TakeDroppedFiles(HDROP drop);
  HWND Item(int id) const;
  // The system's file dialog with this filter, offering name, and with save a default
  // extension; the path taken and the index of the filter chosen.
  std::optional<CFileChoice> RunFileDialog(bool save, std::string_view name,
                                           const std::wstring& filter,
                                           const std::wstring& defaultExtension);
  WIN_HICON SystemIcon(HICON icon, bool big);

  static constexpr int STANDARD_DPI = 96;
  // The system's own Minimize entry of a window without a minimise box, kept usable under this
  // command of the same family: the system reserves the four low bits of a system command and
  // every handler of one masks them off, so choosing it minimises as SC_MINIMIZE does.
  static constexpr UINT MINIMIZE_ENTRY = SC_MINIMIZE | 0x1;

  CWindowCore m_core;
  HWND m_owner;
  HWND m_hwnd = nullptr;
  // The window whose modal run this thread serves now, and the one under it.
  CWin32DialogWindow* m_below = nullptr;
  HWND m_progress = nullptr;
  int m_progressId = 0;
  int m_dpi = STANDARD_DPI;
  HDC m_paintDc = nullptr;
  std::map<std::pair<HICON, bool>, WIN_HICON> m_icons;
  // The window menu's submenus by their texts, destroyed with the window's menu.
  std::map<std::string, HMENU> m_submenus;
  // As long as the system's longest path.
  std::size_t m_fileNameCapacity = 32768;
};
