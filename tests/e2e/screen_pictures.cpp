// Pictures of the real program's screens for the README. Each screen is reached with keys in the
// end-to-end harness, on a copy of the sample report, and written as an SVG of the terminal's
// cells in the colours of a PC's text mode. The same keys give the same file, byte for byte.
//
//   screen_pictures DIR          writes every picture into DIR (scripts/pictures: DIR is docs/)
//   screen_pictures --check DIR  renders them afresh and tells which ones in DIR differ

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "terminal_session.h"

namespace qv_e2e {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------
// The screens

// Fails the run with what the screen shows when it never gets to `what`.
void WaitFor(TerminalSession& s, std::string_view what, const std::function<bool()>& ready) {
  if (!s.waitUntil(ready)) {
    throw std::runtime_error("the screen never showed " + std::string(what) + ":\n" + s.dump());
  }
}

void WaitForText(TerminalSession& s, std::string_view text) {
  WaitFor(s, "\"" + std::string(text) + "\"", [&] { return s.screenContains(text); });
}

void Type(TerminalSession& s, std::string_view text) {
  for (char c : text) s.press(std::string(1, c));
}

// A question waits for its answer with the cursor right after it. The cursor goes out last with
// each frame, so the frame is then whole.
bool AskedWithCursor(const TerminalSession& s, std::string_view question) {
  for (int row = 1; row <= s.rows(); ++row) {
    const std::string text = s.rowText(row);
    const std::size_t at = text.find(question);
    if (at == std::string::npos) continue;
    int col = 1;  // the cell after the question, counting characters, not UTF-8 bytes
    for (char c : text.substr(0, at) + std::string(question)) col += (c & 0xC0) != 0x80;
    return s.cursorVisible() && s.cursor() == std::pair{row, col};
  }
  return false;
}

void WaitForQuestion(TerminalSession& s, std::string_view question) {
  WaitFor(s, "\"" + std::string(question) + "\" with the cursor after it",
          [&] { return AskedWithCursor(s, question); });
}

void AtMainMenu(TerminalSession& s) {
  // The frame is sent top to bottom: the background's bottom border comes last.
  WaitFor(s, "the main menu", [&] {
    return s.screenContains(" Main Menu ") && s.screenContains("5. Taldrex Access") &&
           s.text(24, 1, 2) == "╚═" && s.text(24, 78, 3) == "═╝ ";
  });
}

// Quick build up to its questions: Battleship chosen, the extra-armies question asked.
void QuickBuildQuestions(TerminalSession& s) {
  s.press(keys::kEnter);
  WaitForText(s, " Planet File ");
  s.press(keys::kEnter);
  WaitForText(s, " Build Orders ");
  s.press(keys::kEnter);
  WaitForText(s, "Selection ════════════ Credits");
  s.press(keys::kDown);
  s.press(keys::kDown);
  s.press(keys::kEnter);
  WaitForQuestion(s, "Points? (Y)es / (N)o : ");
}

// The planet orders screen on the first planet, with 3 destroyers bought and marked permanent.
void PlanetOrders(TerminalSession& s) {
  s.press(keys::kDown);
  s.press(keys::kEnter);
  WaitForText(s, " Planet Orders ");
  s.press(keys::kEnter);
  WaitForText(s, "Planet Information");
  s.press(keys::kTab);
  WaitForQuestion(s, "Quantity to Build: ");
  Type(s, "3");
  s.press(keys::kEnter);
  WaitFor(s, "3 destroyers bought", [&] { return s.text(12, 56, 4) == "   3"; });
  s.press("P");
  WaitFor(s, "the permanent mark", [&] { return s.text(12, 52, 1) == "P"; });
}

// Commissioning's last question, which decides between docked ships and ships being built.
void CommissionQuestion(TerminalSession& s) {
  s.press(keys::kDown);
  s.press(keys::kDown);
  s.press(keys::kEnter);
  WaitForText(s, " Source Menu ");
  s.press(keys::kEnter);
  WaitForText(s, " Destination ");
  s.press(keys::kEnter);
  WaitForQuestion(s, "Commission via (D)ocked or (B)uilding: ");
}

// The main menu after quick build has written its orders, saying so on the bottom row.
void MainMenuAfterARun(TerminalSession& s) {
  QuickBuildQuestions(s);
  s.press("y");
  WaitForQuestion(s, "Maximum Number of Armies per planet: ");
  Type(s, "20");
  s.press(keys::kEnter);
  WaitForText(s, "build: 9 orders written");
  AtMainMenu(s);
}

struct Picture {
  std::string_view file;
  void (*drive)(TerminalSession&);
};

const Picture kPictures[] = {
    {"main-menu.svg", [](TerminalSession&) {}},
    {"quick-build.svg", QuickBuildQuestions},
    {"planet-orders.svg", PlanetOrders},
    {"commission.svg", CommissionQuestion},
    {"main-menu-after-a-run.svg", MainMenuAfterARun},
};

// ---------------------------------------------------------------------------------------------
// The SVG

// The PC's text-mode colours as a VGA card shows them, in PC order.
constexpr std::string_view kPcPalette[16] = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};

// A cell is 9 x 17 pixels. At this size DejaVu Sans Mono (and Menlo, which shares its measures)
// advances exactly one cell, and its lines, which reach 0.938 em above the baseline and 0.25 em
// below it, join their neighbours in every direction. Other fonts are stretched to the cells.
constexpr int kCellWidth = 9;
constexpr int kCellHeight = 17;
constexpr std::string_view kFontSize = "14.95";
constexpr int kBaseline = 14;
constexpr std::string_view kFonts = "DejaVu Sans Mono, Menlo, Consolas, monospace";

// A cell's colours as PC colours: the terminal's default ones are the PC's light grey on black.
struct Colours {
  int fg;
  int bg;
};

int PcColourOf(int terminalColour, int whenDefault) {
  if (terminalColour == -1) return whenDefault;
  if (terminalColour < 0 || terminalColour > 15) {
    throw std::runtime_error("a colour outside the 16 PC colours: " +
                             std::to_string(terminalColour));
  }
  return TerminalColourOf(terminalColour);  // the swap between the two orders is its own inverse
}

Colours ColoursOf(const CellView& cell) {
  Colours c{PcColourOf(cell.fg, 7), PcColourOf(cell.bg, 0)};
  if (cell.reverse) std::swap(c.fg, c.bg);
  return c;
}

bool IsBlank(const CellView& cell) {
  return cell.text == " " || cell.text == "\u00A0";
}

// A report's bytes may show as any character: the two that XML reads as markup are escaped.
void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else {
      out += c;
    }
  }
}

// One <rect> per run of equal background in a row.
void AppendBackgrounds(std::string& out, const TerminalSession& s, int row) {
  for (int col = 1; col <= s.cols();) {
    const int bg = ColoursOf(s.cell(row, col)).bg;
    int end = col;
    while (end < s.cols() && ColoursOf(s.cell(row, end + 1)).bg == bg) ++end;
    out += "<rect x=\"" + std::to_string((col - 1) * kCellWidth) + "\" y=\"" +
           std::to_string((row - 1) * kCellHeight) + "\" width=\"" +
           std::to_string((end - col + 1) * kCellWidth) + "\" height=\"" +
           std::to_string(kCellHeight) + "\" fill=\"" + std::string(kPcPalette[bg]) + "\"/>\n";
    col = end + 1;
  }
}

// One <text> per run of equal foreground in a row, blanks at its ends left out. Its length is
// fixed to the cells it covers, so every character stands in its cell whatever the font.
void AppendTexts(std::string& out, const TerminalSession& s, int row) {
  for (int col = 1; col <= s.cols();) {
    const int fg = ColoursOf(s.cell(row, col)).fg;
    int end = col;
    while (end < s.cols() && ColoursOf(s.cell(row, end + 1)).fg == fg) ++end;
    int first = col;
    int last = end;
    while (first <= last && IsBlank(s.cell(row, first))) ++first;
    while (last >= first && IsBlank(s.cell(row, last))) --last;
    if (first <= last) {
      out += "<text x=\"" + std::to_string((first - 1) * kCellWidth) + "\" y=\"" +
             std::to_string((row - 1) * kCellHeight + kBaseline) + "\" textLength=\"" +
             std::to_string((last - first + 1) * kCellWidth) +
             "\" lengthAdjust=\"spacingAndGlyphs\" fill=\"" + std::string(kPcPalette[fg]) + "\">";
      AppendEscaped(out, s.text(row, first, last - first + 1));
      out += "</text>\n";
    }
    col = end + 1;
  }
}

std::string SvgOf(const TerminalSession& s) {
  const std::string width = std::to_string(s.cols() * kCellWidth);
  const std::string height = std::to_string(s.rows() * kCellHeight);
  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" +
                    height + "\" viewBox=\"0 0 " + width + " " + height + "\">\n";
  out += "<g shape-rendering=\"crispEdges\">\n";
  for (int row = 1; row <= s.rows(); ++row) AppendBackgrounds(out, s, row);
  // Blanks inside a text keep their cells (the old attribute and the CSS property, for every
  // renderer).
  out += "</g>\n<g font-family=\"" + std::string(kFonts) + "\" font-size=\"" +
         std::string(kFontSize) + "\" xml:space=\"preserve\" style=\"white-space:pre\">\n";
  for (int row = 1; row <= s.rows(); ++row) AppendTexts(out, s, row);
  out += "</g>\n</svg>\n";
  return out;
}

// ---------------------------------------------------------------------------------------------
// Rendering and checking

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

// Starts the program on a fresh copy of the sample report, drives it to the picture's screen and
// returns the screen as SVG.
std::string Render(const Picture& picture) {
  ScratchDir dir;
  dir.write("Planets", ReadFile(fs::path(QUORVANE_SOURCE_DIR) / "examples" / "Planets"));
  SessionOptions options;
  options.workDir = dir.path();
  // Colours, whatever the caller's environment says.
  options.env = {{"NO_COLOR", ""}};
  TerminalSession session(options);
  AtMainMenu(session);
  picture.drive(session);
  return SvgOf(session);
}

int Run(int argc, char** argv) {
  const bool check = argc == 3 && std::string_view(argv[1]) == "--check";
  if (argc != 2 && !check) {
    std::fprintf(stderr, "usage: screen_pictures [--check] DIR\n");
    return 2;
  }
  const fs::path dir = argv[argc - 1];
  int differing = 0;
  for (const Picture& picture : kPictures) {
    const std::string svg = Render(picture);
    const fs::path file = dir / picture.file;
    if (!check) {
      WriteFile(file, svg);
      std::printf("%s\n", file.c_str());
    } else if (!fs::exists(file)) {
      std::fprintf(stderr, "%s is missing\n", file.c_str());
      ++differing;
    } else if (ReadFile(file) != svg) {
      std::fprintf(stderr, "%s is not what the program shows now\n", file.c_str());
      ++differing;
    }
  }
  if (differing > 0) {
    std::fprintf(stderr,
                 "The screens have changed: run scripts/pictures to remake the pictures, look "
                 "at them, and commit them.\n");
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace qv_e2e

int main(int argc, char** argv) {
  try {
    return qv_e2e::Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "screen_pictures: %s\n", e.what());
    return 1;
  }
}
