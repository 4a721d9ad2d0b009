// The thread rule. Windows and controls, and the caches, pools and shape tables the library keeps
// between frames, belong to the UI thread: the one that loads the library (and so makes them) and
// runs the message loop. Helper threads (ka_threads::ParallelFor, a kept frame's pages faulted in
// ahead) work only on the pixels and cells of the job they are handed; they never search, take
// from, give back to or free a store. So the stores take no lock. In the checked build each store
// asserts, wherever it is touched, that it is touched on the thread that made it.
#pragma once

#include <windows.h>

#include "core/ka_assert.h"

namespace ka_ui_thread {

// The mark of a UI-thread store: made with the store, it remembers the thread that made it.
class TUiThreadMark {
 public:
  // Checked build: asserts that the caller runs on the thread that made the store.
  void Touched() const {
#ifdef KA_CHECKED
    KA_ASSERT(GetCurrentThreadId() == FMaker && "a UI-thread store is touched only on the thread that made it");
#endif
  }

 private:
#ifdef KA_CHECKED
  DWORD FMaker = GetCurrentThreadId();
#endif
};

}  // namespace ka_ui_thread
