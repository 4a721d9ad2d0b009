// Unit ka_effect: the transition engine, for its users. Its parts: the effect registry and the
// settings of a transition (ka_effect_registry.h), and the animation slots with their frame loop
// (ka_effect_slots.h).
#pragma once

#include "effects/ka_effect_registry.h"
#include "effects/ka_effect_slots.h"

namespace ka_effect {

// Registers the settings class, seeds the shared random generator, prepares the animation slots
// and their timer, registers the 60 built-in effects in their fixed order and builds the effect
// list. Finalize frees the timer, the effect list and the registry; running slots are not stopped.
void Initialize();
void Finalize();

}  // namespace ka_effect
