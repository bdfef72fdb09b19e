// INativeWindow: the handful of primitives a real window system supplies to the window core,
// one window each. The core decides what the window does; a driver only carries it out on its
// system and reports the raw input back to the core. Everything here runs on the
// user-interface thread, except PostWake.
#pragma once

#include <cstdint>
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

// What FocusedControl answers when the window itself, or nothing, has the keyboard.
constexpr int NO_FOCUS = 0;
// ... and when the keyboard is in another window altogether.
constexpr int FOCUS_ELSEWHERE = -2;

// A window-menu entry as the driver is to make it, in the order of the menu: its text with the
// key shown beside it after a tab (empty for a separator), and for a radio entry the first
// entry of its group.
struct CPlannedMenuEntry {
  UINT id = 0;
  std::string text{};
  CMenuEntryKind kind = CMenuEntryKind::Command;
  // The submenu it goes into, made where its first entry goes; empty for the window menu.
  std::string submenu{};
  UINT radioGroup = 0;
};

class INativeWindow {
 public:
  virtual ~INativeWindow() = default;

  // A control's native state, by id.
  virtual void SetText(int id, std::string_view text) = 0;
  virtual std::string GetText(int id) const = 0;
  virtual void SetEnabled(int id, bool enable) = 0;
  virtual bool IsEnabled(int id) const = 0;
  virtual void SetChecked(int id, bool checked) = 0;
  // The progress bar, made over rect (in the layout's pixels) and then shown at a new range.
  virtual void CreateProgress(int id, const CRect& rect) = 0;
  virtual void ShowProgress(int upper, int pos) = 0;

  // The control with the keyboard, NO_FOCUS or FOCUS_ELSEWHERE.
  virtual int FocusedControl() const = 0;
  // Moves the keyboard to a control as Tab would; selectAll also selects an edit field's text.
  virtual void GiveFocus(int id, bool selectAll) = 0;
  // Hands the keyboard to the window itself, which may pass it on to a child of its choice.
  virtual void FocusWindow() = 0;
  // Opens an edit field's own menu (cut, copy, paste) at its text cursor, as the keyboard's
  // menu key would, once the key being handled has been.
  virtual void OpenFieldMenu(int id) = 0;

  // Any thread: makes the user-interface thread call the core's OnWake soon, without waiting.
  virtual void PostWake() = 0;
  // The display-rate timer that calls the core's OnTimer; StartTimer says whether it runs.
  virtual bool StartTimer() = 0;
  virtual void StopTimer() = 0;

  // Asks for area (the whole window when null) to be painted again, without erasing.
  virtual void Invalidate(const CRect* area) = 0;
  // During the core's OnPaint: width x height pixels in the screen's order (0xFFRRGGBB, blue in
  // the low byte) shown at dest, and the icon's large image with its corner at p.
  virtual void ShowFrame(const std::uint32_t* pixels, int width, int height, const CRect& dest) = 0;
  virtual void DrawIcon(CPoint p, HICON icon) = 0;

  // The window's frame and system menu.
  virtual std::string GetCaption() const = 0;
  virtual void SetCaption(std::string_view caption) = 0;
  virtual void SetIcon(HICON icon, bool big) = 0;
  virtual bool IsIconic() const = 0;
  virtual bool HasSystemMenu() const = 0;
  virtual void AppendSystemMenu(const CPlannedMenuEntry& entry) = 0;
  // An entry by its command, in the window menu or a submenu of it: greyed or enabled, its
  // check mark put or taken, its text replaced.
  virtual void EnableSystemMenuItem(UINT commandId, bool enable) = 0;
  virtual void CheckSystemMenuItem(UINT commandId, bool checked) = 0;
  virtual void SetSystemMenuItemText(UINT commandId, std::string_view text) = 0;
  // Marks chosen, and clears the marks of the other radio entries from first to last.
  virtual void CheckSystemMenuRadioItem(UINT first, UINT last, UINT chosen) = 0;
  virtual void DefaultSysCommand(UINT nID, LPARAM lParam) = 0;

  // The system's own modal dialogs, owned by this window.
  virtual int MessageBox(std::string_view text, std::string_view caption, UINT type) = 0;
  virtual std::optional<COLORREF> ChooseColor(COLORREF initial) = 0;
  // The file dialog to read: the path of a file, the types listed by name with the first
  // chosen, each showing the files of its extensions. The path need not name a file that exists.
  virtual std::optional<std::string> GetOpenFileName(std::span<const COpenFileType> types) = 0;
  // The file dialog to write: the path of a file, where suggestedName is offered, the types are
  // listed by name with the first chosen, a name typed without an extension gets the chosen
  // type's, and the dialog asks before it takes a file that exists under the name so made.
  virtual std::optional<CFileChoice> GetSaveFileName(std::string_view suggestedName,
                                                     std::span<const CFileType> types) = 0;
  // Whether the window takes files dropped on it, anywhere on it, its controls included: while
  // it does not, a drag over it shows that a drop would do nothing.
  virtual void AcceptDrops(bool accept) = 0;
  // Whether a modal window over this one has its input now: a dialog of the program's own, or
  // one of the system's (a message box, a file dialog, the colour chooser), however it was
  // opened.
  virtual bool BlockedByModal() const = 0;

  // Hides the window while its modal run goes on; ends the modal run with this result.
  virtual void Hide() = 0;
  virtual void EndModal(int result) = 0;

  // The system clipboard, which other programs share. What it holds now, a picture's bytes read
  // only when there are at most maxBytes of them; and a picture put on it, one pixel a colour,
  // in the formats other programs take, or the reason it could not be.
  virtual CClipboardContent ReadClipboard(std::int64_t maxBytes) = 0;
  virtual std::optional<std::string> PutPictureOnClipboard(const CLoadedImage& picture) = 0;
};
