// The terminal backend: the terminal's modes, the refresh and the key loop. How to drive the
// terminal comes from its description (terminfo.h), the bytes of a refresh from the painter
// (screen_painter.h), keys from the decoder (key_decoder.h), and the signals from signals.h.
#include "platform/terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/key_decoder.h"
#include "platform/screen_painter.h"
#include "platform/signals.h"
#include "platform/terminfo.h"
#include "platform/write_all.h"

namespace quorvane {
namespace {

constexpr int kMinRows = 24;  // no window uses row 25, which is left out on such a terminal
constexpr int kMinCols = 80;
constexpr char kTooSmall[] = "QUORVANE needs a terminal of at least 80 x 24";
constexpr char kHowToLeave[] = "Make it larger, or press Ctrl-C to leave";
// How long an ESC may wait for the rest of a key's sequence, unless ESCDELAY says otherwise.
constexpr int kEscDelayMs = 25;

// The terminal modes the program runs in: every key arrives at once, unechoed and untranslated
// (Ctrl-S, Ctrl-Q and Ctrl-V too). The signal keys keep their meaning, so Ctrl-C and Ctrl-\ end
// the program as SIGINT and SIGQUIT do, and Ctrl-Z suspends it, even in the middle of a run.
termios ProgramModes(termios modes) {
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | INPCK | PARMRK);
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

// NO_COLOR set and not empty asks a program that colours its output to leave colour out.
bool ColourWanted() {
  const char* value = std::getenv("NO_COLOR");
  return value == nullptr || *value == '\0';
}

int EscDelay() {
  const char* value = std::getenv("ESCDELAY");
  if (value == nullptr) return kEscDelayMs;
  // As atoi read it (no digits read as 0), but a number out of range is no delay to wait.
  const long ms = std::strtol(value, nullptr, 10);
  return ms >= 0 && ms <= std::numeric_limits<int>::max() ? static_cast<int>(ms) : kEscDelayMs;
}

// The program's frame on a terminal of this size: cut to it, or filled out with the blank cells
// of the empty screen.
Frame Fitted(const Frame& frame, int rows, int cols) {
  Frame fitted(rows, cols);
  for (int r = 0; r < std::min(rows, frame.rows); ++r) {
    for (int c = 0; c < std::min(cols, frame.cols); ++c) fitted.at(r, c) = frame.at(r, c);
  }
  return fitted;
}

Frame TooSmallMessage(int rows, int cols) {
  Frame message(rows, cols);
  const auto put = [&](int row, std::string_view text) {
    const int length = std::min(cols, static_cast<int>(text.size()));
    for (int c = 0; row < rows && c < length; ++c) message.at(row, c).ch = text[c];
  };
  put(0, kTooSmall);
  put(1, kHowToLeave);
  return message;
}

}  // namespace

class Terminal::Impl final : public Console, public Keyboard {
 public:
  Impl();
  ~Impl() override { shutdown(false); }

  void present(const Frame& frame) override;
  void setCursor(int row, int col, bool visible, int size) override;
  void bell() override;

  std::string readKey() override;
  bool insertMode() const override { return insert_; }
  void setInsertMode(bool on) override { insert_ = on; }
  void discardTypedKeys() override;

  void shutdown(bool clearScreen);

 private:
  static bool UseLocaleEncoding();
  void takeTerminal();
  void enterProgramMode();
  void fitToTerminal();
  void refresh();
  CursorPlace cursorPlace() const;
  void serviceSignals();
  void suspend();
  void resume();
  void waitForInput();
  [[noreturn]] void hangUp();

  bool utf8_;
  TerminalDescription description_;
  SignalHandling signals_;
  ScreenPainter painter_;
  KeyDecoder decoder_;
  int escDelay_ = EscDelay();
  termios shellModes_{};
  bool done_ = false;

  int rows_ = 0;  // the terminal's size
  int cols_ = 0;
  bool tooSmall_ = false;
  Frame frame_;  // the last frame the program presented, and its cursor
  struct {
    int row = 0, col = 0;
    bool visible = false;
    int size = 0;
  } cursor_;
  bool unsent_ = false;  // frame_ is not on the terminal yet

  bool insert_ = false;
};

// Set up in a handful of steps: read the locale's encoding and the terminal's description (which
// may refuse, before anything has changed), install the signal handling, take the terminal over,
// and paint.
Terminal::Impl::Impl()
    : utf8_(UseLocaleEncoding()),
      description_(DescribeTerminal(STDOUT_FILENO, utf8_, ColourWanted())),
      painter_(description_.codes),
      decoder_(description_.keys, utf8_) {
  takeTerminal();
  fitToTerminal();
}

// Only the character encoding: numbers must keep reading and printing the same everywhere.
bool Terminal::Impl::UseLocaleEncoding() {
  // A locale that cannot be set leaves the "C" locale, whose encoding is not UTF-8.
  (void)std::setlocale(LC_CTYPE, "");
  return std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0;
}

void Terminal::Impl::takeTerminal() {
  if (::tcgetattr(STDOUT_FILENO, &shellModes_) != 0) {
    throw std::system_error(errno, std::generic_category(), "tcgetattr");
  }
  signals_.setLeaving(description_.leave, shellModes_);
  enterProgramMode();
}

void Terminal::Impl::enterProgramMode() {
  const termios modes = ProgramModes(shellModes_);
  ::tcsetattr(STDOUT_FILENO, TCSADRAIN, &modes);
  WriteAll(STDOUT_FILENO, description_.enter);
  signals_.enteredProgramMode();
}

void Terminal::Impl::shutdown(bool clearScreen) {
  if (done_) return;
  done_ = true;
  signals_.leaveProgramMode();
  if (clearScreen) WriteAll(STDOUT_FILENO, description_.codes.clearScreen);
}

// Frames go out with the cursor placement that follows them (the window library always places
// the cursor after presenting), so a refresh is one write.
void Terminal::Impl::present(const Frame& frame) {
  frame_ = frame;
  unsent_ = true;
  serviceSignals();
}

void Terminal::Impl::setCursor(int row, int col, bool visible, int size) {
  cursor_ = {row, col, visible, size};
  serviceSignals();
  refresh();
}

void Terminal::Impl::bell() {
  if (unsent_) refresh();
  WriteAll(STDOUT_FILENO, description_.bell);
}

void Terminal::Impl::refresh() {
  unsent_ = false;
  const std::string bytes = tooSmall_
                                ? painter_.update(TooSmallMessage(rows_, cols_), CursorPlace{})
                                : painter_.update(Fitted(frame_, rows_, cols_), cursorPlace());
  WriteAll(STDOUT_FILENO, bytes);
}

// The cursor shows where the program put it, if that is on the frame and on the terminal: a
// block from three scan lines up, otherwise a thin underline.
CursorPlace Terminal::Impl::cursorPlace() const {
  const auto& c = cursor_;
  const bool shown = c.visible && c.size > 0 && c.row >= 0 && c.col >= 0 &&
                     c.row < std::min(frame_.rows, rows_) && c.col < std::min(frame_.cols, cols_);
  if (!shown) return {};
  return {c.row, c.col, c.size >= 3 ? CursorLook::kBlock : CursorLook::kUnderline};
}

void Terminal::Impl::fitToTerminal() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows_ = size.ws_row;
    cols_ = size.ws_col;
  } else {
    rows_ = description_.rows;
    cols_ = description_.cols;
  }
  tooSmall_ = rows_ < kMinRows || cols_ < kMinCols;
  painter_.forget();
  refresh();
}

// Acts on the signals the handlers passed on.
void Terminal::Impl::serviceSignals() {
  const LoopSignals arrived = signals_.takeLoopSignals();
  if (arrived.stopped) {
    suspend();
  } else if (arrived.continued) {
    resume();
  } else if (arrived.resized) {
    fitToTerminal();
  }
}

// Ctrl-Z, typed or sent as SIGTSTP: give the terminal back, stop, and take it again on continue.
// A program without job control around it (an orphaned process group) is not stopped at all and
// simply carries on.
void Terminal::Impl::suspend() {
  signals_.leaveProgramMode();
  struct sigaction stopDefault {
  }, mine{};
  stopDefault.sa_handler = SIG_DFL;
  sigemptyset(&stopDefault.sa_mask);
  ::sigaction(SIGTSTP, &stopDefault, &mine);
  (void)::raise(SIGTSTP);  // the process stops here until SIGCONT
  ::sigaction(SIGTSTP, &mine, nullptr);
  resume();
}

// After a stop (ours, or SIGSTOP from outside): the shell may have changed the terminal's modes
// and drawn over the screen, so set the modes again and redraw everything.
void Terminal::Impl::resume() {
  signals_.takeLoopSignals();
  enterProgramMode();
  fitToTerminal();
}

void Terminal::Impl::hangUp() {
  shutdown(false);
  std::_Exit(128 + SIGHUP);
}

// Waits for input, a signal, or the end of the ESC delay when a key may be incomplete.
void Terminal::Impl::waitForInput() {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signals_.wakeFd(), POLLIN, 0}};
  const int ready = ::poll(fds, 2, decoder_.waitingForMore() ? escDelay_ : -1);
  if (ready == 0) decoder_.timeOut();
  if (ready <= 0) return;  // interrupted by a signal: the key loop looks at it
  if (fds[0].revents & POLLIN) {
    char bytes[4096];
    const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (n > 0) {
      decoder_.feed({bytes, static_cast<std::size_t>(n)});
      return;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    hangUp();  // the end of the input, or an error: the terminal is gone
  }
  if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) hangUp();
}

std::string Terminal::Impl::readKey() {
  for (;;) {
    serviceSignals();
    if (unsent_) refresh();
    const std::optional<std::string> key = decoder_.next();
    if (!key) {
      waitForInput();
      continue;
    }
    // Keys typed while only the size message shows would act on a screen nobody sees.
    if (tooSmall_) continue;
    if (*key == kIns) insert_ = !insert_;
    return *key;
  }
}

void Terminal::Impl::discardTypedKeys() {
  ::tcflush(STDIN_FILENO, TCIFLUSH);
  decoder_.discard();
}

Terminal::Terminal() {
  // Signal handling is process-wide.
  if (SignalHandling::active()) throw std::runtime_error("only one Terminal may exist at a time");
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    throw std::runtime_error("the program must run in a terminal");
  }
  impl_ = std::make_unique<Impl>();
}
Terminal::~Terminal() = default;
Console& Terminal::console() {
  return *impl_;
}
Keyboard& Terminal::keyboard() {
  return *impl_;
}
void Terminal::restore() {
  impl_->shutdown(true);
}

}  // namespace quorvane
