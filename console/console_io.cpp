// Terminal I/O shared by the console loops, on C stdio only.
#include "console/console_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Larger than any generation's text, so one generation never needs two writes.
constexpr std::size_t OUTPUT_BUFFER_SIZE = 4096;
char g_outputBuffer[OUTPUT_BUFFER_SIZE];
// Whether the last generation shown left its line open: a generation's text ends without a line
// end, where the terminal's echo of the key that advances it ends the line.
bool g_lineOpen = false;

// A message after output starts on a line of its own: where the output left its line open, the
// output's line is ended first, so that on a terminal the message does not follow "#0".
void EndOpenLine() {
  if (!g_lineOpen) return;
  g_lineOpen = false;
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace

void PrepareConsoleOutput() {
  // A terminal's stdout is line buffered by default, which would split a torus
  // generation into 24 writes.
  std::setvbuf(stdout, g_outputBuffer, _IOFBF, OUTPUT_BUFFER_SIZE);
}

bool ShowGeneration(const char* program, const char* text, std::size_t length) {
  // The text fits the buffer, so a full disk or a closed pipe shows up at the flush; either
  // call leaves the reason in errno.
  if (std::fwrite(text, 1, length, stdout) == length && std::fflush(stdout) == 0) {
    g_lineOpen = length > 0 && text[length - 1] != '\n';
    return true;
  }
  const int error = errno;
  std::fprintf(stderr, "%s: cannot write the output: %s\n", program, std::strerror(error));
  return false;
}

AdvanceKey ReadAdvanceKey(const char* program) {
  const int key = std::getchar();
  if (key != EOF) {
    return key == 'q' ? AdvanceKey::Quit : AdvanceKey::Next;
  }
  // EOF stands for both the end of the input and a failed read; only the error flag tells
  // them apart, and errno still holds the read's reason.
  if (std::ferror(stdin)) {
    const int error = errno;
    EndOpenLine();
    std::fprintf(stderr, "%s: cannot read the input: %s\n", program, std::strerror(error));
    return AdvanceKey::ReadFailed;
  }
  // The end of the input ends the run as "q" would: without it a closed stdin would print
  // generations forever.
  return AdvanceKey::Quit;
}
