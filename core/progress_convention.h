// The progress bar's course through one generation: its range runs from 0 to three times the
// live width, a third for each phase in turn (compute the next plane, copy it back, redraw),
// and within a phase the position moves on by one per column of the live width.
#pragma once

enum class ProgressPhase { Compute = 0, Copy = 1, Redraw = 2 };

constexpr int PROGRESS_PHASES = 3;

// The upper bound of the progress bar's range for a live width.
constexpr int ProgressUpper(int width) {
  return PROGRESS_PHASES * width;
}

// The position for a column (or, in the redraw, a pixel column) within its phase.
constexpr int ProgressPosition(ProgressPhase phase, int width, int column) {
  return static_cast<int>(phase) * width + column;
}
