#include "terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "support/utf8.h"

namespace qv_e2e {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPoll = 20ms;

int ColourIndex(const VTermColor& c, bool isFg, bool bold) {
  if (isFg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
  if (!VTERM_COLOR_IS_INDEXED(&c)) return -2;  // a direct RGB colour: the program never sends one
  int idx = c.indexed.idx;
  if (isFg && bold && idx < 8) idx += 8;
  return idx;
}

void OnOutput(const char* bytes, size_t len, void* user) {
  // The emulator's answers to the program's queries go back through the master.
  int fd = *static_cast<int*>(user);
  while (len > 0) {
    ssize_t n = ::write(fd, bytes, len);
    if (n <= 0) return;
    bytes += n;
    len -= static_cast<size_t>(n);
  }
}

}  // namespace

struct SessionCallbacks {
  static int setTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<TerminalSession*>(user);
    if (prop == VTERM_PROP_ALTSCREEN) {
      if (self->altScreen_ && !value->boolean) ++self->altScreenExits_;
      self->altScreen_ = value->boolean;
    }
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = value->boolean;
    return 1;
  }
};

TerminalSession::TerminalSession(SessionOptions options)
    : rows_(options.rows), cols_(options.cols) {
  vt_ = vterm_new(rows_, cols_);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, OnOutput, &master_);
  screen_ = vterm_obtain_screen(vt_);
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks cb{};
    cb.settermprop = &SessionCallbacks::setTermProp;
    return cb;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);

  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows_);
  ws.ws_col = static_cast<unsigned short>(cols_);
  pid_ = forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  if (pid_ == 0) {
    // The child: a clean terminal environment, then the program. Signals start as a terminal
    // starts them, with their default actions and none blocked, whatever the test runner set;
    // faults leave no core file behind.
    if (::chdir(options.workDir.c_str()) != 0) _exit(126);
    for (int sig = 1; sig < NSIG; ++sig) ::signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LANGUAGE", "LINES", "COLUMNS",
                             "ESCDELAY", "TERMINFO", "TMUX", "NO_COLOR"}) {
      ::unsetenv(name);
    }
    ::setenv("TERM", options.term.c_str(), 1);
    ::setenv("LANG", options.lang.c_str(), 1);
    // ncurses keeps its memory at exit; the sanitizer build must not call that a leak.
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    for (const auto& [name, value] : options.env) ::setenv(name.c_str(), value.c_str(), 1);
    ::execl(options.binary.c_str(), options.binary.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

TerminalSession::~TerminalSession() {
  if (!exited_ && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  if (master_ >= 0) ::close(master_);
  vterm_free(vt_);
}

void TerminalSession::send(std::string_view bytes) {
  // One write, so the program's key decoder sees the whole sequence at once.
  ssize_t n = ::write(master_, bytes.data(), bytes.size());
  if (n != static_cast<ssize_t>(bytes.size())) {
    throw std::runtime_error("write to the pseudo-terminal failed");
  }
}

void TerminalSession::press(std::string_view key) {
  send(key);
}

void TerminalSession::pressEsc() {
  send(keys::kEsc);
}

std::size_t TerminalSession::pump(std::chrono::milliseconds wait) {
  if (eof_) {
    std::this_thread::sleep_for(wait);
    return 0;
  }
  pollfd pfd{master_, POLLIN, 0};
  int ready = ::poll(&pfd, 1, static_cast<int>(wait.count()));
  if (ready <= 0) return 0;
  std::size_t total = 0;
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(master_, buf, sizeof buf);
    if (n > 0) {
      vterm_input_write(vt_, buf, static_cast<size_t>(n));
      total += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // EAGAIN: drained for now. EIO or 0: the program has gone and the terminal is closed.
    if (n == 0 || errno != EAGAIN) eof_ = true;
    break;
  }
  bytesReceived_ += total;
  return total;
}

bool TerminalSession::waitForText(std::string_view text, std::chrono::milliseconds timeout) {
  return waitUntil([&] { return screenContains(text); }, timeout);
}

bool TerminalSession::waitUntil(const std::function<bool()>& done,
                                std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!done()) {
    if (Clock::now() >= deadline || eof_) return done();
    pump(kPoll);
  }
  return true;
}

CellView TerminalSession::cell(int row, int col) const {
  CellView view;
  VTermScreenCell c{};
  if (row < 1 || row > rows_ || col < 1 || col > cols_ ||
      !vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &c)) {
    return view;
  }
  if (c.chars[0] == 0) {
    view.text.push_back(' ');  // an erased cell
  } else {
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i) {
      if (c.chars[i] != static_cast<std::uint32_t>(-1))
        quorvane::test::AppendUtf8(view.text, c.chars[i]);
    }
  }
  view.bold = c.attrs.bold;
  view.blink = c.attrs.blink;
  view.reverse = c.attrs.reverse;
  view.fg = ColourIndex(c.fg, true, view.bold);
  view.bg = ColourIndex(c.bg, false, false);
  return view;
}

std::string TerminalSession::text(int row, int col, int length) const {
  std::string out;
  for (int c = col; c < col + length && c <= cols_; ++c) out += cell(row, c).text;
  return out;
}

std::string TerminalSession::rowText(int row) const {
  return text(row, 1, cols_);
}

bool TerminalSession::screenContains(std::string_view needle) const {
  for (int r = 1; r <= rows_; ++r) {
    if (rowText(r).find(needle) != std::string::npos) return true;
  }
  return false;
}

std::string TerminalSession::dump() const {
  std::string out;
  for (int r = 1; r <= rows_; ++r) out += rowText(r) + "\n";
  return out;
}

std::pair<int, int> TerminalSession::cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return {pos.row + 1, pos.col + 1};
}

void TerminalSession::resize(int rows, int cols) {
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  // The emulator first, so the redraw the program sends lands on a screen of the new size.
  rows_ = rows;
  cols_ = cols;
  vterm_set_size(vt_, rows, cols);
  if (::ioctl(master_, TIOCSWINSZ, &ws) != 0) {
    throw std::runtime_error(std::string("TIOCSWINSZ: ") + std::strerror(errno));
  }
}

void TerminalSession::scribble() {
  vterm_input_write(vt_, "\x1b[H\x1b[2J", 7);
}

bool TerminalSession::inLineMode() const {
  // The master reads the modes of the terminal the program has.
  termios modes{};
  if (::tcgetattr(master_, &modes) != 0) return false;
  return (modes.c_lflag & ICANON) != 0 && (modes.c_lflag & ECHO) != 0;
}

void TerminalSession::signal(int sig) {
  ::kill(pid_, sig);
}

int TerminalSession::waitExit(std::chrono::milliseconds timeout) {
  if (exited_) return exitStatus_;
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    // Keep reading, so a program writing its last words never blocks on a full terminal.
    pump(kPoll);
    int status = 0;
    pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      exited_ = true;
      exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
      // Whatever is still buffered in the terminal belongs to the final screen.
      while (pump(kPoll) > 0) {
      }
      return exitStatus_;
    }
  }
  return kTimedOut;
}

ScratchDir::ScratchDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "quorvane-e2e-XXXXXX").string();
  if (::mkdtemp(tmpl.data()) == nullptr) {
    throw std::runtime_error(std::string("mkdtemp: ") + std::strerror(errno));
  }
  path_ = tmpl;
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path ScratchDir::write(const std::string& name, std::string_view contents,
                                        bool executable) const {
  const auto file = path_ / name;
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  }
  if (executable) ::chmod(file.c_str(), 0755);
  return file;
}

int TerminalColourOf(int pcColour) {
  // PC order: black, blue, green, cyan, red, magenta, brown, light grey; the terminal's swaps
  // blue and red, cyan and yellow. Bit 3 is brightness in both.
  static constexpr int kSwap[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kSwap[pcColour & 7] | (pcColour & 8);
}

std::unique_ptr<TerminalSession> StartAtMainMenu(const ScratchDir& dir, SessionOptions options) {
  options.workDir = dir.path();
  auto session = std::make_unique<TerminalSession>(std::move(options));
  // A refresh is sent top to bottom: once the background's bottom border is there, all is.
  const TerminalSession& s = *session;
  EXPECT_TRUE(session->waitUntil([&] {
    return s.screenContains(" Main Menu ") && s.screenContains("5. Taldrex Access") &&
           s.cell(24, 40).text != " ";
  })) << session->dump();
  return session;
}

::testing::AssertionResult HasColours(const TerminalSession& s, int row, int col, int pcFg,
                                      int pcBg) {
  const CellView c = s.cell(row, col);
  const int fg = TerminalColourOf(pcFg);
  const int bg = TerminalColourOf(pcBg);
  if (c.fg == fg && c.bg == bg) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "cell (" << row << ", " << col << ") \"" << c.text << "\" has terminal colours " << c.fg
         << " on " << c.bg << ", expected " << fg << " on " << bg;
}

::testing::AssertionResult ShowsText(TerminalSession& s, int row, int col, std::string_view text) {
  // The text is compared cell by cell, so its length in cells is that of its characters.
  int cells = 0;
  for (unsigned char ch : text) cells += (ch & 0xC0) != 0x80;
  if (s.waitUntil([&] { return s.text(row, col, cells) == text; })) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "at (" << row << ", " << col << ") shows \"" << s.text(row, col, cells)
         << "\", expected \"" << text << "\"\n"
         << s.dump();
}

::testing::AssertionResult ShowsColours(TerminalSession& s, int row, int col, int pcFg, int pcBg) {
  if (s.waitUntil([&] { return HasColours(s, row, col, pcFg, pcBg); })) {
    return ::testing::AssertionSuccess();
  }
  return HasColours(s, row, col, pcFg, pcBg) << "\n" << s.dump();
}

::testing::AssertionResult ShowsCursorAt(TerminalSession& s, int row, int col) {
  const std::pair<int, int> want{row, col};
  if (s.waitUntil([&] { return s.cursor() == want; })) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the cursor is at (" << s.cursor().first << ", " << s.cursor().second << "), expected ("
         << row << ", " << col << ")\n"
         << s.dump();
}

::testing::AssertionResult ShowsNoMore(TerminalSession& s, std::string_view text) {
  if (s.waitUntil([&] { return !s.screenContains(text); })) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "still shows \"" << text << "\"\n" << s.dump();
}

}  // namespace qv_e2e
