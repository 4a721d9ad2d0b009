// Unit ka_controls: the drawing routines every glowing or reflecting control draws with, and the
// owner-drawn controls built on them.
#pragma once

#include "controls/ka_controls_draw.h"
#include "controls/ka_splash.h"
