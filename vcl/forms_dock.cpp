// The floating dock form: the tool window a control floats in when it is dragged off every dock
// site.
#include "vcl/forms.h"

namespace vcl {

TCustomDockForm::TCustomDockForm(TComponent* AOwner) : TCustomForm(AOwner) { SetBorderStyle(bsSizeToolWin); }

void TCustomDockForm::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_NCLBUTTONDOWN:
      // Dragging the caption drags the control: onto a dock site, or with its window elsewhere.
      if (Message.WParam == HTCAPTION && DockClientCount() > 0 && !IsIconic(Handle())) {
        if (!Focused()) ::SetActiveWindow(Handle());
        DockClients(0)->BeginDrag(false);
        return;
      }
      break;
    case CM_CONTROLLISTCHANGE:
      // Empty once its control left: it goes, after this message.
      if (Message.LParam == FALSE && ControlCount() <= 1 && !ComponentState().Contains(csDestroying) &&
          HandleAllocated())
        Release();
      break;
    default: break;
  }
  inherited::WndProc(Message);
}

}  // namespace vcl
