// The seam between a dialog's logic and the window that shows it. One backend stands behind
// each open dialog; the Qt layer implements it for real and a recording one for tests.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "picture/picture.h"
#include "platform/clipboard_content.h"
#include "platform/file_type.h"
#include "platform/resource_lookup.h"
#include "platform/window_menu_entry.h"
#include "platform/window_types.h"

class CBitmap;

class IWindowBackend {
 public:
  virtual ~IWindowBackend() = default;

  // Controls by id. These may be called from a worker thread: enabling, check state and text
  // requests then take effect in the order one thread makes them. EnableControl called from a
  // worker returns once the user-interface thread has carried it out.
  virtual void EnableControl(int id, bool enable) = 0;
  // Enables or disables the controls in the order given, as one step of the user-interface
  // thread: no input is handled between two of them. Called from a worker, it returns once
  // all of them have taken effect.
  // With menuEntries, these window-menu entries are greyed or enabled in the same step.
  virtual void EnableControls(std::span<const int> ids, std::span<const UINT> menuEntries,
                              bool enable) = 0;
  void EnableControls(std::span<const int> ids, bool enable) { EnableControls(ids, {}, enable); }
  virtual bool IsControlEnabled(int id) const = 0;
  virtual void SetControlText(int id, std::string_view text) = 0;
  virtual int GetCheck(int id) const = 0;
  virtual void SetCheck(int id, int state) = 0;

  // User-interface thread only.
  virtual std::string GetControlText(int id) const = 0;
  virtual void FocusAndSelectAll(int id) = 0;
  // A control's rectangle in the window's client coordinates.
  virtual CRect GetControlRect(int id) const = 0;
  virtual std::string GetCaption() const = 0;
  virtual void SetCaption(std::string_view caption) = 0;
  virtual void SetIcon(HICON icon, bool big) = 0;
  virtual bool IsIconic() const = 0;
  virtual CSize GetClientSize() const = 0;

  // The progress bar: created once over a rectangle; its range and position may be set from a
  // worker thread, where the latest position is shown without holding the worker up.
  virtual void CreateProgress(int id, const CRect& rect) = 0;
  virtual void SetProgressRange(int id, int lower, int upper) = 0;
  virtual void SetProgressPos(int id, int pos) = 0;

  // Asks for the whole window to be painted again, without erasing; any thread.
  virtual void Invalidate() = 0;
  // During a paint notification: copies the source pixels at srcOrigin into dest.
  virtual void BlitToWindow(const CBitmap& source, const CRect& dest, CPoint srcOrigin) = 0;
  // During a paint notification: draws the icon's large image with its top-left corner at p.
  virtual void DrawIcon(CPoint p, HICON icon) = 0;

  // The system menu: appends an entry of the dialog's window-menu table (a separator when its
  // text is empty). A chosen check entry flips its mark, and a chosen radio entry becomes the
  // one marked in its group, before its command reaches the dialog, as an automatic check box
  // does.
  virtual bool HasSystemMenu() const = 0;
  virtual void AppendSystemMenu(const CWindowMenuEntry& entry) = 0;
  // Greys or enables the entry of this command; a greyed entry's command is not carried out,
  // from the menu or from its key. Any thread, as EnableControl.
  virtual void EnableSystemMenuItem(UINT commandId, bool enable) = 0;
  // Puts or takes a check entry's mark; checking a radio entry clears the rest of its group.
  // Any thread, as EnableControl.
  virtual void CheckSystemMenuItem(UINT commandId, bool checked) = 0;
  // Replaces an entry's text; the key shown beside it stays. Any thread, as EnableControl.
  virtual void SetSystemMenuItemText(UINT commandId, std::string_view text) = 0;
  // User-interface thread only.
  virtual bool IsSystemMenuItemEnabled(UINT commandId) const = 0;
  virtual bool IsSystemMenuItemChecked(UINT commandId) const = 0;
  // The default handling of a system command other than Close.
  virtual void DefaultSysCommand(UINT nID, LPARAM lParam) = 0;

  // Modal services owned by this window.
  virtual int MessageBox(std::string_view text, std::string_view caption, UINT type) = 0;
  virtual std::optional<COLORREF> ChooseColor(COLORREF initial) = 0;
  // The path of a file to read, with the types listed by name, the first chosen at the start.
  virtual std::optional<std::string> GetOpenFileName(std::span<const COpenFileType> types) = 0;
  // The path of a file to write, suggestedName offered, with the type chosen among types, which
  // the dialog lists by name, the first chosen at the start. A name typed without an extension
  // gets the chosen type's, and a file that exists under the name so made is chosen only once
  // the user has agreed to replace it.
  virtual std::optional<CFileChoice> GetSaveFileName(std::string_view suggestedName,
                                                     std::span<const CFileType> types) = 0;

  // Ends the modal run with the given result once the current handler returns.
  virtual void EndDialog(int result) = 0;
  // Any thread: the command reaches the dialog's OnCommand on the user-interface thread soon,
  // after the handler that runs now, as a posted command message would; never once the dialog
  // is ending. One command waits at a time: a second posted before the first has run replaces
  // it.
  virtual void PostCommand(UINT id) = 0;

  // User-interface thread only. The system clipboard: what it holds, a picture's bytes read only
  // when there are at most maxBytes of them; and a picture put on it for other programs, or the
  // reason it could not be.
  virtual CClipboardContent ReadClipboard(std::int64_t maxBytes) = 0;
  virtual std::optional<std::string> PutPictureOnClipboard(const CLoadedImage& picture) = 0;
};
