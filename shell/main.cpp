// The program's one application object and its entry point.
#include "platform/win_app.h"
#include "shell/automaton_app.h"

namespace {
CAutomatonApp theApp;
}

int main(int argc, char** argv) {
  return AfxWinMain(argc, argv);
}
