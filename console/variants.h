// The seven console automata as data: each program's neighbourhood or rule number and its
// seed cells. A program's main only hands its entry to the matching loop.
#pragma once

#include "ring_loop.h"
#include "torus_loop.h"

inline constexpr TorusCell TORUS_DOT_SEED[] = {{11, 11}};

// Rows 9 to 13, columns 10 to 12: five high and three wide, so swapping rows and columns
// would give a different pattern.
inline constexpr TorusCell TORUS_STAR_SEED[] = {
    {11, 11}, {9, 11}, {13, 11}, {10, 12}, {10, 10}, {12, 12}, {12, 10},
};

inline constexpr TorusVariant TORUS_XOR5_DOT{TorusNeighbourhood::VON_NEUMANN, TORUS_DOT_SEED};
inline constexpr TorusVariant TORUS_XOR9_STAR{TorusNeighbourhood::MOORE, TORUS_STAR_SEED};
inline constexpr TorusVariant TORUS_XOR5_STAR{TorusNeighbourhood::VON_NEUMANN, TORUS_STAR_SEED};

inline constexpr int RING_MIDDLE_SEED[] = {30};
inline constexpr int RING_PAIR_SEED[] = {30, 37};

inline constexpr RingVariant RING_OR{254, RING_PAIR_SEED};         // left | centre | right
inline constexpr RingVariant RING_XOR3{150, RING_MIDDLE_SEED};     // left ^ centre ^ right
inline constexpr RingVariant RING_XOR2{90, RING_MIDDLE_SEED};      // left ^ right
inline constexpr RingVariant RING_OR_XOR{246, RING_MIDDLE_SEED};   // left | (centre ^ right)
