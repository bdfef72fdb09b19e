// The window tests' entry: one QApplication for the whole run, on the offscreen platform unless
// another is asked for, and the program's application object under the program's own name, so
// message boxes carry the caption the user sees.
#include <QApplication>

#include <gtest/gtest.h>

#include "shell/automaton_app.h"

namespace {
CAutomatonApp theApp;
}

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  theApp.m_pszAppName = "Mottle";
  return RUN_ALL_TESTS();
}
