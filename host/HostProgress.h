#pragma once
// corvanta-host's progress line: the filter's progress reports as percent
// on a stream. On a terminal one line rewritten in place ("painting 42%");
// otherwise a plain line each time another step (ten percent) is reached,
// so that logs stay short. Reports that do not advance the percent print
// nothing; a total of zero or less, or done outside 0..total, is ignored.

#include <cstdint>
#include <cstdio>

namespace CorvantaHost {

class ProgressPrinter {
public:
  // `out` is not owned and must outlive the printer.
  ProgressPrinter(std::FILE* out, bool terminal, int step = 10) : out_(out), terminal_(terminal), step_(step) {}
  void report(std::int32_t done, std::int32_t total);
  // Ends a rewritten line (terminal) so that later output starts afresh.
  void finish();

private:
  std::FILE* out_;
  bool terminal_;
  int step_;
  int shown_ = -1;   // the last percent printed
  bool open_ = false; // a terminal line is waiting for its end
};

}  // namespace CorvantaHost
