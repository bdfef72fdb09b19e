// The installed platform and the worker-thread start that goes through it.
#include "platform/platform.h"

namespace {
IPlatform* g_platform = nullptr;
}

void SetPlatform(IPlatform* platform) {
  g_platform = platform;
}
IPlatform* GetPlatform() {
  return g_platform;
}

bool AfxBeginThread(AFX_THREADPROC proc, void* param, int priority) {
  return g_platform != nullptr && g_platform->BeginThread(proc, param, priority);
}
