// Glow labels stacked 4 px apart on a form: repainting the top one, double-buffered, as a ratio to
// the same labels unbuffered. A buffered label paints what lies under it (the form and every label
// below) into its buffer; the labels below draw straight into that image, so the cost grows with
// the number of labels as the unbuffered repaint does (it repaints them all), not with its powers.
#include <windows.h>

#include <string>
#include <vector>

#include "bench/harness.h"
#include "controls/ka_labels.h"
#include "vcl/forms.h"

int main() {
  bench::Start();
  auto form = bench::ShowForm(400, 300);
  for (const int n : {4, 8, 16}) {
    bench::Stats stats[2];
    for (const bool buffered : {false, true}) {
      std::vector<ka_controls::TkaXLabel*> labels;
      for (int i = 0; i < n; ++i) {
        auto* label = new ka_controls::TkaXLabel(form.get());
        label->SetAutoSize(false);
        label->SetBounds(10 + 4 * i, 10 + 4 * i, 200, 40);
        label->SetCaption(L"Stacked label");
        label->SetDoubleBuffered(buffered);
        label->SetParent(form.get());
        labels.push_back(label);
      }
      vcl::Application->ProcessMessages();
      stats[buffered] = bench::Measure([&] { labels.back()->Repaint(); }, 5);
      for (auto* label : labels) delete label;
    }
    bench::Cost("labels", std::to_string(n) + " stacked, top one repainted double-buffered", stats[1], stats[0],
                "unbuffered");
  }
  return 0;
}
