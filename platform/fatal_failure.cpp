// The one line and the immediate end, named after the application object when there is one.
#include "platform/fatal_failure.h"

#include <cstdlib>
#include <string>

#include "platform/command_line.h"
#include "platform/win_app.h"

namespace {

FailureOutput g_output = WriteStdio;

}  // namespace

void SetFailureOutput(FailureOutput write) {
  g_output = write != nullptr ? write : WriteStdio;
}

void ExitWithFailure(std::string_view problem) {
  const CWinApp* app = AfxGetApp();
  std::string line = app != nullptr && !app->m_pszAppName.empty() ? app->m_pszAppName : "Mottle";
  line += ": ";
  line += problem;
  line += '\n';
  g_output(true, line);
  std::_Exit(FATAL_FAILURE_STATUS);
}
