// The main window as the window tests of every real layer drive it: run modally with a script,
// pressed, typed into and keyed as the user would, read back as the window system shows it,
// and with its modal dialogs answered. Each layer implements the driver on its own window
// system (tests/gui on Qt, tests/win32 on Win32); the behaviours in tests/window are written
// once against it and compiled into both layers' window tests.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dropped_item.h"
#include "platform/platform.h"
#include "platform/window_types.h"
#include "tests/support/pointer_cases.h"
#include "tests/support/window_state.h"

// Generous: a wait only runs this long when the test is failing anyway.
constexpr int WAIT_DEADLINE_MS = 10000;

// Serves the layer's events until done() holds or the deadline passes; says whether it held.
bool WaitUntil(const std::function<bool()>& done, int deadlineMs = WAIT_DEADLINE_MS);
// Serves events for about this long; only for letting something settle, never as a check.
void ServeEventsFor(int ms);

// Keys as the keyboard sends them; a letter key is its capital letter. Menu is the
// context-menu key. Equals and Minus are the keys that make "=" and "-" on the US layout the
// tests run with, and "+" and "_" with Shift; the keypad's plus and minus are keys of their own.
enum class Key : char {
  F1 = 1,
  F4 = 4,
  F10 = 10,
  Menu = 11,
  KeypadPlus = 12,
  KeypadMinus = 14,
  Tab = '\t',
  Enter = '\r',
  Escape = 27,
  Space = ' ',
  Equals = '=',
  Minus = '-'
};
constexpr Key LetterKey(char capital) {
  return static_cast<Key>(capital);
}
enum HeldModifier : unsigned { NO_MODIFIER = 0, ALT = 1, SHIFT = 2, CTRL = 4 };

// A control as the user meets it. Kinds are named alike on every layer: "default push button",
// "push button", "push-like auto check box", "text", "icon", "edit, border, scrolls",
// "black frame", "etched frame", "progress bar".
struct ControlState {
  int id = 0;  // IDC_STATIC for a text without an id of its own
  std::string kind;
  std::string text;
  std::string selected;  // the selected part of an edit field's text
  CRect rect;            // in the client coordinates of its window
  bool visible = false;
  bool enabled = false;
  bool checked = false;
  bool focused = false;
};

struct ProgressState {
  int lower = 0;
  int upper = 0;
  int position = 0;
};

// What the client area shows now, pixel for pixel, as cell colours.
struct ShownPicture {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> pixels;
  COLORREF At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The main window's frame as the window system has it.
struct WindowFrame {
  std::string caption;
  CSize client;
  bool fixedSize = false;
  bool minimizeBox = false;
  bool maximizeBox = false;
  bool systemMenu = false;
  // A top-level window of its own for the taskbar: owned by no window, not modal to one.
  bool ownWindow = false;
  // How far the window's centre lies from the centre of the screen's work area.
  CPoint offCentre;
};

// Facts of the layer that its window tests take as given, not as behaviour under test.
struct LayerFacts {
  // The dialog base units: the pixels of 4 dialog units across and 8 down.
  CSize baseUnits;
  // How far off a centred window may be: the window frame the layer can only estimate.
  int centringSlack = 0;
  // The file dialog is the system's own, which may rewrite the path of a device it is given or
  // not take it at all.
  bool systemFileDialog = false;
  // A drop can carry an address that names no file of this computer; the system's own drop of
  // files carries file names alone.
  bool dropsCarryAddresses = false;
};

// The pixels a rectangle of dialog units covers at these base units: place and size are
// converted apart, each rounded half up, as the dialog manager converts them.
CRect DialogUnitsToPixels(const CRect& units, CSize baseUnits);

// A modal dialog of the main window as it came up.
struct DialogSeen {
  std::string caption;
  CSize client;
  // Its controls in template order; the texts of its text and icon controls, in that order.
  std::vector<ControlState> controls;
  std::vector<std::string> texts;
  CPoint offCentre;  // from the centre of the main window
  bool ownedByMain = false;
  bool mainBlocked = false;     // the main window takes no input while it is up
  std::size_t openWindows = 0;  // the program's windows while it is up
};

enum class DialogClosing { OkButton, Enter, Escape, CloseBox };
// The key that closes a dialog this way, if a key does.
std::optional<Key> ClosingKey(DialogClosing how);

struct MessageBoxSeen {
  std::string caption;
  std::string text;
  std::string icon;  // "warning", "information" or "none"
  bool okOnly = false;
  bool ownedByMain = false;
};

struct ChooserSeen {
  COLORREF start = 0;
  bool ownedByMain = false;
};

struct SaveDialogSeen {
  // The file name the dialog offered, without a folder.
  std::string suggestedName;
  // The types its list of types shows, from the top.
  std::vector<std::string> types;
  bool ownedByMain = false;
  // The dialog asked before it took a file that exists.
  bool askedToReplace = false;
  bool taken = false;
};

struct FileDialogSeen {
  std::string caption;
  // The types its list of types shows, from the top.
  std::vector<std::string> types;
  bool ownedByMain = false;
  // The dialog closed on the path chosen; one that stays open (a folder chosen is opened) is
  // cancelled.
  bool taken = false;
};

// A window-menu entry as the window system shows it.
struct MenuEntrySeen {
  // "-" for a separator; a key shown beside the entry follows its text after a tab.
  std::string text;
  bool enabled = false;
  bool checked = false;
  // Its mark is drawn as a radio mark.
  bool radio = false;
  std::vector<MenuEntrySeen> submenu;
};

// The ways the user ends the main window.
enum class Ending { EscKey, CloseBox, SystemMenuClose, CloseMessage };

class IWindowDriver : public IPointerDriver {
 public:
  // Runs the main window modally. beforeShow (if set) runs when OnInitDialog has finished and
  // before the window is shown, while the first Reset is kept from drawing; script runs once
  // the window is up, active and the first Reset has finished. Whatever the script leaves open
  // is closed. Returns DoModal's result.
  virtual INT_PTR Run(const std::function<void()>& script) = 0;
  std::function<void()> beforeShow;

  // The generation count, read under the field lock, so also while a job runs.
  std::int64_t Generation() {
    std::scoped_lock lock(Dlg().m_fieldLock);
    return Dlg().m_generation;
  }
  // The number the generation label shows, or -1 when it shows no number.
  int GenerationLabel();
  // No job runs: all eleven command controls are enabled.
  bool Idle();
  bool WaitIdle() {
    return WaitUntil([this] { return Idle(); });
  }

  // Presses a push button or the Auto box as the user would.
  virtual void Click(int id) = 0;
  // Replaces an edit field's text by typing it, the focus in the field.
  virtual void Type(int id, const std::string& text) = 0;
  // Moves the focus to a control as Tab does.
  virtual void Focus(int id) = 0;
  // Presses and releases a key (with modifiers held) as the keyboard would; returns once the
  // release has been served, leaving what the key started for the test to look at.
  virtual void PressKey(Key key, unsigned modifiers = NO_MODIFIER) = 0;
  // A left double click, as the pointer makes it.
  virtual void DoubleClick(CPoint at) = 0;

  // The main window's controls in template order, and one of them.
  virtual std::vector<ControlState> Controls() = 0;
  virtual ControlState Control(int id) = 0;
  // How wide a control's text is drawn, in pixels, measured in the control's own font by the
  // window system's font metrics.
  virtual int TextWidth(int id) = 0;
  // The control with the focus, or 0 when no control of the main window has it.
  virtual int FocusedControl() = 0;
  // Whether the first control lies above the second where they overlap.
  virtual bool Above(int upper, int lower) = 0;
  virtual ProgressState Progress() = 0;
  virtual ShownPicture Grab() = 0;
  virtual WindowFrame Frame() = 0;
  virtual bool Shown() = 0;

  // The window menu's entries from the top, a separator as "-".
  virtual std::vector<std::string> WindowMenu() = 0;
  // Presses these keys and says what the menu they pop up shows, the window menu or another
  // (an edit field's own), then closes it; nothing when none came up.
  virtual std::optional<std::vector<std::string>> PopupMenuOpenedBy(Key key,
                                                                    unsigned modifiers) = 0;
  // The window menu's entries from the top, with their submenus' entries.
  virtual std::vector<MenuEntrySeen> WindowMenuEntries() = 0;
  // Chooses the window menu's entry of this text, also one in a submenu, as the pointer would;
  // returns once what it started has ended.
  virtual void ChooseWindowMenuEntry(const std::string& text) = 0;
  // Opens the About box from the window menu; once it is up, whileOpen runs and the box is
  // closed the given way. Returns the box as it came up, or nothing when none did; closed says
  // whether it went.
  virtual std::optional<DialogSeen> OpenAboutBox(DialogClosing how, bool& closed,
                                                 const std::function<void()>& whileOpen = {}) = 0;
  // Whether the window-menu entry with this text is enabled, or nothing when there is none.
  virtual std::optional<bool> WindowMenuEntryEnabled(const std::string& text) = 0;
  // Calls open(), which brings up a dialog of the program's own over the main window and
  // returns once it has ended; while the dialog is up, inside() runs, the keys going to the
  // dialog, and a dialog that inside() leaves open is cancelled. Returns the dialog as it came
  // up, or nothing when none did.
  virtual std::optional<DialogSeen> WithOwnDialog(const std::function<void()>& open,
                                                  const std::function<void()>& inside) = 0;
  // Calls open(), which brings up something over the main window that takes the input while it
  // is up (the window menu, a dialog, a message box, the save dialog); once it is up, whileUp()
  // runs, and then it is cancelled. Says whether anything came up.
  virtual bool WithSomethingUp(const std::function<void()>& open,
                               const std::function<void()>& whileUp) = 0;
  // The dialog of the program's own that is up over the main window now, as it shows.
  virtual std::optional<DialogSeen> DialogUp() = 0;
  // Types these characters where the keyboard's focus is, as the keyboard would: into an edit
  // field, they replace its selected text.
  virtual void TypeAtFocus(const std::string& text) = 0;
  // Calls open(), which brings up a message box and returns once it has ended; the box is
  // answered with its OK button. Nothing when no box came up.
  virtual std::optional<MessageBoxSeen> AnswerNextMessageBox(const std::function<void()>& open) = 0;
  // Message boxes answered with OK while during() runs, however many come; a window up before
  // it began, a message box among them, is left alone.
  virtual int AnswerMessageBoxesDuring(const std::function<void()>& during) = 0;
  // Calls open(), which brings up the colour chooser; it is confirmed with this colour or,
  // when there is none, cancelled after another colour has been picked in it.
  virtual std::optional<ChooserSeen> ChooseColourInChooser(const std::function<void()>& open,
                                                           std::optional<COLORREF> colour) = 0;
  // Calls open(), which brings up the file-open dialog; it is confirmed with this path or
  // cancelled when there is none. With a type, the entry of that name is chosen in the dialog's
  // list of types first, as the user would choose it.
  virtual std::optional<FileDialogSeen> ChooseFileInDialog(
      const std::function<void()>& open, std::optional<std::string> path,
      const std::optional<std::string>& type = std::nullopt) = 0;
  // Calls open(), which brings up the file-open dialog; shows this folder in it with the type of
  // this name chosen, and returns the names it lists there, sorted, before it is cancelled.
  // Nothing when no dialog came up.
  virtual std::optional<std::vector<std::string>> FilesListedInDialog(
      const std::function<void()>& open, const std::string& folder, const std::string& type) = 0;
  // Calls open(), which brings up the save dialog; it is confirmed with this path, agreeing to
  // replace a file that exists, or cancelled when there is none.
  virtual std::optional<SaveDialogSeen> SaveFileInDialog(const std::function<void()>& open,
                                                         std::optional<std::string> path) = 0;
  // Drags these items, as another program offers them, over the main window's client point
  // `at` and drops them there, delivered as the window system delivers a drop to whatever is
  // under the point; returns once the drop has been served, with whether the window showed
  // that it would take them. A drop it would not take is still let go, to show it does nothing.
  virtual bool DropItems(const std::vector<CDroppedItem>& items, CPoint at) = 0;
  // Ends the main window the given way.
  virtual void End(Ending how) = 0;
  // Moves the main window's top left corner to this point of the screen.
  virtual void MoveTo(CPoint screen) = 0;
  // Enter as the window hears it with its default button locked: the layer's dialog manager
  // hands it on to the window itself.
  virtual void EnterWithTheDefaultButtonLocked() = 0;

  // After a run: the program's windows still open, whether a job of the last main window still
  // runs, and the titles of the windows still shown.
  virtual std::size_t OpenWindows() = 0;
  virtual bool WorkerLeft() = 0;
  virtual std::vector<std::string> ShownWindows() = 0;

  virtual LayerFacts Facts() = 0;
};

// A driver for a fresh main window on the layer under test.
std::unique_ptr<IWindowDriver> MakeWindowDriver();

// Reads a picture file through the layer's platform as the window reads it, for request.
CImageLoadResult LoadPictureFile(const std::string& path, const CPictureRequest& request);

// The picture codec of the layer's platform.
IPictureCodec& LayerPictureCodec();

// Something the user may choose that is no picture file, made where the layer's system has it
// (in `folder` when it is made at all); `keep` holds what must last while it is chosen, such
// as a pipe's server. What the test makes is named with `extension`, and a huge file begins
// with `start`, so that it looks like a picture of that format by its name and its header.
enum class NotAPicture;
struct MadeNotAPicture {
  std::string path;
  std::shared_ptr<void> keep;
};
MadeNotAPicture MakeNotAPicture(NotAPicture kind, const std::string& folder,
                                const std::string& extension,
                                const std::vector<std::uint8_t>& start);

// The command controls a job locks, in their locking order; Auto comes last.
inline constexpr int COMMAND_CONTROLS[] = {IDC_STEP,     IDC_RESET, IDC_LOAD_IMAGE, IDC_ZOOM_IN,
                                           IDC_ZOOM_OUT, IDC_FILL,  IDC_PEN_R,      IDC_PEN_G,
                                           IDC_PEN_B,    IDC_COLOR, IDC_AUTO};
