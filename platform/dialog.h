// CDialog: a modal dialog built from a layout, with its controls reached by id and its
// messages and commands routed to virtual handlers. The window itself lives behind an
// IWindowBackend, attached by the platform for the modal run.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dropped_item.h"
#include "platform/resource_lookup.h"
#include "platform/shortcut.h"
#include "platform/static_control.h"
#include "platform/window_menu_entry.h"
#include "platform/window_types.h"

class CDataExchange;
class CDialog;
class IWindowBackend;

// A control reached by id, valid while its dialog is open.
class CDlgItem {
 public:
  CDlgItem(CDialog* dialog, int id) : m_dialog(dialog), m_id(id) {}
  void EnableWindow(bool enable) const;
  bool IsWindowEnabled() const;
  void SetWindowText(std::string_view text) const;
  std::string GetWindowText() const;
  // The control's rectangle in its dialog's client coordinates.
  CRect GetClientAreaRect() const;
  int GetDlgCtrlID() const { return m_id; }

 private:
  CDialog* m_dialog;
  int m_id;
};

constexpr unsigned PBS_SMOOTH = 0x01;

// A progress bar created over a rectangle of its dialog at run time.
class CProgressCtrl {
 public:
  bool Create(unsigned style, const CRect& rect, CDialog* parent, int id);
  void DestroyWindow() { m_parent = nullptr; }
  bool IsCreated() const { return m_parent != nullptr; }
  void SetRange32(int lower, int upper) const;
  void SetPos(int pos) const;

 private:
  CDialog* m_parent = nullptr;
  int m_id = 0;
};

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_SEPARATOR = 0x0800;

// The window's system menu.
class CMenu {
 public:
  explicit CMenu(CDialog* window) : m_window(window) {}
  void AppendMenu(UINT flags, UINT id = 0, std::string_view text = {}) const;
  // An entry of the dialog's window-menu table.
  void AppendMenu(const CWindowMenuEntry& entry) const;

 private:
  CDialog* m_window;
};

class CDialog {
 public:
  explicit CDialog(UINT templateId, CDialog* parent = nullptr);
  CDialog(const CDialog&) = delete;
  CDialog& operator=(const CDialog&) = delete;
  virtual ~CDialog();

  // Runs the dialog modally; returns when it has ended, with the result given to EndDialog.
  INT_PTR DoModal();

  UINT TemplateId() const { return m_templateId; }
  CDialog* Parent() const { return m_parent; }
  IWindowBackend* Backend() const { return m_backend; }
  // Called by the platform around the modal run.
  void AttachBackend(IWindowBackend* backend) { m_backend = backend; }

  // Framework hooks. The defaults do what the standard dialog does.
  virtual bool OnInitDialog();
  virtual void DoDataExchange(CDataExchange* pDX);
  virtual void OnOK();
  virtual void OnCancel();
  // A command from a control, a key or a menu; returns whether it was handled.
  virtual bool OnCommand(UINT id);
  virtual void OnSysCommand(UINT nID, LPARAM lParam);
  virtual void OnPaint();
  virtual HICON OnQueryDragIcon();
  virtual void OnMouseMove(UINT flags, CPoint point);
  virtual void OnLButtonDown(UINT flags, CPoint point);
  virtual void OnLButtonUp(UINT flags, CPoint point);
  virtual void OnRButtonDown(UINT flags, CPoint point);
  virtual void OnRButtonUp(UINT flags, CPoint point);
  // What the user dropped on the window, while it takes drops (SetDropControl); the default
  // does nothing.
  virtual void OnDropFiles(const std::vector<CDroppedItem>& items);

  // Services for the dialog's own code.
  bool UpdateData(bool saveAndValidate = true);
  void EndDialog(int result);
  CDlgItem GetDlgItem(int id) { return CDlgItem(this, id); }
  // Enables or disables these controls, in this order, as one step no input can split.
  void EnableDlgItems(std::span<const int> ids, bool enable) { EnableDlgItems(ids, {}, enable); }
  // ... and these window-menu entries with them, in the same step.
  void EnableDlgItems(std::span<const int> ids, std::span<const UINT> menuEntries, bool enable);
  int IsDlgButtonChecked(int id) const;
  void CheckDlgButton(int id, int state);
  void SetDlgItemText(int id, std::string_view text);
  std::string GetWindowText() const;
  void SetWindowText(std::string_view text);
  void SetIcon(HICON icon, bool big);
  bool IsIconic() const;
  CRect GetClientRect() const;
  // The system menu, or none when the window has no system menu.
  bool GetSystemMenu(CMenu* menu);
  bool IsSystemMenuItemEnabled(UINT id) const;
  bool IsSystemMenuItemChecked(UINT id) const;
  // Any thread, as EnableDlgItems: a check entry's mark, or the chosen entry of a radio group;
  // an entry's new text, the key shown beside it kept.
  void CheckSystemMenuItem(UINT id, bool checked);
  void SetSystemMenuItemText(UINT id, std::string_view text);
  // The shortcut table, which the window takes when it opens; the table outlives the dialog.
  void SetShortcuts(std::span<const CShortcut> shortcuts) { m_shortcuts = shortcuts; }
  std::span<const CShortcut> Shortcuts() const { return m_shortcuts; }
  // The window takes what is dropped on it exactly while this control is enabled; with 0, as
  // at first, it takes nothing. Set before the window opens.
  void SetDropControl(int id) { m_dropControl = id; }
  int DropControl() const { return m_dropControl; }
  void Invalidate(bool erase = true);
  int MessageBox(std::string_view text, std::string_view caption, UINT type);
  // Any thread: OnCommand(id) runs soon on the user-interface thread, after the current
  // handler, unless the dialog is ending by then.
  void PostCommand(UINT id);

 private:
  UINT m_templateId;
  CDialog* m_parent;
  IWindowBackend* m_backend = nullptr;
  std::span<const CShortcut> m_shortcuts;
  int m_dropControl = 0;

  friend class CDataExchange;
};
