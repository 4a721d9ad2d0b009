// Reading and writing component trees.
#include "vcl/classes.h"

namespace vcl {

void TComponent::ReadState(TReader*) {}
void TComponent::WriteState(TWriter*) {}

}  // namespace vcl
