// Placeholders for the start-up steps of the animation slots and of the slide and manual effects,
// until their own sources define them. Whoever adds those definitions deletes this file (the link
// fails with duplicate symbols until then).
#include "effects/ka_effect_internal.h"

namespace ka_effect::detail {

void InitializeSlots() {}
void FinalizeSlots() {}
void RegisterSlideAndManualEffects() {}

}  // namespace ka_effect::detail
