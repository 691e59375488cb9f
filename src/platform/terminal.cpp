// The terminal backend: all curses state, the signal handling and the key loop live here.
#include "platform/terminal.h"

#define NCURSES_NOMACROS  // no curses macros named like standard members (clear, erase, move)
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "platform/colour_map.h"
#include "platform/cp437.h"
#include "platform/key_decoder.h"
#include "platform/narrow_glyphs.h"

namespace quorvane {
namespace {

constexpr int kMinRows = 25;
constexpr int kMinCols = 80;
constexpr wint_t kCtrlZ = 0x1A;
constexpr char kTooSmall[] = "QUORVANE needs a terminal of at least 80 x 25";

// Signals that mean a fault and signals the key loop acts on; the rest of kHandled end the
// program.
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE};
constexpr int kLoopSignals[] = {SIGWINCH, SIGTSTP, SIGCONT};
constexpr int kHandledCount = 11;
constexpr int kHandled[kHandledCount] = {SIGTERM, SIGINT, SIGHUP,   SIGQUIT, SIGSEGV, SIGABRT,
                                         SIGBUS,  SIGFPE, SIGWINCH, SIGTSTP, SIGCONT};

// What the signal handlers need. Handlers can reach no object, so this is the program's one
// piece of process-wide state; it is filled while a Terminal exists and read only by handlers.
struct SignalShared {
  bool exists = false;                    // a Terminal exists
  volatile sig_atomic_t programMode = 0;  // the terminal is in full-screen raw mode
  int wakeFd = -1;                        // write end of the key loop's self-pipe
  termios shellModes{};
  bool haveShellModes = false;
  char leave[512] = {};  // bytes that take the terminal out of full-screen mode
  std::size_t leaveLength = 0;
  struct sigaction previous[kHandledCount] = {};
};
SignalShared gShared;

// Async-signal-safe: writes the leaving sequence and puts back the shell's terminal modes.
void LeaveProgramMode() {
  if (!gShared.programMode) return;
  gShared.programMode = 0;
  const char* p = gShared.leave;
  std::size_t left = gShared.leaveLength;
  while (left > 0) {
    ssize_t n = ::write(STDOUT_FILENO, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (gShared.haveShellModes) ::tcsetattr(STDOUT_FILENO, TCSANOW, &gShared.shellModes);
}

void OnEndSignal(int sig) {
  LeaveProgramMode();
  ::_exit(128 + sig);
}

void OnCrashSignal(int sig) {
  LeaveProgramMode();
  // Hand the fault to whoever handled it before (the default action, or a sanitizer's report).
  for (int i = 0; i < kHandledCount; ++i) {
    if (kHandled[i] == sig) ::sigaction(sig, &gShared.previous[i], nullptr);
  }
  ::raise(sig);
}

void OnLoopSignal(int sig) {
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(sig);
  if (gShared.wakeFd >= 0) (void)!::write(gShared.wakeFd, &byte, 1);
  errno = saved;
}

void InstallHandlers() {
  for (int i = 0; i < kHandledCount; ++i) {
    const int sig = kHandled[i];
    struct sigaction sa {};
    if (std::find(std::begin(kLoopSignals), std::end(kLoopSignals), sig) !=
        std::end(kLoopSignals)) {
      sa.sa_handler = OnLoopSignal;
      sigemptyset(&sa.sa_mask);
      sa.sa_flags = SA_RESTART;
    } else if (std::find(std::begin(kCrashSignals), std::end(kCrashSignals), sig) !=
               std::end(kCrashSignals)) {
      sa.sa_handler = OnCrashSignal;
      sigfillset(&sa.sa_mask);
      sa.sa_flags = SA_NODEFER;  // the re-raise reaches the previous handler at once
    } else {
      sa.sa_handler = OnEndSignal;
      sigfillset(&sa.sa_mask);
    }
    ::sigaction(sig, &sa, &gShared.previous[i]);
  }
}

void RestoreHandlers() {
  for (int i = 0; i < kHandledCount; ++i) ::sigaction(kHandled[i], &gShared.previous[i], nullptr);
}

// A terminfo string capability, or empty when the terminal has none.
std::string Capability(const char* name) {
  const char* value = ::tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

void WriteToTerminal(const std::string& bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(STDOUT_FILENO, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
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

  void shutdown(bool clearScreen);

 private:
  void serviceSignals();
  void waitForInput();
  [[noreturn]] void hangUp();
  void suspend();
  void resume();
  void fitToTerminal();
  void redrawAll();
  void paint(bool all);
  void applyCursor();
  void sendToTerminal();

  SCREEN* screen_ = nullptr;
  int wake_[2] = {-1, -1};
  bool done_ = false;

  bool utf8_ = false;
  ColourDepth depth_ = ColourDepth::kNone;
  std::array<wchar_t, 256> wideGlyphs_{};
  std::string setShape_, resetShape_, clearScreen_;

  Frame last_;     // the last frame the program presented
  Frame painted_;  // what curses holds; empty when it must be painted whole
  bool tooSmall_ = false;
  struct {
    int row = 0, col = 0;
    bool visible = false;
    int size = 0;
  } cursor_;
  int shownVisibility_ = -1;  // curs_set value last sent
  int shownShape_ = 0;        // cursor shape last sent with Ss, 0 for none

  bool insert_ = false;
  int idleWakeups_ = 0;
};

Terminal::Impl::Impl() {
  if (gShared.exists) throw std::runtime_error("only one Terminal may exist at a time");
  // Only the character encoding: numbers must keep reading and printing the same everywhere.
  std::setlocale(LC_CTYPE, "");
  utf8_ = std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0;
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    throw std::runtime_error("QUORVANE must run in a terminal");
  }
  if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::system_error(errno, std::generic_category(), "pipe");
  }
  gShared.wakeFd = wake_[1];
  gShared.haveShellModes = ::tcgetattr(STDOUT_FILENO, &gShared.shellModes) == 0;
  gShared.leaveLength = 0;
  // Installed before curses starts, so that curses keeps its own handlers out.
  InstallHandlers();
  ::use_tioctl(TRUE);  // the size comes from the terminal, not from LINES and COLUMNS
  screen_ = ::newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    RestoreHandlers();
    ::close(wake_[0]);
    ::close(wake_[1]);
    gShared.wakeFd = -1;
    const char* term = std::getenv("TERM");
    throw std::runtime_error(std::string("cannot use the terminal type ") +
                             (term ? term : "(none)"));
  }
  gShared.exists = true;

  if (std::getenv("ESCDELAY") == nullptr) ::set_escdelay(25);
  ::raw();
  ::noecho();
  ::nonl();
  ::intrflush(stdscr, FALSE);
  ::keypad(stdscr, TRUE);
  ::wtimeout(stdscr, 0);  // reads never block inside curses: the key loop waits in poll
  ::leaveok(stdscr, FALSE);
  ::scrollok(stdscr, FALSE);
  // Home and End as some terminals (tmux among them) send them.
  ::define_key("\033[1~", KEY_HOME);
  ::define_key("\033[4~", KEY_END);

  if (::has_colors() && ::start_color() == OK) {
    depth_ = ChooseColourDepth(true, COLORS, COLOR_PAIRS);
    if (depth_ != ColourDepth::kNone) {
      // Pair 0 is light grey on black, sent as such rather than the terminal's own default.
      ::assume_default_colors(COLOR_WHITE, COLOR_BLACK);
      for (int pair = 1; pair < ColourPairCount(depth_); ++pair) {
        const PairColours colours = ColoursOfPair(pair, depth_);
        ::init_pair(static_cast<short>(pair), static_cast<short>(colours.foreground),
                    static_cast<short>(colours.background));
      }
    }
  }

  // The glyph of every byte. Anything that is not one printable cell wide in this locale (and
  // never a control character) takes its narrow form instead.
  for (int b = 0; b < 256; ++b) {
    const char32_t cp = Cp437ToUnicode(static_cast<std::uint8_t>(b));
    const bool printable =
        cp >= 0x20 && !(cp >= 0x7F && cp < 0xA0) && ::wcwidth(static_cast<wchar_t>(cp)) == 1;
    wideGlyphs_[b] = printable
                         ? static_cast<wchar_t>(cp)
                         : static_cast<wchar_t>(NarrowGlyphOf(static_cast<std::uint8_t>(b)).ascii);
  }

  setShape_ = Capability("Ss");
  resetShape_ = Capability("Se");
  clearScreen_ = Capability("clear");
  std::string leave = resetShape_ + Capability("sgr0") + Capability("cnorm") + Capability("rmkx");
  const std::string exitFullScreen = Capability("rmcup");
  leave += exitFullScreen.empty() ? std::string("\r\n") : exitFullScreen;
  gShared.leaveLength = std::min(leave.size(), sizeof gShared.leave);
  std::memcpy(gShared.leave, leave.data(), gShared.leaveLength);
  gShared.programMode = 1;

  fitToTerminal();
}

void Terminal::Impl::shutdown(bool clearScreen) {
  if (done_) return;
  done_ = true;
  gShared.programMode = 0;
  RestoreHandlers();
  if (!resetShape_.empty()) WriteToTerminal(resetShape_);
  ::curs_set(1);
  ::endwin();
  if (clearScreen && !clearScreen_.empty()) WriteToTerminal(clearScreen_);
  ::delscreen(screen_);
  screen_ = nullptr;
  gShared.wakeFd = -1;
  ::close(wake_[0]);
  ::close(wake_[1]);
  gShared.exists = false;
}

void Terminal::Impl::present(const Frame& frame) {
  last_ = frame;
  serviceSignals();
  if (tooSmall_) return;
  paint(false);
  applyCursor();
  sendToTerminal();
}

void Terminal::Impl::setCursor(int row, int col, bool visible, int size) {
  cursor_ = {row, col, visible, size};
  serviceSignals();
  if (tooSmall_) return;
  applyCursor();
  sendToTerminal();
}

void Terminal::Impl::bell() {
  ::beep();
}

// Paints the cells of the last frame that differ from what curses holds, in runs per row.
void Terminal::Impl::paint(bool all) {
  all = all || painted_.rows != last_.rows || painted_.cols != last_.cols;
  const int rows = std::min(last_.rows, LINES);
  const int cols = std::min(last_.cols, COLS);
  std::vector<cchar_t> wide;
  std::vector<chtype> narrow;
  for (int r = 0; r < rows; ++r) {
    int c = 0;
    while (c < cols) {
      auto changed = [&](int col) { return all || !(last_.at(r, col) == painted_.at(r, col)); };
      if (!changed(c)) {
        ++c;
        continue;
      }
      const int start = c;
      wide.clear();
      narrow.clear();
      for (; c < cols && changed(c); ++c) {
        const Cell cell = last_.at(r, c);
        const CellLook look = LookOf(cell.attr, depth_);
        attr_t attrs = A_NORMAL;
        if (look.bold) attrs |= A_BOLD;
        if (look.blink) attrs |= A_BLINK;
        if (look.reverse) attrs |= A_REVERSE;
        if (utf8_) {
          const wchar_t text[2] = {wideGlyphs_[cell.ch], L'\0'};
          cchar_t cc{};
          ::setcchar(&cc, text, attrs, static_cast<short>(look.pair), nullptr);
          wide.push_back(cc);
        } else {
          const NarrowGlyph glyph = NarrowGlyphOf(cell.ch);
          chtype ch = glyph.acs != 0 ? NCURSES_ACS(glyph.acs)
                                     : static_cast<chtype>(static_cast<unsigned char>(glyph.ascii));
          narrow.push_back(ch | attrs | static_cast<chtype>(COLOR_PAIR(look.pair)));
        }
      }
      if (utf8_) {
        ::mvwadd_wchnstr(stdscr, r, start, wide.data(), static_cast<int>(wide.size()));
      } else {
        ::mvwaddchnstr(stdscr, r, start, narrow.data(), static_cast<int>(narrow.size()));
      }
    }
  }
  painted_ = last_;
}

void Terminal::Impl::applyCursor() {
  int visibility = 0;
  if (!tooSmall_ && cursor_.visible && cursor_.size > 0 && cursor_.row >= 0 && cursor_.col >= 0 &&
      cursor_.row < std::min(last_.rows, LINES) && cursor_.col < std::min(last_.cols, COLS)) {
    visibility = cursor_.size >= 3 ? 2 : 1;  // a block from three scan lines up, else thin
  }
  if (visibility != 0) ::wmove(stdscr, cursor_.row, cursor_.col);
  if (visibility != shownVisibility_) {
    if (::curs_set(visibility) == ERR && visibility == 2) ::curs_set(1);
    shownVisibility_ = visibility;
  }
}

// Sends what curses holds, then the cursor shape, which curses does not know about.
void Terminal::Impl::sendToTerminal() {
  ::wnoutrefresh(stdscr);
  ::doupdate();
  if (shownVisibility_ <= 0 || setShape_.empty()) return;
  const int shape = shownVisibility_ == 2 ? 2 : 4;  // steady block, steady underline
  if (shape != shownShape_) {
    WriteToTerminal(::tiparm(setShape_.c_str(), shape));
    shownShape_ = shape;
  }
}

void Terminal::Impl::fitToTerminal() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
      (size.ws_row != LINES || size.ws_col != COLS)) {
    ::resize_term(size.ws_row, size.ws_col);
  }
  redrawAll();
}

void Terminal::Impl::redrawAll() {
  tooSmall_ = LINES < kMinRows || COLS < kMinCols;
  ::werase(stdscr);
  painted_ = Frame();
  if (tooSmall_) {
    ::mvwaddnstr(stdscr, 0, 0, kTooSmall, -1);
    if (shownVisibility_ != 0) ::curs_set(0);
    shownVisibility_ = 0;
  } else {
    paint(true);
    applyCursor();
  }
  ::clearok(curscr, TRUE);  // what the terminal shows is unknown: send every cell
  shownShape_ = 0;
  sendToTerminal();
}

// Acts on the signals the handlers passed on through the self-pipe.
void Terminal::Impl::serviceSignals() {
  bool resized = false, stop = false, continued = false;
  unsigned char bytes[64];
  ssize_t n;
  while ((n = ::read(wake_[0], bytes, sizeof bytes)) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      if (bytes[i] == SIGWINCH) resized = true;
      if (bytes[i] == SIGTSTP) stop = true;
      if (bytes[i] == SIGCONT) continued = true;
    }
  }
  if (stop) {
    suspend();
  } else if (continued) {
    resume();
  } else if (resized) {
    fitToTerminal();
  }
}

// Ctrl-Z, typed or sent as SIGTSTP: give the terminal back, stop, and take it again on continue.
// A program without job control around it (an orphaned process group) is not stopped at all and
// simply carries on.
void Terminal::Impl::suspend() {
  if (!resetShape_.empty()) WriteToTerminal(resetShape_);
  ::endwin();
  gShared.programMode = 0;
  struct sigaction stopDefault {
  }, mine{};
  stopDefault.sa_handler = SIG_DFL;
  sigemptyset(&stopDefault.sa_mask);
  ::sigaction(SIGTSTP, &stopDefault, &mine);
  ::raise(SIGTSTP);  // the process stops here until SIGCONT
  ::sigaction(SIGTSTP, &mine, nullptr);
  gShared.programMode = 1;
  resume();
}

// After a stop (ours or SIGSTOP from outside): the shell may have changed the terminal's modes
// and drawn over the screen, so set the modes again and redraw everything.
void Terminal::Impl::resume() {
  unsigned char bytes[64];
  while (::read(wake_[0], bytes, sizeof bytes) > 0) {
  }
  if (!::isendwin()) ::reset_prog_mode();
  shownVisibility_ = -1;
  fitToTerminal();
}

void Terminal::Impl::hangUp() {
  shutdown(false);
  std::_Exit(128 + SIGHUP);
}

// Blocks until the terminal has input or a signal arrives.
void Terminal::Impl::waitForInput() {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_[0], POLLIN, 0}};
  if (::poll(fds, 2, -1) < 0) return;  // interrupted by a signal: the key loop looks at it
  if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) hangUp();
  // Input that keeps being ready without giving a key is a terminal at its end.
  if ((fds[0].revents & POLLIN) && ++idleWakeups_ > 100) hangUp();
}

std::string Terminal::Impl::readKey() {
  for (;;) {
    serviceSignals();
    wint_t ch = 0;
    const int got = ::wget_wch(stdscr, &ch);
    if (got == ERR) {
      waitForInput();
      continue;
    }
    idleWakeups_ = 0;
    std::string key;
    if (got == KEY_CODE_YES) {
      if (ch == KEY_RESIZE) {
        fitToTerminal();
        continue;
      }
      key = KeyFromCursesCode(static_cast<int>(ch));
    } else if (ch == kCtrlZ) {
      // Raw mode passes Ctrl-Z on as a character; it suspends, as it does in any shell program.
      suspend();
      continue;
    } else {
      key = KeyFromCharacter(static_cast<char32_t>(ch));
    }
    // Keys typed while only the size message shows would act on a screen nobody sees.
    if (key.empty() || tooSmall_) continue;
    if (key == kIns) insert_ = !insert_;
    return key;
  }
}

Terminal::Terminal() : impl_(std::make_unique<Impl>()) {}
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
