// CStatic: a static text control of a dialog, bound to its id by the data exchange.
#pragma once

#include <string_view>

class CDialog;

class CStatic {
 public:
  void Bind(CDialog* dialog, int id) {
    m_dialog = dialog;
    m_id = id;
  }
  bool IsBound() const { return m_dialog != nullptr; }
  void SetWindowText(std::string_view text) const;

 private:
  CDialog* m_dialog = nullptr;
  int m_id = 0;
};
