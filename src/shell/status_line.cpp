#include "shell/status_line.h"

#include <utility>

#include "window/window_look.h"

namespace quorvane {
namespace {

constexpr int kStatusRow = 25;
// What a run wrote in light green, a failure in light red, progress in light cyan: on black, as
// the row is.
constexpr ColourPair kNoteColours{kLightGreen, kBlack};
constexpr ColourPair kFailedColours{kLightRed, kBlack};
constexpr ColourPair kProgressColours{kLightCyan, kBlack};
// The bar and its percentage (RunProgress) end at the row's last column.
constexpr int kBarColumn = 80 - RunProgress::kBarWidth - 5 + 1;

WindowHandle OpenStatusLine(Screen& screen, ColourPair colours) {
  return OpenStyledWindow(screen, {.top = kStatusRow,
                                   .left = 1,
                                   .bottom = kStatusRow,
                                   .right = 80,
                                   .text = colours,
                                   .borderStyle = 0,
                                   .shadow = false});
}

}  // namespace

WindowHandle ShowRunNote(App& app) {
  App::RunNote note = std::exchange(app.LastRun, {});
  if (note.text.empty()) return 0;
  const WindowHandle h = OpenStatusLine(app.screen, note.failed ? kFailedColours : kNoteColours);
  app.screen.LocateInWindow(h, 1, 1);
  app.screen.PrintGlyphsInWindow(h, note.text.substr(0, 80));
  return h;
}

StatusProgress::StatusProgress(App& app, const std::string& fileName, const RunClock& clock)
    : app_(app),
      window_(OpenStatusLine(app.screen, kProgressColours)),
      progress_(app.screen, window_, 1, kBarColumn, kProgressColours, clock) {
  progress_.onFirstShow([this, label = ("Writing " + fileName).substr(0, kBarColumn - 2)] {
    app_.screen.LocateInWindow(window_, 1, 1);
    app_.screen.PrintGlyphsInWindow(window_, label);
  });
}

StatusProgress::~StatusProgress() {
  app_.screen.CloseWindow(window_);
}

void StatusProgress::Show(std::int64_t done, std::int64_t total) {
  progress_.Show(done, total);
}

}  // namespace quorvane
