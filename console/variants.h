// The seven console automata as data: each program's neighbourhood or rule number, its seed
// cells and the line its usage text gives. A program's main only hands its entry to RunProgram.
#pragma once

#include "console/console_options.h"
#include "console/ring_loop.h"
#include "console/torus_loop.h"

inline constexpr TorusCell TORUS_DOT_SEED[] = {{11, 11}};

// Rows 9 to 13, columns 10 to 12: five high and three wide, so swapping rows and columns
// would give a different pattern.
inline constexpr TorusCell TORUS_STAR_SEED[] = {
    {11, 11}, {9, 11}, {13, 11}, {10, 12}, {10, 10}, {12, 12}, {12, 10},
};

inline constexpr TorusVariant TORUS_XOR5_DOT{
    "torus-xor5-dot", "the five-cell parity rule on a 23 x 23 torus, from one cell",
    TorusNeighbourhood::VonNeumann, TORUS_DOT_SEED};
inline constexpr TorusVariant TORUS_XOR9_STAR{
    "torus-xor9-star", "the nine-cell parity rule on a 23 x 23 torus, from a seven-cell star",
    TorusNeighbourhood::Moore, TORUS_STAR_SEED};
inline constexpr TorusVariant TORUS_XOR5_STAR{
    "torus-xor5-star", "the five-cell parity rule on a 23 x 23 torus, from a seven-cell star",
    TorusNeighbourhood::VonNeumann, TORUS_STAR_SEED};

inline constexpr int RING_MIDDLE_SEED[] = {30};
inline constexpr int RING_PAIR_SEED[] = {30, 37};

// The rules as formulas: ring-or is left | centre | right, ring-xor3 left ^ centre ^ right,
// ring-xor2 left ^ right and ring-or-xor left | (centre ^ right).
inline constexpr RingVariant RING_OR{
    "ring-or", "a ring of 61 cells, each next cell left OR centre OR right, from two cells", 254,
    RING_PAIR_SEED};
inline constexpr RingVariant RING_XOR3{
    "ring-xor3", "a ring of 61 cells, each next cell left XOR centre XOR right, from one cell", 150,
    RING_MIDDLE_SEED};
inline constexpr RingVariant RING_XOR2{
    "ring-xor2", "a ring of 61 cells, each next cell left XOR right, from one cell", 90,
    RING_MIDDLE_SEED};
inline constexpr RingVariant RING_OR_XOR{
    "ring-or-xor", "a ring of 61 cells, each next cell left OR (centre XOR right), from one cell",
    246, RING_MIDDLE_SEED};

// A program's whole run: its options first, then, unless they ended it, its automaton.
inline int RunProgram(const TorusVariant& variant, int argc, char** argv) {
  const int status = HandleOptions(variant.name, variant.summary, argc, argv);
  return status == RUN_AUTOMATON ? RunTorus(variant) : status;
}
inline int RunProgram(const RingVariant& variant, int argc, char** argv) {
  const int status = HandleOptions(variant.name, variant.summary, argc, argv);
  return status == RUN_AUTOMATON ? RunRing(variant) : status;
}
