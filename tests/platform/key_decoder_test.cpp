// The key decoder: the bytes a terminal sends, as PC keys. The terminal described here sends what
// xterm sends in keypad mode, so the tests state the bytes that really arrive.
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/keyboard.h"

namespace quorvane {
namespace {

std::string XtermCapability(const char* name) {
  static const std::map<std::string, std::string> kXterm = {
      {"kcuu1", "\x1bOA"},  {"kcud1", "\x1bOB"},  {"kcub1", "\x1bOD"},  {"kcuf1", "\x1bOC"},
      {"khome", "\x1bOH"},  {"kend", "\x1bOF"},   {"kich1", "\x1b[2~"}, {"kdch1", "\x1b[3~"},
      {"kcbt", "\x1b[Z"},   {"kpp", "\x1b[5~"},   {"knp", "\x1b[6~"},   {"ka1", "\x1bOw"},
      {"ka3", "\x1bOy"},    {"kb2", "\x1bOu"},    {"kc1", "\x1bOq"},    {"kc3", "\x1bOs"},
      {"kf1", "\x1bOP"},    {"kf2", "\x1bOQ"},    {"kf5", "\x1b[15~"},  {"kf10", "\x1b[21~"},
      {"kf11", "\x1b[23~"}, {"kf12", "\x1b[24~"}, {"kent", "\x1bOM"},   {"kbs", "\x7f"},
  };
  const auto found = kXterm.find(name);
  return found == kXterm.end() ? std::string() : found->second;
}

std::string NoCapability(const char*) {
  return {};
}

// Marks where the ESC delay passes without more input.
const std::string kPause;

// Feeds the steps to a decoder and collects every key it gives.
std::vector<std::string> Decode(const std::vector<std::string>& steps, bool utf8 = true,
                                std::string (*capability)(const char*) = XtermCapability) {
  KeyDecoder decoder(KeySequencesOf(capability), utf8);
  std::vector<std::string> keys;
  for (const std::string& step : steps) {
    if (step == kPause) {
      decoder.timeOut();
    } else {
      decoder.feed(step);
    }
    while (auto key = decoder.next()) keys.push_back(*key);
  }
  return keys;
}

using Keys = std::vector<std::string>;

TEST(KeyDecoder, EveryKeyTheDescriptionNames) {
  struct Case {
    const char* bytes;
    std::string key;
  };
  const Case cases[] = {
      {"\x1bOA", kUp},
      {"\x1bOB", kDown},
      {"\x1bOD", kLeft},
      {"\x1bOC", kRight},
      {"\x1bOH", kHome},
      {"\x1bOF", kEnd},
      {"\x1b[2~", kIns},
      {"\x1b[3~", kDel},
      {"\x1b[Z", kShiftTab},
      {"\x1bOP", kF1},
      {"\x1bOQ", kF2},
      {"\x1b[15~", ExtendedKey(63)},   // F5
      {"\x1b[21~", ExtendedKey(68)},   // F10
      {"\x1b[23~", ExtendedKey(133)},  // F11
      {"\x1b[24~", ExtendedKey(134)},  // F12
      {"\x1b[5~", kPgUp},
      {"\x1b[6~", kPgDn},
      {"\x1bOw", kHome},            // keypad 7 without Num Lock
      {"\x1bOy", kPgUp},            // keypad 9
      {"\x1bOu", ExtendedKey(76)},  // keypad 5
      {"\x1bOq", kEnd},             // keypad 1
      {"\x1bOs", kPgDn},            // keypad 3
      {"\x1bOM", kEnter},           // keypad Enter
      {"\x7f", kBackspace},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode({c.bytes}), Keys{c.key}) << c.key.back() + 0;
}

// Keys some terminals send without their description saying so: arrows outside keypad mode,
// Home and End as tmux sends them.
TEST(KeyDecoder, CommonFormsOfTheSameKeys) {
  struct Case {
    const char* bytes;
    std::string key;
  };
  const Case cases[] = {
      {"\x1b[A", kUp},   {"\x1b[B", kDown},  {"\x1b[C", kRight},    {"\x1b[D", kLeft},
      {"\x1b[H", kHome}, {"\x1b[F", kEnd},   {"\x1b[1~", kHome},    {"\x1b[4~", kEnd},
      {"\x1b[2~", kIns}, {"\x1b[3~", kDel},  {"\x1b[Z", kShiftTab}, {"\x1bOP", kF1},
      {"\x1bOQ", kF2},   {"\x1b[5~", kPgUp}, {"\x1b[6~", kPgDn},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Decode({c.bytes}, true, NoCapability), Keys{c.key}) << c.bytes + 1;
    EXPECT_EQ(Decode({c.bytes}), Keys{c.key}) << c.bytes + 1;
  }
}

TEST(KeyDecoder, TypedCharacters) {
  struct Case {
    char32_t ch;
    std::string key;
  };
  const Case cases[] = {
      {13, kEnter},
      {127, kBackspace},
      {8, kBackspace},
      {27, kEsc},
      {9, kTab},
      {19, kCtrlS},
      {26, "\x1a"},  // Ctrl-Z when the terminal passes it on as a key
      {'a', "a"},
      {'~', "~"},
      {0, ExtendedKey(3)},
      {U'\u00E9', "\x82"},  // é
      {U'\u00A3', "\x9C"},  // £
      {U'\u2591', "\xB0"},  // light shade
      {U'\u2302', "\x7F"},  // house: a character the field editor types
      {U'\u20AC', ""},      // euro sign: not in code page 437
      {U'\u0085', ""},      // a C1 control
      {U'\u4E2D', ""},
      // Glyphs that share their byte with a control key are not that key.
      {U'\u266A', ""},  // ♪ 13, Enter
      {U'\u2190', ""},  // ← 27, Esc
      {U'\u25D8', ""},  // ◘ 8, Backspace
      {U'\u2022', ""},  // • 7, Ctrl-G
      {U'\u2666', ""},  // ♦ 4, Ctrl-D
      {U'\u203C', ""},  // ‼ 19, Ctrl-S
      {U'\u25AC', ""},  // ▬ 22, Ctrl-V
      {U'\u25CB', ""},  // ○ 9, Tab
      {U'\u263A', ""},  // ☺ 1
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyOfCharacter(c.ch), c.key) << static_cast<unsigned>(c.ch);
  }
}

TEST(KeyDecoder, InputAsItArrives) {
  struct Case {
    const char* name;
    std::vector<std::string> steps;
    Keys keys;
    bool utf8 = true;
  };
  const Case cases[] = {
      {"Enter", {"\r"}, {kEnter}},
      {"SeveralKeysInOneRead", {"\x1bOA\x1bOBa\r"}, {kUp, kDown, "a", kEnter}},
      {"SequenceSplitAcrossReads", {"\x1bO", "A"}, {kUp}},
      {"LoneEscWaitsForTheDelay", {"\x1b"}, {}},
      {"LoneEscIsEscAfterTheDelay", {"\x1b", kPause}, {kEsc}},
      {"EscThenAKeyAfterTheDelay", {"\x1b", kPause, "a"}, {kEsc, "a"}},
      {"AltLetterIsIgnored", {"\x1bx"}, {}},
      {"AltLetterIsIgnoredAfterTheDelay", {"\x1bx", kPause}, {}},
      {"AltLetterThenALetter", {"\x1bx", "y"}, {"y"}},
      {"AltLetterSplitAcrossReads", {"\x1b", "x", kPause, "y"}, {"y"}},
      {"AltEnterIsNotEnter", {"\x1b\r"}, {}},
      {"AltUpIsNotEscAndUp", {"\x1b\x1bOA", "b"}, {"b"}},
      {"AltGlyph", {"\x1b\xc3\xa9", "b"}, {"b"}},
      {"UnknownSequenceDroppedWhole", {"\x1b[1;5A", "b"}, {"b"}},
      {"UnknownKeypadKeyDroppedWhole", {"\x1bOj", "b"}, {"b"}},
      {"MouseReportDroppedWhole", {"\x1b[<0;12;5M", "b"}, {"b"}},
      {"UnfinishedSequenceDroppedAfterTheDelay", {"\x1b[1;", kPause, "b"}, {"b"}},
      {"PastedGlyphsTypeNothing",
       {"\xe2\x99\xaa\xe2\x86\x90\xe2\x97\x98\xe2\x80\xa2\xe2\x99\xa6\xe2\x80\xbc\xe2\x96\xac"},
       {}},
      {"GlyphsAroundRealKeys",
       {"\xe2\x99\xaa"
        "a\r\xe2\x86\x90"},
       {"a", kEnter}},
      {"Utf8CharacterSplitAcrossReads", {"\xc3", "\xa9"}, {"\x82"}},
      {"Utf8CharacterCutShort", {"\xe2\x94", kPause, "a"}, {"a"}},
      {"MalformedUtf8IsDropped",
       {"\xff"
        "a\xc3("
        "b"},
       {"a", "(", "b"}},
      {"OverlongUtf8IsDropped",
       {"\xc0\xaf"
        "a"},
       {"a"}},
      {"Latin1Terminal", {"\xe9\xa3"}, {"\x82", "\x9C"}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.steps, c.utf8), c.keys) << c.name;
}

TEST(KeyDecoder, DiscardDropsEverythingHeld) {
  KeyDecoder decoder(KeySequencesOf(XtermCapability), true);
  decoder.feed("ab\x1b");
  ASSERT_EQ(decoder.next(), "a");
  decoder.discard();
  EXPECT_FALSE(decoder.next());
  EXPECT_FALSE(decoder.waitingForMore());
  decoder.feed("c");
  EXPECT_EQ(decoder.next(), "c");
}

}  // namespace
}  // namespace quorvane
