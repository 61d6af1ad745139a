/*
 * Turns each done/total pair into a whole percent and prints it only when it moves on from the
 * last one shown, which finish leaves in place.
 */
#include "host/HostProgress.h"

namespace CorvantaHost {

void ProgressPrinter::report(std::int32_t done, std::int32_t total) {
  if (total <= 0 || done < 0 || done > total) return;
  const int percent = int(std::int64_t(done) * 100 / total);
  if (terminal_) {
    if (percent == shown_) return;
    std::fprintf(out_, "\rpainting %3d%%", percent);
    open_ = true;
  } else {
    // The first report, then each step reached (also after a restart).
    if (shown_ >= 0 && percent / step_ == shown_ / step_ && percent != 100) return;
    // A repeated 100 passes the step test above and is stopped here.
    if (percent == shown_) return;
    std::fprintf(out_, "painting %d%%\n", percent);
  }
  shown_ = percent;
  std::fflush(out_);
}

void ProgressPrinter::finish() {
  if (open_) {
    std::fputc('\n', out_);
    std::fflush(out_);
  }
  open_ = false;
}

}  // namespace CorvantaHost
