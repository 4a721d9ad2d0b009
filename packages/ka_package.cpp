#include "packages/ka_package.h"

#include "controls/ka_controls.h"
#include "effects/ka_ani.h"
#include "effects/ka_effect.h"
#include "effects/ka_form.h"
#include "effects/ka_freeze.h"
#include "effects/ka_grab.h"
#include "effects/ka_grabclass.h"
#ifndef KA_CHECKED  // the checked build holds the run-time units only
#include "design/ka_anidesignerform.h"
#endif

namespace ka_package {

namespace {
bool initialized = false;
}  // namespace

// Order: the foundation, then ka_effect, ka_grabclass, ka_freeze, ka_ani, ka_form, ka_controls, then
// the design-time units.
void Initialize() {
  if (initialized) return;
  initialized = true;
  InitializeFoundation();
  ka_effect::Initialize();
  ka_grabclass::Initialize();
  ka_freeze::Initialize();
  ka_ani::Initialize();
  ka_form::Initialize();
  ka_controls::Initialize();
#ifndef KA_CHECKED
  ka_anidesignerform::Initialize();
#endif
}

void Finalize() {
  if (!initialized) return;
  initialized = false;
#ifndef KA_CHECKED
  ka_anidesignerform::Finalize();
#endif
  ka_controls::Finalize();
  ka_form::Finalize();
  ka_ani::Finalize();
  ka_freeze::Finalize();
  ka_grab::Finalize();
  ka_effect::Finalize();
  FinalizeFoundation();
}

}  // namespace ka_package
