// The seven console automata as data: each program's neighbourhood or rule number and its
// seed cells. A program's main only hands its entry to the matching loop.
#pragma once

#include "console/ring_loop.h"
#include "console/torus_loop.h"

inline constexpr TorusCell TORUS_DOT_SEED[] = {{11, 11}};

// Rows 9 to 13, columns 10 to 12: five high and three wide, so swapping rows and columns
// would give a different pattern.
inline constexpr TorusCell TORUS_STAR_SEED[] = {
    {11, 11}, {9, 11}, {13, 11}, {10, 12}, {10, 10}, {12, 12}, {12, 10},
};

inline constexpr TorusVariant TORUS_XOR5_DOT{"torus-xor5-dot", TorusNeighbourhood::VonNeumann,
                                             TORUS_DOT_SEED};
inline constexpr TorusVariant TORUS_XOR9_STAR{"torus-xor9-star", TorusNeighbourhood::Moore,
                                              TORUS_STAR_SEED};
inline constexpr TorusVariant TORUS_XOR5_STAR{"torus-xor5-star", TorusNeighbourhood::VonNeumann,
                                              TORUS_STAR_SEED};

inline constexpr int RING_MIDDLE_SEED[] = {30};
inline constexpr int RING_PAIR_SEED[] = {30, 37};

// The rules as formulas: ring-or is left | centre | right, ring-xor3 left ^ centre ^ right,
// ring-xor2 left ^ right and ring-or-xor left | (centre ^ right).
inline constexpr RingVariant RING_OR{"ring-or", 254, RING_PAIR_SEED};
inline constexpr RingVariant RING_XOR3{"ring-xor3", 150, RING_MIDDLE_SEED};
inline constexpr RingVariant RING_XOR2{"ring-xor2", 90, RING_MIDDLE_SEED};
inline constexpr RingVariant RING_OR_XOR{"ring-or-xor", 246, RING_MIDDLE_SEED};
