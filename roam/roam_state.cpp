/*
 * Holds the one shared exploration record, builds its blank starting grid and view, and maps
 * 1-based cells onto the row-by-row grid.
 */
#include "roam/roam_state.h"

namespace roam {

RoamState state;

std::array<uint8_t, kMapSize * kMapSize> BlankGrid() {
    std::array<uint8_t, kMapSize * kMapSize> grid;
    grid.fill(' ');
    return grid;
}

tudo::Picture EmptyView() {
    tudo::Picture view(tudo::Picture::WordsFor(kViewWidth, kViewHeight));
    view.SetSize(kViewWidth, kViewHeight);
    return view;
}

// Nothing is range-checked here, so test OnMap first; (3, 2) gives index 102.
char& Cell(int16_t x, int16_t y) {
    return reinterpret_cast<char&>(state.mapGrid[(y - 1) * kMapSize + (x - 1)]);
}

bool OnMap(int16_t x, int16_t y) { return x >= 1 && x <= kMapSize && y >= 1 && y <= kMapSize; }

}  // namespace roam
