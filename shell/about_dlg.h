// CAboutDlg: the About box, built from its layout with the standard dialog's behaviour only.
#pragma once

#include "platform/dialog.h"
#include "shell/resource_ids.h"

class CAboutDlg : public CDialog {
 public:
  CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
  void DoDataExchange(CDataExchange*) override {}
};
