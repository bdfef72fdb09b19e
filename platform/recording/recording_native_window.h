// CRecordingNativeWindow: a headless driver of the window core for tests. Controls are plain
// state, the focus is wherever the test or the core put it, and the timer, wake-ups, hiding
// and the end of the modal run are recorded, so the core's rules are tested without a display.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/native_window.h"

class CRecordingNativeWindow : public INativeWindow {
 public:
  struct Control {
    std::string text;
    bool enabled = true;
    bool checked = false;
  };

  std::map<int, Control> m_controls;
  int m_focus = NO_FOCUS;
  bool m_timer = false;
  int m_wakes = 0;
  bool m_hidden = false;
  int m_ended = -1;
  std::string m_caption;
  bool m_hasSystemMenu = true;
  std::vector<CPlannedMenuEntry> m_menu;
  std::map<UINT, bool> m_menuEnabled;
  std::map<UINT, bool> m_menuChecked;

  void SetText(int id, std::string_view text) override { m_controls[id].text = text; }
  std::string GetText(int id) const override { return At(id).text; }
  void SetEnabled(int id, bool enable) override {
    m_controls[id].enabled = enable;
    // Like the real systems, a disabled control loses the keyboard.
    if (!enable && m_focus == id) m_focus = NO_FOCUS;
  }
  bool IsEnabled(int id) const override { return At(id).enabled; }
  void SetChecked(int id, bool checked) override { m_controls[id].checked = checked; }
  void CreateProgress(int id, const CRect&) override { m_controls[id] = Control{}; }
  void ShowProgress(int, int) override {}
  int FocusedControl() const override { return m_focus; }
  void GiveFocus(int id, bool) override { m_focus = id; }
  void FocusWindow() override { m_focus = NO_FOCUS; }
  void PostWake() override { ++m_wakes; }
  bool StartTimer() override { return m_timer = true; }
  void StopTimer() override { m_timer = false; }
  void Invalidate(const CRect*) override {}
  void ShowFrame(const std::uint32_t*, int, int, const CRect&) override {}
  void DrawIcon(CPoint, HICON) override {}
  std::string GetCaption() const override { return m_caption; }
  void SetCaption(std::string_view caption) override { m_caption = caption; }
  void SetIcon(HICON, bool) override {}
  bool IsIconic() const override { return false; }
  bool HasSystemMenu() const override { return m_hasSystemMenu; }
  void AppendSystemMenu(const CPlannedMenuEntry& entry) override { m_menu.push_back(entry); }
  void EnableSystemMenuItem(UINT id, bool enable) override { m_menuEnabled[id] = enable; }
  void CheckSystemMenuItem(UINT id, bool checked) override { m_menuChecked[id] = checked; }
  void SetSystemMenuItemText(UINT id, std::string_view text) override {
    for (CPlannedMenuEntry& entry : m_menu) {
      if (entry.id == id) entry.text = text;
    }
  }
  // As the systems do it: every radio entry from first to last loses its mark but chosen.
  void CheckSystemMenuRadioItem(UINT first, UINT last, UINT chosen) override {
    for (const CPlannedMenuEntry& entry : m_menu) {
      if (entry.kind == CMenuEntryKind::Radio && entry.id >= first && entry.id <= last)
        m_menuChecked[entry.id] = entry.id == chosen;
    }
  }
  void DefaultSysCommand(UINT, LPARAM) override {}
  int MessageBox(std::string_view, std::string_view, UINT) override { return IDOK; }
  std::optional<COLORREF> ChooseColor(COLORREF) override { return std::nullopt; }
  std::optional<std::string> GetFileName(bool, std::string_view) override { return std::nullopt; }
  void Hide() override { m_hidden = true; }
  void EndModal(int result) override { m_ended = result; }

 private:
  const Control& At(int id) const {
    static const Control none{};
    auto it = m_controls.find(id);
    return it == m_controls.end() ? none : it->second;
  }
};
