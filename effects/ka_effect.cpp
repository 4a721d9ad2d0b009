// The unit's start-up: the settings class, the form of the soft shapes' fill, the slots and their
// timer, the built-in effects.
#include "effects/ka_effect.h"

#include "effects/ka_effect_fade.h"
#include "effects/ka_effect_fade_walk.h"
#include "effects/ka_effect_startup.h"

namespace ka_effect {

void Initialize() {
  vcl::RegisterClass(TkaAnimationRec::StaticClass());
  vcl::Randomize();
  detail::ShowSoftCoveredFunc =
      ka_bitmap::detail::ChooseForm(ka_bitmap::detail::KernelLevel(), detail::kShowSoftCoveredForms);
  detail::InitializeSlots();
  detail::RegisterFadeEffects();
  detail::RegisterSlideAndManualEffects();
  GetEffectList();  // built once the built-in effects are in
}

void Finalize() {
  detail::FinalizeSlots();
  vcl::FreeAndNil(EffectList);
  vcl::FreeAndNil(ProcList);
  detail::ReleaseFadeCaches();
}

}  // namespace ka_effect
