// What a Windows system error code (GetLastError) means, for the messages of tests and test
// harnesses that call the system directly: the number and the system's own words for it, so a
// failure that happens once in thousands of runs says why in the one log it leaves.
#pragma once

#include <string>

// "error 2: The system cannot find the file specified.", or "error N" alone when the system
// has no text for the code.
std::string WindowsErrorText(unsigned long error);
