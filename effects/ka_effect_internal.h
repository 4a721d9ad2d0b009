// Unit ka_effect, private: the pieces of the unit's start-up that live in separate sources, and
// the matrix drawing routines shared by the fade effects.
#pragma once

#include <cstdint>

#include "effects/ka_effect_registry.h"

namespace ka_effect::detail {

// Start-up steps, called by ka_effect::Initialize/Finalize in this order:
//   InitializeSlots (the slot table and the shared timer), RegisterFadeEffects (rows 1 to 54),
//   RegisterSlideAndManualEffects (rows 55 to 60); FinalizeSlots at the end.
void InitializeSlots();
void FinalizeSlots();
void RegisterFadeEffects();
void RegisterSlideAndManualEffects();

// Sets to Alpha every cell inside the matrix of the integer line from (x1, y1) to (x2, y2).
void FadeMatrixLine(PkaMatrixFade Matrix, int32_t Width, int32_t Height, int32_t x1, int32_t y1, int32_t x2,
                    int32_t y2, uint8_t Alpha);
// Sets to Alpha the cells inside the matrix of a two-cell-thick circle around (xc, yc).
void FadeMatrixCircle(PkaMatrixFade Matrix, int32_t Width, int32_t Height, int32_t xc, int32_t yc, int32_t radius,
                      uint8_t Alpha);

}  // namespace ka_effect::detail
