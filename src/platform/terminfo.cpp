// Reading the terminal's terminfo entry. The only file that includes the terminfo headers, whose
// macros (one per capability name) must not reach other code.
#include "platform/terminfo.h"

#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/colour_map.h"
#include "platform/cp437.h"
#include "platform/narrow_glyphs.h"

// Last, as it defines a macro for every capability name.
#include <term.h>
#undef bell  // the name of a member below

namespace quorvane {
namespace {

// A string capability, or empty when the terminal has none.
std::string Capability(const char* name) {
  const char* value = ::tigetstr(name);
  // tigetstr answers (char*)-1 for a name that is no string capability.
  if (value == nullptr || reinterpret_cast<std::intptr_t>(value) == -1) return {};
  return value;
}

// tputs hands its output to a plain function, one character at a time.
std::string* gCollecting = nullptr;
int Collect(int ch) {
  gCollecting->push_back(static_cast<char>(ch));
  return ch;
}

// A capability string as it must be sent: through the terminal library's output routine, which
// turns padding such as "$<50>" into what the terminal needs (or into nothing).
std::string Padded(const std::string& capability) {
  std::string out;
  if (capability.empty()) return out;
  gCollecting = &out;
  ::tputs(capability.c_str(), 1, Collect);
  gCollecting = nullptr;
  return out;
}

std::string PaddedWith(const std::string& capability, int p1, int p2 = 0) {
  if (capability.empty()) return {};
  return Padded(::tiparm(capability.c_str(), p1, p2));
}

void DescribeAttributes(TerminalCodes& codes, bool colour) {
  const std::string reset = Padded(Capability("sgr0"));
  const std::string bold = Padded(Capability("bold"));
  const std::string blink = Padded(Capability("blink"));
  const std::string reverse = Padded(Capability("rev"));
  const std::string foreground = Capability("setaf");
  const std::string background = Capability("setab");
  const bool colours = colour && !reset.empty() && !foreground.empty() && !background.empty();
  const ColourDepth depth = ChooseColourDepth(colours, ::tigetnum("colors"), ::tigetnum("pairs"));
  for (int a = 0; a < 256; ++a) {
    std::string& s = codes.attribute[a];
    if (reset.empty()) continue;  // attributes that cannot be switched off are never switched on
    const CellLook look = LookOf(static_cast<std::uint8_t>(a), depth);
    s = reset;
    if (look.bold) s += bold;
    if (look.blink) s += blink;
    if (look.reverse) s += reverse;
    if (depth != ColourDepth::kNone) {
      const PairColours pair = ColoursOfPair(look.pair, depth);
      s += PaddedWith(foreground, pair.foreground);
      s += PaddedWith(background, pair.background);
    }
  }
}

// Each character as a Unicode glyph; one that is not a single printable cell in this locale
// takes its narrow form.
void DescribeUnicodeGlyphs(TerminalCodes& codes) {
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    const char32_t cp = Cp437ToUnicode(byte);
    const bool printable =
        cp >= 0x20 && !(cp >= 0x7F && cp < 0xA0) && ::wcwidth(static_cast<wchar_t>(cp)) == 1;
    codes.glyph[b].bytes = printable ? Cp437ToUtf8(std::string(1, static_cast<char>(b)))
                                     : std::string(1, NarrowGlyphOf(byte).ascii);
  }
}

// Each character as ASCII or as a character of the terminal's line-drawing set, where it has one.
void DescribeNarrowGlyphs(TerminalCodes& codes) {
  // The line-drawing set: pairs of (VT100 letter, what this terminal takes for it).
  const std::string pairs = Capability("acsc");
  codes.alternateOn = Padded(Capability("smacs"));
  codes.alternateOff = Padded(Capability("rmacs"));
  const bool lineSet = !codes.alternateOn.empty() && !codes.alternateOff.empty();
  for (int b = 0; b < 256; ++b) {
    const NarrowGlyph narrow = NarrowGlyphOf(static_cast<std::uint8_t>(b));
    TerminalCodes::Glyph& glyph = codes.glyph[b];
    glyph.bytes = std::string(1, narrow.ascii);
    if (narrow.acs == 0 || !lineSet) continue;
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
      if (pairs[i] == narrow.acs) {
        glyph = {std::string(1, pairs[i + 1]), true};
        break;
      }
    }
  }
}

void DescribeCursor(TerminalCodes& codes, std::string& reset) {
  const std::string shape = Capability("Ss");  // 2 a steady block, 4 a steady underline
  const std::string normal = Padded(Capability("cnorm"));
  const std::string veryVisible = Padded(Capability("cvvis"));
  codes.cursorHidden = Padded(Capability("civis"));
  codes.cursorUnderline = normal + PaddedWith(shape, 4);
  codes.cursorBlock = shape.empty() ? normal + veryVisible : normal + PaddedWith(shape, 2);
  reset = Padded(Capability("Se")) + normal;
}

// Moving the cursor needs the description for as long as the terminal is used.
std::function<std::string(int, int)> CursorMover() {
  std::shared_ptr<TERMINAL> entry(cur_term, [](TERMINAL* t) { ::del_curterm(t); });
  return [entry, cup = Capability("cup")](int row, int col) { return PaddedWith(cup, row, col); };
}

}  // namespace

TerminalDescription DescribeTerminal(int fd, bool utf8, bool colour) {
  const char* type = std::getenv("TERM");
  const std::string refusal =
      std::string("cannot use the terminal type ") + (type != nullptr ? type : "(none)");
  int error = 0;
  if (::setupterm(nullptr, fd, &error) != 0) throw std::runtime_error(refusal);
  // A full-screen program needs to place the cursor anywhere.
  if (Capability("cup").empty() || ::tigetflag("hc") > 0 || ::tigetflag("gn") > 0) {
    ::del_curterm(cur_term);
    throw std::runtime_error(refusal);
  }

  TerminalDescription d;
  d.rows = ::tigetnum("lines") > 0 ? ::tigetnum("lines") : d.rows;
  d.cols = ::tigetnum("cols") > 0 ? ::tigetnum("cols") : d.cols;
  DescribeAttributes(d.codes, colour);
  if (utf8) {
    DescribeUnicodeGlyphs(d.codes);
  } else {
    DescribeNarrowGlyphs(d.codes);
  }
  std::string cursorReset;
  DescribeCursor(d.codes, cursorReset);
  d.codes.clearScreen = Padded(Capability("clear"));
  d.bell = Capability("bel").empty() ? std::string("\a") : Padded(Capability("bel"));

  // Without wrapping at the right margin the last cell can be written like any other; a
  // terminal that wraps (and does not hold the wrap back, as "xenl" says) would scroll.
  const std::string noWrap = Padded(Capability("rmam"));
  const bool wraps = ::tigetflag("am") > 0;
  d.codes.bottomRightCell = !wraps || !noWrap.empty() || ::tigetflag("xenl") > 0;

  d.enter = Padded(Capability("smcup")) + Padded(Capability("enacs")) + Padded(Capability("smkx")) +
            (wraps ? noWrap : "");
  const std::string fullScreenOff = Padded(Capability("rmcup"));
  d.leave = cursorReset + Padded(Capability("sgr0")) + d.codes.alternateOff +
            Padded(Capability("rmkx")) +
            (wraps && !noWrap.empty() ? Padded(Capability("smam")) : "") +
            (fullScreenOff.empty() ? std::string("\r\n") : fullScreenOff);

  d.keys = KeySequencesOf(Capability);
  d.codes.moveTo = CursorMover();
  return d;
}

}  // namespace quorvane
