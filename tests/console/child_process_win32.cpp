// Pipe plumbing for ChildProcess on Windows: CreateProcess with the child's stdin and stdout on
// anonymous pipes, the output pipe polled with PeekNamedPipe against deadlines. A console
// program writes in text mode there, so every line ends in CR LF; the output is handed to the
// tests with each CR LF turned back into the LF they compare against, and a bare LF is a
// failure of the test that reads it. Every failure to set a child up says what the system
// answered.
#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "tests/console/child_process.h"
#include "tests/support/windows_error.h"

namespace {

using Clock = std::chrono::steady_clock;

HANDLE AsHandle(std::intptr_t h) {
  return reinterpret_cast<HANDLE>(h);
}
std::intptr_t FromHandle(HANDLE h) {
  return reinterpret_cast<std::intptr_t>(h);
}

// Throws what failed with the reason the system gave for it, which the caller reads with
// GetLastError before it closes anything.
[[noreturn]] void ThrowSystemError(const std::string& what, DWORD error) {
  throw std::runtime_error(what + ": " + WindowsErrorText(error));
}

void CloseIfOpen(std::intptr_t& h) {
  if (h != 0) {
    ::CloseHandle(AsHandle(h));
    h = 0;
  }
}

// Under Wine the build's paths are Unix paths; drive Z: is the Unix root there.
std::wstring WindowsPath(const std::string& path) {
  std::string p = path;
  if (!p.empty() && p[0] == '/') {
    p = "Z:" + p;
  }
  for (char& c : p) {
    if (c == '/') {
      c = '\\';
    }
  }
  return std::wstring(p.begin(), p.end());
}

std::wstring CommandLine(const std::string& path, const std::vector<std::string>& arguments) {
  std::wstring line = L"\"" + WindowsPath(path) + L"\"";
  for (const std::string& argument : arguments) {
    line += L" \"" + std::wstring(argument.begin(), argument.end()) + L"\"";
  }
  return line;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& path, const std::vector<std::string>& arguments,
                           const ChildFiles& files) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE childIn = nullptr, parentIn = nullptr, parentOut = nullptr, childOut = nullptr;
  if (files.input != nullptr) {
    // Backup semantics let a directory open too, as it does on POSIX.
    childIn = ::CreateFileW(WindowsPath(files.input).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (childIn == INVALID_HANDLE_VALUE) {
      ThrowSystemError("cannot open the child's input " + std::string(files.input),
                       ::GetLastError());
    }
  } else if (!::CreatePipe(&childIn, &parentIn, &inherit, 1 << 20)) {
    // The input pipe holds more than any test sends, so a write never waits for the child.
    ThrowSystemError("cannot make the child's input pipe", ::GetLastError());
  }
  if (!::CreatePipe(&parentOut, &childOut, &inherit, 1 << 16)) {
    const DWORD error = ::GetLastError();
    ::CloseHandle(childIn);
    if (parentIn != nullptr) {
      ::CloseHandle(parentIn);
    }
    ThrowSystemError("cannot make the child's output pipe", error);
  }
  if (parentIn != nullptr) {
    ::SetHandleInformation(parentIn, HANDLE_FLAG_INHERIT, 0);
  }
  ::SetHandleInformation(parentOut, HANDLE_FLAG_INHERIT, 0);
  HANDLE outputFile = nullptr;
  if (files.output != nullptr) {
    outputFile =
        ::CreateFileW(WindowsPath(files.output).c_str(), GENERIC_WRITE,
                      FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    if (outputFile == INVALID_HANDLE_VALUE) {
      const DWORD error = ::GetLastError();
      for (HANDLE h : {childIn, parentIn, parentOut, childOut}) {
        if (h != nullptr) {
          ::CloseHandle(h);
        }
      }
      ThrowSystemError("cannot open the child's output " + std::string(files.output), error);
    }
  }

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = childIn;
  startup.hStdOutput = outputFile != nullptr ? outputFile : childOut;
  startup.hStdError = outputFile != nullptr ? childOut : ::GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  std::wstring line = CommandLine(path, arguments);
  const BOOL started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &process);
  const DWORD startError = started ? ERROR_SUCCESS : ::GetLastError();
  ::CloseHandle(childIn);
  ::CloseHandle(childOut);
  if (outputFile != nullptr) {
    ::CloseHandle(outputFile);
  }
  m_inputPipe = FromHandle(parentIn);
  m_outputPipe = FromHandle(parentOut);
  if (!started) {
    CloseIfOpen(m_inputPipe);
    CloseIfOpen(m_outputPipe);
    // Under Wine, ERROR_INTERNAL_ERROR here means that the new process ended before it had
    // started, and Wine's log then says why; without Wine's preloader that happens to about
    // one start in 8,000 (scripts/install-deps tells the story).
    ThrowSystemError("CreateProcess failed for " + path, startError);
  }
  ::CloseHandle(process.hThread);
  m_process = FromHandle(process.hProcess);
}

ChildProcess::~ChildProcess() {
  CloseIfOpen(m_inputPipe);
  CloseIfOpen(m_outputPipe);
  if (m_process != 0) {
    ::TerminateProcess(AsHandle(m_process), 1);
    ::WaitForSingleObject(AsHandle(m_process), INFINITE);
    CloseIfOpen(m_process);
  }
}

void ChildProcess::Send(std::string_view text) {
  while (!text.empty() && m_inputPipe != 0) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 4096));
    if (!::WriteFile(AsHandle(m_inputPipe), text.data(), chunk, &written, nullptr)) {
      return;  // the child no longer reads its input
    }
    text.remove_prefix(written);
    Collect(Clock::now());
  }
}

void ChildProcess::CloseInput() {
  CloseIfOpen(m_inputPipe);
}

void ChildProcess::CloseOutput() {
  CloseIfOpen(m_outputPipe);
  m_outputEnded = true;
}

void ChildProcess::Collect(Clock::time_point deadline) {
  if (m_outputEnded) {
    return;
  }
  for (;;) {
    DWORD available = 0;
    if (!::PeekNamedPipe(AsHandle(m_outputPipe), nullptr, 0, nullptr, &available, nullptr)) {
      m_outputEnded = true;  // the child has closed its end
      break;
    }
    if (available > 0) {
      char buffer[65536];
      DWORD got = 0;
      const DWORD want = std::min<DWORD>(available, sizeof buffer);
      if (!::ReadFile(AsHandle(m_outputPipe), buffer, want, &got, nullptr)) {
        m_outputEnded = true;
        break;
      }
      m_textLine.append(buffer, got);
      break;
    }
    if (Clock::now() >= deadline) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Text-mode line ends back to LF; a CR at the very end waits for what follows it.
  std::size_t i = 0;
  for (; i < m_textLine.size(); ++i) {
    const char c = m_textLine[i];
    if (c == '\r' && i + 1 == m_textLine.size() && !m_outputEnded) {
      break;
    }
    if (c == '\r' && m_textLine[i + 1] == '\n') {
      continue;
    }
    if (c == '\n' && (i == 0 || m_textLine[i - 1] != '\r')) {
      ADD_FAILURE() << "a line of the child's output ends in LF alone, not in CR LF";
    }
    m_received.push_back(c);
  }
  m_textLine.erase(0, i);
}

ChildExit ChildProcess::Wait(std::chrono::milliseconds timeout) {
  ChildExit result;
  if (m_process == 0) {
    return result;
  }
  const HANDLE process = AsHandle(m_process);
  if (::WaitForSingleObject(process, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) {
    ::TerminateProcess(process, 1);
    ::WaitForSingleObject(process, INFINITE);
    result.timedOut = true;
  } else {
    DWORD status = 0;
    ::GetExitCodeProcess(process, &status);
    result.exited = true;
    result.status = static_cast<int>(status);
  }
  CloseIfOpen(m_process);
  return result;
}
