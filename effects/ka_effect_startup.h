// Unit ka_effect, private: the steps of the unit's start-up and shut-down that live in separate
// sources, called by ka_effect::Initialize and Finalize in this order: InitializeSlots (the slot
// table and the shared timer), RegisterFadeEffects (rows 1 to 54), RegisterSlideAndManualEffects
// (rows 55 to 60); FinalizeSlots at the end.
#pragma once

namespace ka_effect::detail {

void InitializeSlots();
void FinalizeSlots();
void RegisterFadeEffects();
void RegisterSlideAndManualEffects();

}  // namespace ka_effect::detail
