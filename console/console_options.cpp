// The console programs' options, on C stdio only, so that the programs stay free of
// libstdc++'s streams.
#include "console/console_options.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/console_io.h"

namespace {

void PrintUsage(std::FILE* out, const char* program, const char* summary) {
  std::fprintf(out,
               "Usage: %s [--help | --version]\n"
               "%s runs %s.\n"
               "It prints generation 0, then one generation per character read, q ends;\n"
               "so does the end of the input.\n"
               "\n"
               "  --help     show this text and exit\n"
               "  --version  show the name and version and exit\n",
               program, program, summary);
}

// The answer to --help or --version is the whole output, so one that cannot be written fails
// the run as a generation that cannot be written would.
int FinishAnswer(const char* program) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) {
    return 0;
  }
  const int error = errno;
  std::fprintf(stderr, "%s: cannot write the output: %s\n", program, std::strerror(error));
  return IO_FAILED_STATUS;
}

}  // namespace

int HandleOptions(const char* program, const char* summary, int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    if (std::strcmp(argument, "--") == 0) {
      break;  // everything after it is a word, however it starts
    }
    if (std::strcmp(argument, "--help") == 0) {
      PrintUsage(stdout, program, summary);
      return FinishAnswer(program);
    }
    if (std::strcmp(argument, "--version") == 0) {
      std::printf("%s %s\n", program, MOTTLE_VERSION);
      return FinishAnswer(program);
    }
    // A lone "-" names standard input by custom; it is a word here.
    if (argument[0] == '-' && argument[1] != '\0') {
      std::fprintf(stderr, "%s: unknown option %s\n", program, argument);
      PrintUsage(stderr, program, summary);
      return BAD_OPTION_STATUS;
    }
  }
  return RUN_AUTOMATON;
}
