// The program's name on the real system: Mottle.exe copied under a name outside the system's
// narrow code page shows that name, as the system holds it, as its message boxes' caption.
#include "platform/win32/win32_api.h"

#include <string>
#include <vector>

#include "tests/support/windows_error.h"
#include "tests/win32/win32_session.h"

namespace {

std::wstring ThisFolder() {
  std::wstring path(4096, L'\0');
  const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(n);
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}

// The shown top-level windows of a process, of this class (any class when empty).
std::vector<HWND> WindowsOf(DWORD process, const std::string& cls) {
  struct Query {
    DWORD process;
    std::string cls;
    std::vector<HWND> found;
  } query{process, cls, {}};
  ::EnumWindows(
      [](HWND w, LPARAM p) -> BOOL {
        auto* q = reinterpret_cast<Query*>(p);
        DWORD owner = 0;
        ::GetWindowThreadProcessId(w, &owner);
        if (owner == q->process && ::IsWindowVisible(w) &&
            (q->cls.empty() || ClassOf(w) == q->cls)) {
          q->found.push_back(w);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&query));
  return query.found;
}

// A copy of a program under another name, gone afterwards.
class ProgramCopy {
 public:
  ProgramCopy(const std::wstring& from, const std::wstring& to) : m_path(to) {
    m_made = ::CopyFileW(from.c_str(), to.c_str(), FALSE) != FALSE;
  }
  ~ProgramCopy() {
    if (m_made) ::DeleteFileW(m_path.c_str());
  }
  bool Made() const { return m_made; }
  const std::wstring& Path() const { return m_path; }

 private:
  std::wstring m_path;
  bool m_made = false;
};

TEST(ApplicationName, IsTheExecutablesNameAsTheSystemHoldsIt) {
  const std::wstring program = ThisFolder() + L"Mottle.exe";
  if (::GetFileAttributesW(program.c_str()) == INVALID_FILE_ATTRIBUTES) {
    GTEST_SKIP() << "no Mottle.exe beside the tests";
  }
  // "Mottle-é": the é is outside plain ASCII, where narrow and wide names part.
  const std::string name = "Mottle-\xC3\xA9";
  ProgramCopy copy(program, ThisFolder() + win32::Widen(name) + L".exe");
  ASSERT_TRUE(copy.Made());

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  std::wstring command = L"\"" + copy.Path() + L"\"";
  const BOOL started = ::CreateProcessW(copy.Path().c_str(), command.data(), nullptr, nullptr,
                                        FALSE, 0, nullptr, nullptr, &startup, &child);
  const DWORD startError = started ? ERROR_SUCCESS : ::GetLastError();
  ASSERT_TRUE(started) << "CreateProcess failed for " << win32::Narrow(copy.Path().c_str()) << ": "
                       << WindowsErrorText(startError);
  HWND main = nullptr;
  EXPECT_TRUE(WaitUntil([&] {
    for (HWND w : WindowsOf(child.dwProcessId, "#32770")) {
      if (WindowText(w).rfind("Cellular Automate", 0) == 0) main = w;
    }
    return main != nullptr;
  })) << "the copy showed no main window";

  if (main != nullptr) {
    // F1 tells the user there is no help, in a message box under the program's name.
    ::SetForegroundWindow(main);
    ServeMessagesFor(100);
    PressHardwareKey(VK_F1);
    HWND box = nullptr;
    EXPECT_TRUE(WaitUntil([&] {
      for (HWND w : WindowsOf(child.dwProcessId, "#32770")) {
        if (w != main) box = w;
      }
      return box != nullptr;
    })) << "F1 showed no message box";
    if (box != nullptr) {
      EXPECT_EQ(WindowText(box), name);
      EXPECT_NE(StaticTexts(box).find(name), std::string::npos) << StaticTexts(box);
      ::PostMessageW(box, WM_COMMAND, IDOK, 0);
      EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(box); }));
    }
    ::PostMessageW(main, WM_CLOSE, 0, 0);
  }
  const bool ended = ::WaitForSingleObject(child.hProcess, WAIT_DEADLINE_MS) == WAIT_OBJECT_0;
  EXPECT_TRUE(ended) << "the copy did not end";
  if (!ended) ::TerminateProcess(child.hProcess, 1);
  DWORD status = 1;
  ::GetExitCodeProcess(child.hProcess, &status);
  EXPECT_EQ(status, 0u);
  ::CloseHandle(child.hThread);
  ::CloseHandle(child.hProcess);
}

}  // namespace
