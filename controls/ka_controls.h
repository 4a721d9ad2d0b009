// Unit ka_controls: the drawing routines every glowing or reflecting control draws with, and the
// owner-drawn controls built on them.
#pragma once

#include "controls/ka_controls_draw.h"
#include "controls/ka_splash.h"
#include "controls/ka_animated_control.h"
#include "controls/ka_buttonlabel.h"
#include "controls/ka_labels.h"
#include "controls/ka_xbutton.h"
#include "controls/ka_pngview.h"
#include "controls/ka_pngxbutton.h"
#include "controls/ka_pngpanel.h"
#include "controls/ka_toolbar.h"

namespace ka_controls {

// Registers the unit's controls for form files.
void Initialize();
void Finalize();

}  // namespace ka_controls
