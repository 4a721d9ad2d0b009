// The animation editor, driven through its real controls.
#include <gtest/gtest.h>

#include "design/ka_anidesignerform.h"

TEST(AnimationEditor, IsTheAnimationsDesigner) {
  auto* proc = ka_ani::ShowDesignerProc.target<void (*)(ka_ani::TkaAnimation*)>();
  ASSERT_NE(proc, nullptr);
  EXPECT_EQ(*proc, &ka_anidesignerform::ShowDesignerForm);
}
