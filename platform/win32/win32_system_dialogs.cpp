// The system's own modal dialogs, owned by one of our windows: the message box, the colour
// chooser and the file dialogs, each run over the window, with the answer in the program's
// terms.
#include "platform/win32/win32_dialog_window.h"

#include <algorithm>

#include "platform/win_app.h"

int CWin32DialogWindow::MessageBox(std::string_view text, std::string_view caption, UINT type) {
  return ::MessageBoxW(m_hwnd, win32::Widen(text).c_str(), win32::Widen(caption).c_str(), type);
}

std::optional<COLORREF> CWin32DialogWindow::ChooseColor(COLORREF initial) {
  static WIN_COLORREF custom[16] = {};
  CHOOSECOLORW cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = m_hwnd;
  cc.lpCustColors = custom;
  // The system's colour value has red in the low byte too.
  cc.rgbResult = initial;
  // The custom-colour part open from the start, and every colour offered, not only solid ones.
  cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
  if (!::ChooseColorW(&cc)) return std::nullopt;
  return static_cast<COLORREF>(cc.rgbResult & 0xFFFFFF);
}

namespace {

// The system's filter: each type's name and its patterns, each ended by a null, and the list
// ended by one more. Patterns are separated by semicolons.
void AppendFilter(std::wstring& filter, std::string_view name, std::wstring_view patterns) {
  filter.append(win32::Widen(name)).push_back(L'\0');
  filter.append(patterns).push_back(L'\0');
}

}  // namespace

// "*.*" shows every file, also one without an extension, which the system's filter spells so.
std::optional<std::string> CWin32DialogWindow::GetOpenFileName(
    std::span<const COpenFileType> types) {
  std::wstring filter;
  for (const COpenFileType& type : types) {
    std::wstring patterns;
    for (const std::string_view extension : type.extensions) {
      if (!patterns.empty()) patterns.push_back(L';');
      patterns.append(L"*").append(win32::Widen(extension));
    }
    AppendFilter(filter, type.name, patterns.empty() ? std::wstring(L"*.*") : patterns);
  }
  filter.push_back(L'\0');
  std::optional<CFileChoice> chosen = RunFileDialog(false, {}, filter, {});
  if (!chosen) return std::nullopt;
  return std::move(chosen->path);
}

// The save dialog offers the suggested name and the types in "Files of type". A name typed
// without an extension gets the chosen type's before the dialog asks whether to replace a file,
// so the question is about the name it returns. The system appends the chosen filter's
// extension; the default extension only says that it is to append one, and is the first
// type's for a filter it cannot take an extension from.
std::optional<CFileChoice> CWin32DialogWindow::GetSaveFileName(std::string_view name,
                                                               std::span<const CFileType> types) {
  std::wstring filter;
  for (const CFileType& type : types)
    AppendFilter(filter, type.name, L"*" + win32::Widen(type.extension));
  filter.push_back(L'\0');
  const std::wstring defaultExtension =
      types.empty() ? std::wstring() : win32::Widen(types.front().extension.substr(1));
  std::optional<CFileChoice> chosen = RunFileDialog(true, name, filter, defaultExtension);
  if (chosen && chosen->type >= types.size()) chosen->type = 0;
  return chosen;
}

std::optional<CFileChoice> CWin32DialogWindow::RunFileDialog(bool save, std::string_view name,
                                                             const std::wstring& filter,
                                                             const std::wstring& defaultExtension) {
  std::vector<wchar_t> file(std::max<std::size_t>(m_fileNameCapacity, 2), L'\0');
  const std::wstring suggested = win32::Widen(name).substr(0, file.size() - 1);
  std::copy(suggested.begin(), suggested.end(), file.begin());
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = m_hwnd;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  if (filter.size() > 1) {
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
  }
  if (!defaultExtension.empty()) ofn.lpstrDefExt = defaultExtension.c_str();
  // The chosen file need not exist: a typed name that cannot be read is reported on loading.
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | (save ? OFN_OVERWRITEPROMPT : 0);
  if (!(save ? ::GetSaveFileNameW(&ofn) : ::GetOpenFileNameW(&ofn))) {
    // A name that does not fit is never taken cut short: the user is told, and nothing loads.
    if (::CommDlgExtendedError() == FNERR_BUFFERTOOSMALL) {
      MessageBox("The file name is too long.", AfxAppName(), MB_OK | MB_ICONWARNING);
    }
    return std::nullopt;
  }
  file.back() = L'\0';
  const std::size_t chosen = ofn.nFilterIndex > 0 ? ofn.nFilterIndex - 1 : 0;
  return CFileChoice{win32::Narrow(file.data()), chosen};
}
