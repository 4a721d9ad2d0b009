// The fade-matrix effects (registry rows 1 to 54).
#include "effects/ka_effect_internal.h"

namespace ka_effect::detail {

void RegisterFadeEffects() {}

}  // namespace ka_effect::detail
