// Terminal I/O shared by the console loops: each generation leaves in one write and is flushed
// before the program waits for the character that advances it; a write or a read that fails
// ends the run.
#pragma once

#include <cstddef>

// The exit status of a run whose output could not be written or whose input could not be read.
inline constexpr int IO_FAILED_STATUS = 1;

// Call once, before anything is printed: full buffering keeps a generation in one write.
void PrepareConsoleOutput();

// Writes one generation's text and flushes it, so it is visible before the next read. If the text
// cannot be written, says why on stderr under the program's name and returns false: the run must
// end then, since a program that went on reading would print into a dead output without end.
bool ShowGeneration(const char* program, const char* text, std::size_t length);

enum class AdvanceKey {
  Next,        // any character but "q": show the next generation
  Quit,        // "q" or the end of the input: the run is over, with status 0
  ReadFailed,  // the input could not be read: the run is over, with IO_FAILED_STATUS
};

// Reads one character. If the input cannot be read, says why on stderr under the program's
// name: a read error is not the end of the input, and a run that ended quietly with status 0
// would hide it.
AdvanceKey ReadAdvanceKey(const char* program);
