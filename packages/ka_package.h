// The package's start-up and shut-down: every unit's own Initialize, in the fixed order the units
// depend on, and their Finalize in reverse. Hosts (applications, the demo, test programs) call
// these once; nothing relies on C++ static-initialisation order.
#pragma once

namespace ka_package {

void Initialize();
void Finalize();

// The platform layer and graphics core only: Initialize and Finalize call these first and last.
void InitializeFoundation();
void FinalizeFoundation();

}  // namespace ka_package
