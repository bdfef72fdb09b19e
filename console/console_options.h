// The options every console program understands, --help and --version, answered before the
// automaton starts. Any other argument that starts with "-" is a mistake and ends the program
// with BAD_OPTION_STATUS; words without a leading "-" are ignored, as they always were.
#pragma once

// What HandleOptions returns when the automaton is to run.
inline constexpr int RUN_AUTOMATON = -1;
// The exit status of a run given an option it does not know.
inline constexpr int BAD_OPTION_STATUS = 2;

// Looks at the arguments from left to right: the first option decides. Returns RUN_AUTOMATON,
// or the status the program must end with after --help, --version or a bad option. summary
// says what the automaton is, completing "<program> runs ...".
int HandleOptions(const char* program, const char* summary, int argc, char** argv);
