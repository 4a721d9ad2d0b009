// Unit ka_utils: processor and screen probes, mouse capture and window queries, rectangle
// arithmetic, tokenising and text helpers that every other unit calls. Nothing here raises to
// its caller. This header is for the unit's users: it includes every part; the parts include
// only one another.
#pragma once

#include "core/ka_canvas_helpers.h"
#include "core/ka_canvas_text.h"
#include "core/ka_parent_image.h"
#include "core/ka_regions.h"
#include "core/ka_styles.h"
#include "core/ka_utils_controls.h"
#include "core/ka_utils_geometry.h"
#include "core/ka_utils_platform.h"
#include "core/ka_utils_stream.h"
