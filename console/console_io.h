// Terminal I/O shared by the console loops: each generation leaves in one write and is flushed
// before the program waits for the character that advances it.
#pragma once

#include <cstddef>

// Call once, before anything is printed: full buffering keeps a generation in one write.
void PrepareConsoleOutput();

// Writes one generation's text and flushes it, so it is visible before the next read.
void ShowGeneration(const char* text, std::size_t length);

// Reads one character; false when it is "q" or input has ended, i.e. the run is over.
bool ReadAdvanceKey();
