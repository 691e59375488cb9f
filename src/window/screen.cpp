// The virtual window library: window table, stacking order, text output and screen composition.
#include "window/screen.h"

#include <algorithm>
#include <new>

#include "platform/text_attribute.h"

namespace quorvane {
namespace {

// The operations below keep occupied slots in one run from slot 0, so loops over the stack stop at
// the first kEmptySlot.
constexpr std::uint8_t kEmptySlot = 255;
static_assert(kEmptySlot >= Screen::kMaxHandles, "the empty mark is no window handle");
// SetWindowTitle keeps at most this many characters.
constexpr int kMaxTitle = 70;
constexpr std::uint8_t kBlank = ' ';

// Row, column and size arguments must lie in 1..255.
bool Valid(int v) {
  return v >= 1 && v <= 255;
}

// Foreground in the low four bits, background times 16 in the high four, and a foreground of 16 or
// more sets bit 7: Compose(14, 1) is 0x1E, Compose(18, 0) is 0x82.
std::uint8_t Compose(int fg, int bg) {
  return static_cast<std::uint8_t>((fg & 15) | ((bg & 15) * 16) | ((fg & 16) != 0 ? 128 : 0));
}

// Blink comes back as 16 added to the foreground, the form Compose takes.
void Decompose(std::uint8_t attribute, int& fg, int& bg) {
  fg = ForegroundOf(attribute) + (Blinks(attribute) ? 16 : 0);
  bg = BackgroundOf(attribute);
}

}  // namespace

// Every stacking slot starts empty. Styles 1 to 4 get their eight border characters here and
// cannot be changed later; styles 5 to 9 come from SetBorderChars.
Screen::Screen(Console& console) : console_(console) {
  stacking_.fill(kEmptySlot);
  borderSets_[1] = {218, 196, 191, 179, 179, 192, 196, 217};
  borderSets_[2] = {201, 205, 187, 186, 186, 200, 205, 188};
  borderSets_[3] = {214, 196, 183, 186, 186, 211, 196, 189};
  borderSets_[4] = {213, 205, 184, 179, 179, 212, 205, 190};
}

// Null for a handle out of range or a closed window. Handle 0 is the background made by
// CreateScreen, which several setters below refuse to change.
Screen::WindowRecord* Screen::find(WindowHandle h) {
  if (h < 0 || h >= kMaxHandles || !table_[h].open) return nullptr;
  return &table_[h];
}

const Screen::WindowRecord* Screen::find(WindowHandle h) const {
  if (h < 0 || h >= kMaxHandles || !table_[h].open) return nullptr;
  return &table_[h];
}

// A monochrome screen knows light and black only: text brighter than its background becomes light
// on black, darker text black on light, and equal brightness black on black. Blink and intensity
// stay.
std::uint8_t Screen::mapped(std::uint8_t a) const {
  // When the two brightnesses are equal the result is 0, so the kept bits go as well.
  if (!monochrome_) return a;
  const auto keep = static_cast<std::uint8_t>(a & 0x88);
  const int f = ForegroundBrightness(a);
  const int b = BackgroundBrightness(a);
  if (b < f) return keep | 0x07;
  if (b > f) return keep | 0x70;
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Screen and window lifetime

void Screen::WindowMemoryNeeded(int rows, int cols, std::int32_t& bytes, int& failed) {
  // Only reports a size; nothing is allocated. A 25 x 80 window needs 25 * 80 * 2 + 16 = 4016
  // bytes. On failure `bytes` is not touched.
  if (Valid(rows) && Valid(cols) && rows * cols * 2 <= 65504) {
    bytes = rows * cols * 2 + 16;
    failed = 0;
  } else {
    failed = -1;
  }
}

// Builds the background, handle 0, which fills the screen and takes stacking slot 0, so it is
// drawn first and every window lies over it. Errors: 1 for a size outside 1..255, 3 when rows *
// cols * 2 + 15 exceeds 65535 (200 x 200 gives 80015), 2 when memory runs out.
void Screen::CreateScreen(int rows, int cols, int& err) {
  WindowRecord& bg = table_[0];
  if (!Valid(rows)) {
    err = 1;
    return;
  }
  bg.rows = rows;
  bg.viewHeight = rows;
  if (!Valid(cols)) {
    err = 1;
    return;
  }
  bg.cols = cols;
  bg.viewWidth = cols;
  if (rows * cols * 2 + 15 > 65535) {
    err = 3;
    return;
  }
  try {
    bg.buffer.assign(static_cast<std::size_t>(rows) * cols, Cell{});
    composition_ = Frame(rows, cols);
  } catch (const std::bad_alloc&) {
    bg.buffer = {};
    err = 2;
    return;
  }
  bg.attribute = 0x07;
  bg.cursorRow = bg.cursorCol = bg.cursorSize = 0;
  bg.viewOriginRow = bg.viewOriginCol = 0;
  bg.screenTop = bg.screenLeft = 0;
  bg.title.clear();
  bg.shadowChar = 0;
  bg.hidden = false;
  bg.scroll = true;
  stacking_[0] = 0;
  bg.open = true;
  // Blanks in 0x07 as mapped now, so in monochrome mode the cells are already converted.
  clearBuffer(bg);
  // A standard colour adapter: eight scan lines per cell.
  cellHeight_ = 8;
  err = 0;
}

void Screen::CreateWindow(int vrows, int vcols, int top, int left, int bottom, int right,
                          WindowHandle& h, int& err) {
  // The first empty stacking slot lies just past the occupied ones, so a new window starts on top.
  // Its handle is the lowest closed one from 1 up; handle 0 stays the background's.
  const auto slot = std::find(stacking_.begin(), stacking_.end(), kEmptySlot);
  WindowHandle candidate = 1;
  while (candidate < kMaxHandles && table_[candidate].open) ++candidate;
  if (slot == stacking_.end() || candidate == kMaxHandles) {
    err = 1;
    return;
  }
  // `h` is set here, before the remaining checks, which give 2 for a size or edge outside 1..255
  // or reversed edges, 4 for a buffer too large and 3 when memory runs out.
  h = candidate;
  WindowRecord& w = table_[candidate];
  if (!Valid(vrows) || !Valid(vcols)) {
    err = 2;
    return;
  }
  if (!Valid(left) || !Valid(right) || right < left) {
    err = 2;
    return;
  }
  // Edges are 1-based and inclusive and stored 0-based: top 3, left 10, bottom 7, right 49 gives a
  // 5 x 40 view at screenTop 2, screenLeft 9. The buffer may be larger than the view; drawWindow
  // cuts off what falls outside the screen.
  w.viewWidth = right - left + 1;
  w.screenLeft = left - 1;
  if (!Valid(top) || !Valid(bottom) || bottom < top) {
    err = 2;
    return;
  }
  w.viewHeight = bottom - top + 1;
  w.screenTop = top - 1;
  w.cursorRow = w.cursorCol = w.cursorSize = 0;
  w.viewOriginRow = w.viewOriginCol = 0;
  w.attribute = 0x07;
  w.title.clear();
  w.shadowChar = 0;
  w.hidden = false;
  w.scroll = false;
  // Border style and the border, title and shadow attributes keep what the record last held.
  if (vrows * vcols * 2 + 15 > 65535) {
    err = 4;
    return;
  }
  w.rows = vrows;
  w.cols = vcols;
  try {
    w.buffer.assign(static_cast<std::size_t>(vrows) * vcols, Cell{kBlank, 0x07});
  } catch (const std::bad_alloc&) {
    w.buffer = {};
    err = 3;
    return;
  }
  *slot = static_cast<std::uint8_t>(candidate);
  w.open = true;
  err = 0;
}

// Starts at slot 1, so the background in slot 0 is never removed; later entries move down one and
// the last slot becomes empty, keeping the stack in one run.
void Screen::removeFromStacking(WindowHandle h) {
  for (int slot = 1; slot < kMaxHandles; ++slot) {
    if (stacking_[slot] == h) {
      std::copy(stacking_.begin() + slot + 1, stacking_.end(), stacking_.begin() + slot);
      stacking_[kMaxHandles - 1] = kEmptySlot;
      return;
    }
  }
}

void Screen::CloseWindow(WindowHandle h) {
  WindowRecord* w = find(h);
  // Unknown handles and the background are ignored; only the buffer and the open flag are cleared.
  if (w == nullptr || h == 0) return;
  w->buffer = {};
  w->open = false;
  removeFromStacking(h);
}

void Screen::CloseAllWindows() {
  // Walks the occupied run from slot 0, background included, so RefreshScreen shows nothing until
  // CreateScreen runs again.
  for (auto& slot : stacking_) {
    if (slot == kEmptySlot) break;
    table_[slot].open = false;
    table_[slot].buffer = {};
    slot = kEmptySlot;
  }
  composition_ = Frame();
  // Back to the normal two-line cursor; the screen itself keeps what it shows.
  console_.setCursor(cursorRow_, cursorCol_, true, 2);
}

// ---------------------------------------------------------------------------------------------
// Window properties

void Screen::SetWindowColor(WindowHandle h, int fg, int bg) {
  // Applies to text written from now on; cells already in the buffer keep their attribute.
  if (WindowRecord* w = find(h)) w->attribute = Compose(fg, bg);
}

void Screen::GetWindowColor(WindowHandle h, int& fg, int& bg) const {
  if (const WindowRecord* w = find(h)) Decompose(w->attribute, fg, bg);
}

void Screen::SetWindowBorder(WindowHandle h, int style, int fg, int bg) {
  WindowRecord* w = find(h);
  // Style 0 means no border in drawWindow; other styles draw from borderSets_.
  if (w == nullptr || h == 0 || style < 0 || style > 9) return;
  w->borderStyle = style;
  w->borderAttribute = Compose(fg, bg);
}

void Screen::GetWindowBorder(WindowHandle h, int& style, int& fg, int& bg) const {
  if (const WindowRecord* w = find(h)) {
    style = w->borderStyle;
    Decompose(w->borderAttribute, fg, bg);
  }
}

void Screen::SetWindowShadow(WindowHandle h, const std::string& s, int fg, int bg) {
  WindowRecord* w = find(h);
  if (w == nullptr || h == 0) return;
  // Only the first character counts; an empty string stores 0, which turns the shadow off in
  // drawWindow.
  w->shadowChar = s.empty() ? 0 : static_cast<std::uint8_t>(s[0]);
  w->shadowAttribute = Compose(fg, bg);
}

void Screen::GetWindowShadow(WindowHandle h, std::string& s, int& fg, int& bg) const {
  if (const WindowRecord* w = find(h)) {
    // Only the first character of a caller's non-empty string is overwritten.
    if (!s.empty()) s[0] = static_cast<char>(w->shadowChar);
    Decompose(w->shadowAttribute, fg, bg);
  }
}

void Screen::SetWindowTitle(WindowHandle h, const std::string& s, int fg, int bg) {
  WindowRecord* w = find(h);
  if (w == nullptr || h == 0) return;
  w->title = s.substr(0, kMaxTitle);
  w->titleAttribute = Compose(fg, bg);
}

void Screen::GetWindowTitle(WindowHandle h, std::string& s, int& length, int& fg, int& bg) const {
  if (const WindowRecord* w = find(h)) {
    length = static_cast<int>(w->title.size());
    // `length` reports the whole title, but only as many characters as `s` already holds are
    // copied.
    std::copy_n(w->title.begin(), std::min(s.size(), w->title.size()), s.begin());
    Decompose(w->titleAttribute, fg, bg);
  }
}

void Screen::SetWindowCursor(WindowHandle h, int size) {
  // The low byte of size, capped at the cell height: 300 becomes 44, then 8. Size 0 hides the
  // cursor when this is the top visible window.
  if (WindowRecord* w = find(h)) w->cursorSize = std::min(size & 0xFF, cellHeight_);
}

void Screen::GetWindowCursor(WindowHandle h, int& size) const {
  if (const WindowRecord* w = find(h)) size = w->cursorSize;
}

void Screen::SetWindowScroll(WindowHandle h, int flag) {
  if (WindowRecord* w = find(h)) w->scroll = flag != 0;
}

void Screen::GetWindowScroll(WindowHandle h, int& flag) const {
  // True is reported as -1, false as 0.
  if (const WindowRecord* w = find(h)) flag = w->scroll ? -1 : 0;
}

void Screen::SetWindowHidden(WindowHandle h, int flag) {
  if (WindowRecord* w = find(h)) w->hidden = flag != 0;
}

void Screen::GetWindowHidden(WindowHandle h, int& flag) const {
  if (const WindowRecord* w = find(h)) flag = w->hidden ? -1 : 0;
}

void Screen::LocateInWindow(WindowHandle h, int row, int col) {
  WindowRecord* w = find(h);
  // Bounded by the buffer, not the view. The row is applied before the column is checked, so a
  // good row with a bad column moves the row only.
  if (w == nullptr || !Valid(row) || row > w->rows) return;
  w->cursorRow = row - 1;
  if (!Valid(col) || col > w->cols) return;
  w->cursorCol = col - 1;
}

void Screen::GetLocationInWindow(WindowHandle h, int& row, int& col) const {
  if (const WindowRecord* w = find(h)) {
    row = w->cursorRow + 1;
    col = w->cursorCol + 1;
  }
}

void Screen::SetWindowView(WindowHandle h, int row, int col) {
  WindowRecord* w = find(h);
  if (w == nullptr || !Valid(row) || !Valid(col)) return;
  // The view must fit inside the buffer: with 10 rows and a view of 5, rows 1 to 6 are accepted.
  // The row takes effect before the column is checked.
  if (row - 1 + w->viewHeight > w->rows) return;
  w->viewOriginRow = row - 1;
  if (col - 1 + w->viewWidth > w->cols) return;
  w->viewOriginCol = col - 1;
}

void Screen::GetWindowView(WindowHandle h, int& row, int& col) const {
  if (const WindowRecord* w = find(h)) {
    row = w->viewOriginRow + 1;
    col = w->viewOriginCol + 1;
  }
}

void Screen::SetWindowViewSize(WindowHandle h, int rows, int cols) {
  WindowRecord* w = find(h);
  if (w == nullptr || h == 0 || !Valid(rows) || !Valid(cols)) return;
  if (cols > w->cols || rows > w->rows) return;
  w->viewWidth = cols;
  w->viewHeight = rows;
}

void Screen::GetWindowViewSize(WindowHandle h, int& rows, int& cols) const {
  if (const WindowRecord* w = find(h)) {
    rows = w->viewHeight;
    cols = w->viewWidth;
  }
}

void Screen::GetWindowSize(WindowHandle h, int& rows, int& cols) const {
  if (const WindowRecord* w = find(h)) {
    rows = w->rows;
    cols = w->cols;
  }
}

void Screen::MoveWindow(WindowHandle h, int top, int left) {
  WindowRecord* w = find(h);
  if (w == nullptr || h == 0 || !Valid(top) || !Valid(left)) return;
  // Leaves a column on the right and a row at the bottom for the border.
  if (left > table_[0].cols - w->viewWidth || top > table_[0].rows - w->viewHeight) return;
  // With 80 screen columns and a view 40 wide, left 40 is the largest accepted, ending the view at
  // column 79.
  w->screenTop = top - 1;
  w->screenLeft = left - 1;
}

void Screen::GetWindowPosition(WindowHandle h, int& top, int& left) const {
  if (const WindowRecord* w = find(h)) {
    top = w->screenTop + 1;
    left = w->screenLeft + 1;
  }
}

void Screen::GetTopWindow(WindowHandle& h) const {
  // The topmost window is the last occupied slot; `h` is left as it was when no slot is occupied.
  for (int slot = kMaxHandles - 1; slot >= 0; --slot) {
    if (stacking_[slot] != kEmptySlot) {
      h = stacking_[slot];
      return;
    }
  }
}

void Screen::BringWindowToTop(WindowHandle h) {
  if (find(h) == nullptr || h == 0) return;
  // Removal compacts the stack, so the first empty slot is just past the others and the window
  // ends up on top.
  removeFromStacking(h);
  for (int slot = 1; slot < kMaxHandles; ++slot) {
    if (stacking_[slot] == kEmptySlot) {
      stacking_[slot] = static_cast<std::uint8_t>(h);
      return;
    }
  }
}

void Screen::CopyWindowText(WindowHandle from, WindowHandle to) {
  const WindowRecord* source = find(from);
  WindowRecord* target = find(to);
  if (source == nullptr || target == nullptr) return;
  // Sizes must match; every cell, attribute included, is copied, while the target's cursor and
  // view stay.
  if (source->rows != target->rows || source->cols != target->cols) return;
  target->buffer = source->buffer;
}

void Screen::SetBorderChars(int style, const std::string& s) {
  // Only styles 5 to 9, with exactly eight characters in drawWindow's order: top-left corner, top
  // edge, top-right corner, left side, right side, bottom-left corner, bottom edge, bottom-right
  // corner.
  if (style < 5 || style > 9 || s.size() != 8) return;
  std::copy(s.begin(), s.end(), borderSets_[style].begin());
}

void Screen::GetBorderChars(int style, std::string& s) const {
  if (style < 5 || style > 9 || s.size() != 8) return;
  std::copy(borderSets_[style].begin(), borderSets_[style].end(), s.begin());
}

void Screen::SetMonochrome(int flag) {
  // Affects cells written afterwards, as mapped() runs when a cell is written, and border, shadow
  // and title at their next draw.
  monochrome_ = flag != 0;
}

// Without video memory there is no snow to avoid; the flag is kept and has no effect.
void Screen::SetSnowCheck(int flag) {
  snowCheck_ = flag != 0;
}

// ---------------------------------------------------------------------------------------------
// Text output

void Screen::clearBuffer(WindowRecord& w) {
  std::fill(w.buffer.begin(), w.buffer.end(), Cell{kBlank, mapped(w.attribute)});
}

void Screen::lineAdvance(WindowRecord& w) {
  w.cursorCol = 0;
  // On the last row a scrolling window moves every row up one and blanks the last; one without
  // scrolling stays on its last row, so further text overwrites it.
  if (w.cursorRow + 1 < w.rows) {
    ++w.cursorRow;
  } else if (w.scroll) {
    const auto cols = static_cast<std::ptrdiff_t>(w.cols);
    std::copy(w.buffer.begin() + cols, w.buffer.end(), w.buffer.begin());
    std::fill(w.buffer.end() - cols, w.buffer.end(), Cell{kBlank, mapped(w.attribute)});
  }
}

void Screen::outputChar(WindowRecord& w, std::uint8_t ch) {
  // Bytes 7 to 13 are controls: 13 returns to column 0, 10 moves down keeping the column, 8 steps
  // back within the row, 9 tabs, 12 clears without moving the cursor, 7 rings the bell, 11 is
  // ignored. Every other byte, 0 included, is a glyph.
  switch (ch) {
    case 13:
      w.cursorCol = 0;
      return;
    case 10: {
      const int col = w.cursorCol;
      lineAdvance(w);
      w.cursorCol = col;
      return;
    }
    case 8:
      if (w.cursorCol > 0) --w.cursorCol;
      return;
    case 9:
      // Blanks up to the next multiple of 8: from column 5 (0-based) three blanks reach column 8.
      // From the last column it starts a new line instead.
      if (w.cursorCol + 1 >= w.cols) {
        lineAdvance(w);
      } else {
        for (int n = 8 - w.cursorCol % 8; n > 0; --n) outputChar(w, kBlank);
      }
      return;
    case 12:
      clearBuffer(w);
      return;
    case 7:
      console_.bell();
      return;
    case 11:
      return;
    default:
      putGlyph(w, ch);
  }
}

void Screen::putGlyph(WindowRecord& w, std::uint8_t ch) {
  // At the last column the next line starts, scrolling or not as lineAdvance decides.
  w.buffer[static_cast<std::size_t>(w.cursorRow) * w.cols + w.cursorCol] =
      Cell{ch, mapped(w.attribute)};
  if (w.cursorCol + 1 < w.cols) {
    ++w.cursorCol;
  } else {
    lineAdvance(w);
  }
}

void Screen::ClearWindow(WindowHandle h) {
  if (WindowRecord* w = find(h)) clearBuffer(*w);
}

void Screen::PrintInWindow(WindowHandle h, const std::string& s) {
  WindowRecord* w = find(h);
  if (w == nullptr) return;
  for (char c : s) outputChar(*w, static_cast<std::uint8_t>(c));
}

void Screen::PrintLineInWindow(WindowHandle h, const std::string& s) {
  WindowRecord* w = find(h);
  if (w == nullptr) return;
  for (char c : s) outputChar(*w, static_cast<std::uint8_t>(c));
  // The next output starts at column 0 of the next row, or of a scrolled last row.
  lineAdvance(*w);
}

void Screen::PrintGlyphsInWindow(WindowHandle h, std::string_view s) {
  WindowRecord* w = find(h);
  if (w == nullptr) return;
  // Every byte, control codes included, is stored as a glyph, so bytes 7 to 13 in a name print as
  // they are.
  for (char c : s) putGlyph(*w, static_cast<std::uint8_t>(c));
}

void Screen::InsertCharInWindow(WindowHandle h) {
  WindowRecord* w = find(h);
  if (w == nullptr) return;
  const auto row = w->buffer.begin() + static_cast<std::ptrdiff_t>(w->cursorRow) * w->cols;
  // Only the cursor's row shifts right from the cursor; its last cell is lost and a blank takes
  // the cursor cell.
  std::copy_backward(row + w->cursorCol, row + w->cols - 1, row + w->cols);
  row[w->cursorCol] = Cell{kBlank, mapped(w->attribute)};
}

void Screen::DeleteCharInWindow(WindowHandle h) {
  WindowRecord* w = find(h);
  if (w == nullptr) return;
  const auto row = w->buffer.begin() + static_cast<std::ptrdiff_t>(w->cursorRow) * w->cols;
  std::copy(row + w->cursorCol + 1, row + w->cols, row + w->cursorCol);
  row[w->cols - 1] = Cell{kBlank, mapped(w->attribute)};
}

void Screen::InsertLineInWindow(WindowHandle h) {
  WindowRecord* w = find(h);
  if (w == nullptr) return;
  const auto cols = static_cast<std::ptrdiff_t>(w->cols);
  const auto from = w->buffer.begin() + w->cursorRow * cols;
  // Rows from the cursor's row down move one lower; the buffer's last row is lost and the cursor's
  // row is blanked.
  std::copy_backward(from, w->buffer.end() - cols, w->buffer.end());
  std::fill(from, from + cols, Cell{kBlank, mapped(w->attribute)});
}

void Screen::DeleteLineInWindow(WindowHandle h) {
  WindowRecord* w = find(h);
  if (w == nullptr) return;
  const auto cols = static_cast<std::ptrdiff_t>(w->cols);
  const auto from = w->buffer.begin() + w->cursorRow * cols;
  std::copy(from + cols, w->buffer.end(), from);
  std::fill(w->buffer.end() - cols, w->buffer.end(), Cell{kBlank, mapped(w->attribute)});
}

// ---------------------------------------------------------------------------------------------
// Composition

void Screen::put(int row, int col, Cell cell) {
  // Cells outside the frame are dropped; this is what clips windows at the screen's edge.
  if (row >= 0 && row < composition_.rows && col >= 0 && col < composition_.cols) {
    composition_.at(row, col) = cell;
  }
}

// Writes the view of the buffer, then border, shadow and title, each over what earlier windows
// left.
void Screen::drawWindow(const WindowRecord& w) {
  const int screenRows = composition_.rows;
  const int screenCols = composition_.cols;
  const int top = w.screenTop;
  const int left = w.screenLeft;
  const int vw = w.viewWidth;
  const int vh = w.viewHeight;

  // Contents. A view reaching past its buffer or the screen is cut at the edge.
  for (int i = 0; i < vh; ++i) {
    const int bufferRow = w.viewOriginRow + i;
    if (bufferRow >= w.rows) break;
    for (int j = 0; j < vw; ++j) {
      const int bufferCol = w.viewOriginCol + j;
      if (bufferCol >= w.cols) break;
      put(top + i, left + j, w.buffer[static_cast<std::size_t>(bufferRow) * w.cols + bufferCol]);
    }
  }

  bool bordered = false;
  // A border needs a style, two spare rows and columns on the screen and a column to its left; it
  // surrounds the view one cell out on each side.
  if (w.borderStyle != 0 && screenCols - vw >= 2 && left >= 1 && screenRows - vh >= 2) {
    if (top == 0) return;  // no room above: no border, shadow or title
    const auto& set = borderSets_[w.borderStyle];
    const std::uint8_t a = mapped(w.borderAttribute);
    put(top - 1, left - 1, {set[0], a});
    for (int j = 0; j < vw; ++j) put(top - 1, left + j, {set[1], a});
    put(top - 1, left + vw, {set[2], a});
    for (int i = 0; i < vh; ++i) {
      put(top + i, left - 1, {set[3], a});
      put(top + i, left + vw, {set[4], a});
    }
    put(top + vh, left - 1, {set[5], a});
    for (int j = 0; j < vw; ++j) put(top + vh, left + j, {set[6], a});
    put(top + vh, left + vw, {set[7], a});
    bordered = true;
  }

  // Needs a border and a third spare row and column. One cell wide, it falls one cell down and
  // right: the column after the right border, from the view's top row to the bottom border, and
  // the row under the bottom border up to that column.
  if (bordered && w.shadowChar != 0 && screenCols - vw >= 3 && screenRows - vh >= 3) {
    const std::uint8_t a = mapped(w.shadowAttribute);
    auto shade = [&](int row, int col) {
      if (row < 0 || row >= screenRows || col < 0 || col >= screenCols) return;
      Cell& cell = composition_.at(row, col);
      // Character 255 recolours what lies underneath; any other character covers it.
      if (w.shadowChar != 255) cell.ch = w.shadowChar;
      cell.attr = a;
    };
    for (int i = top; i <= top + vh; ++i) shade(i, left + vw + 1);
    for (int j = left; j <= left + vw + 1; ++j) shade(top + vh + 1, j);
  }

  // From the view's second column on the top border row, at most vw - 2 characters, so a view 40
  // wide shows 38; drawn even when the window has no border.
  if (!w.title.empty() && top >= 1 && vw >= 3) {
    const std::uint8_t a = mapped(w.titleAttribute);
    const int n = std::min(static_cast<int>(w.title.size()), vw - 2);
    for (int k = 0; k < n; ++k)
      put(top - 1, left + 1 + k, {static_cast<std::uint8_t>(w.title[k]), a});
  }
}

// Composes windows in stacking order, background first, hands the frame to the console, then
// places the cursor.
void Screen::RefreshScreen() {
  // Without a screen (before CreateScreen or after CloseAllWindows) there is nothing to show.
  if (!table_[0].open) return;

  WindowHandle cursorWindow = 0;
  for (std::uint8_t slot : stacking_) {
    // Hidden windows are skipped without ending the loop.
    if (slot >= kMaxHandles || !table_[slot].open) break;  // the empty mark is past every handle
    if (table_[slot].hidden) continue;
    drawWindow(table_[slot]);
    // The cursor follows the topmost visible window, or handle 0 when none is visible.
    cursorWindow = slot;
  }
  console_.present(composition_);

  const WindowRecord& w = table_[cursorWindow];
  const bool inView = w.cursorRow >= w.viewOriginRow &&
                      w.cursorRow < w.viewOriginRow + w.viewHeight &&
                      w.cursorCol >= w.viewOriginCol && w.cursorCol < w.viewOriginCol + w.viewWidth;
  // A window at screenTop 2, cursor on row 3, view origin 1 puts the cursor on screen row 4,
  // 0-based.
  const int row = w.screenTop + w.cursorRow - w.viewOriginRow;
  const int col = w.screenLeft + w.cursorCol - w.viewOriginCol;
  const bool onScreen = row >= 0 && row < composition_.rows && col >= 0 && col < composition_.cols;
  // A zero size, or a cursor outside the view or screen, hides the cursor at the last position
  // shown.
  if (w.cursorSize == 0 || !inView || !onScreen) {
    console_.setCursor(cursorRow_, cursorCol_, false, 0);
    return;
  }
  cursorRow_ = row;
  cursorCol_ = col;
  console_.setCursor(row, col, true, w.cursorSize);
}

}  // namespace quorvane
