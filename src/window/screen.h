// The virtual window library: up to fifteen text windows over a whole-screen background window.
// Programs write into each window's own buffer; nothing reaches the display until RefreshScreen
// composes every window, bottom to top, with its border, shadow and title, and presents the frame.
//
// Rows and columns are 1-based in every operation. Bad handles and out-of-range arguments are
// ignored silently, as the PC library did; only CreateScreen, CreateWindow and WindowMemoryNeeded
// report errors.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace quorvane {

using WindowHandle = std::int16_t;

// The shadow string of character 255: shadow cells keep their characters and only take the
// shadow's colours.
inline const std::string kRecolourShadow{"\xFF"};

class Screen {
 public:
  static constexpr int kMaxHandles = 16;  // 0 is the background window

  explicit Screen(Console& console);

  // Screen and window lifetime.
  static void WindowMemoryNeeded(int rows, int cols, std::int32_t& bytes, int& failed);
  void CreateScreen(int rows, int cols, int& err);
  void CreateWindow(int vrows, int vcols, int top, int left, int bottom, int right, WindowHandle& h,
                    int& err);
  void CloseWindow(WindowHandle h);
  void CloseAllWindows();

  // Window properties.
  void SetWindowColor(WindowHandle h, int fg, int bg);
  void GetWindowColor(WindowHandle h, int& fg, int& bg) const;
  void SetWindowBorder(WindowHandle h, int style, int fg, int bg);
  void GetWindowBorder(WindowHandle h, int& style, int& fg, int& bg) const;
  void SetWindowShadow(WindowHandle h, const std::string& s, int fg, int bg);
  void GetWindowShadow(WindowHandle h, std::string& s, int& fg, int& bg) const;
  void SetWindowTitle(WindowHandle h, const std::string& s, int fg, int bg);
  void GetWindowTitle(WindowHandle h, std::string& s, int& length, int& fg, int& bg) const;
  void SetWindowCursor(WindowHandle h, int size);
  void GetWindowCursor(WindowHandle h, int& size) const;
  void SetWindowScroll(WindowHandle h, int flag);
  void GetWindowScroll(WindowHandle h, int& flag) const;
  void SetWindowHidden(WindowHandle h, int flag);
  void GetWindowHidden(WindowHandle h, int& flag) const;
  void LocateInWindow(WindowHandle h, int row, int col);
  void GetLocationInWindow(WindowHandle h, int& row, int& col) const;
  void SetWindowView(WindowHandle h, int row, int col);
  void GetWindowView(WindowHandle h, int& row, int& col) const;
  void SetWindowViewSize(WindowHandle h, int rows, int cols);
  void GetWindowViewSize(WindowHandle h, int& rows, int& cols) const;
  void GetWindowSize(WindowHandle h, int& rows, int& cols) const;
  void MoveWindow(WindowHandle h, int top, int left);
  void GetWindowPosition(WindowHandle h, int& top, int& left) const;
  void GetTopWindow(WindowHandle& h) const;
  void BringWindowToTop(WindowHandle h);
  void CopyWindowText(WindowHandle from, WindowHandle to);
  void SetBorderChars(int style, const std::string& s);
  void GetBorderChars(int style, std::string& s) const;
  void SetMonochrome(int flag);
  void SetSnowCheck(int flag);

  // Text output and composition.
  void ClearWindow(WindowHandle h);
  void PrintInWindow(WindowHandle h, const std::string& s);
  void PrintLineInWindow(WindowHandle h, const std::string& s);
  // Like PrintInWindow, but every byte is written as its glyph, control bytes (7, 8, 10, 13 ...)
  // included: text read from a file can neither move the cursor, clear the window nor ring the
  // bell.
  void PrintGlyphsInWindow(WindowHandle h, std::string_view s);
  void InsertCharInWindow(WindowHandle h);
  void DeleteCharInWindow(WindowHandle h);
  void InsertLineInWindow(WindowHandle h);
  void DeleteLineInWindow(WindowHandle h);
  void RefreshScreen();

  // For tests and the terminal: the last composed frame and the cell height.
  const Frame& composition() const { return composition_; }
  int CellHeight() const { return cellHeight_; }

 private:
  struct WindowRecord {
    int cols = 0, rows = 0;
    std::uint8_t attribute = 0;
    int cursorRow = 0, cursorCol = 0, cursorSize = 0;
    std::vector<Cell> buffer;
    int viewWidth = 0, viewHeight = 0, viewOriginRow = 0, viewOriginCol = 0;
    int screenTop = 0, screenLeft = 0;
    int borderStyle = 0;
    std::uint8_t borderAttribute = 0;
    std::string title;
    std::uint8_t titleAttribute = 0;
    std::uint8_t shadowChar = 0;
    std::uint8_t shadowAttribute = 0;
    bool hidden = false;
    bool scroll = false;
    bool open = false;
  };

  WindowRecord* find(WindowHandle h);
  const WindowRecord* find(WindowHandle h) const;
  std::uint8_t mapped(std::uint8_t attribute) const;
  void clearBuffer(WindowRecord& w);
  void outputChar(WindowRecord& w, std::uint8_t ch);
  void putGlyph(WindowRecord& w, std::uint8_t ch);
  void lineAdvance(WindowRecord& w);
  void removeFromStacking(WindowHandle h);
  void drawWindow(const WindowRecord& w);
  void put(int row, int col, Cell cell);  // into the composition, clipped to the screen

  Console& console_;
  std::array<WindowRecord, kMaxHandles> table_{};
  std::array<std::uint8_t, kMaxHandles> stacking_{};
  Frame composition_;
  int cellHeight_ = 0;
  bool monochrome_ = false;
  bool snowCheck_ = false;
  std::array<std::array<std::uint8_t, 8>, 10> borderSets_{};
  int cursorRow_ = 0, cursorCol_ = 0;  // last hardware cursor position handed to the console
};

}  // namespace quorvane
