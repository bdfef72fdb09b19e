// CGoToDlg: asks for the generation to go to. It opens with the generation after the current
// one in its field, selected; OK takes only a target that ParseGoToTarget accepts, and tells
// the user the range otherwise, the dialog staying open. Cancel and Esc take nothing.
#pragma once

#include <cstdint>

#include "platform/dialog.h"

class CGoToDlg : public CDialog {
 public:
  explicit CGoToDlg(std::int64_t current);

  bool OnInitDialog() override;
  void OnOK() override;
  // The generation chosen; meaningful once the dialog has ended with IDOK.
  std::int64_t Target() const { return m_target; }

 private:
  std::int64_t m_current;
  std::int64_t m_target = 0;
};
