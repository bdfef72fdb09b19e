// Terminal I/O shared by the console loops: each generation leaves in one write and is flushed
// before the program waits for the character that advances it; a write that fails ends the run.
#pragma once

#include <cstddef>

// The exit status of a run whose output could not be written.
inline constexpr int OUTPUT_FAILED_STATUS = 1;

// Call once, before anything is printed: full buffering keeps a generation in one write.
void PrepareConsoleOutput();

// Writes one generation's text and flushes it, so it is visible before the next read. If the text
// cannot be written, says why on stderr under the program's name and returns false: the run must
// end then, since a program that went on reading would print into a dead output without end.
bool ShowGeneration(const char* program, const char* text, std::size_t length);

// Reads one character; false when it is "q" or input has ended, i.e. the run is over.
bool ReadAdvanceKey();
