// The key table (terminal key capabilities to PC scan codes) and the decoder.
#include "platform/key_decoder.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace quorvane {
namespace {

// Scan codes of the PC keys that only this table names.
constexpr unsigned char kScanCtrlAt = 3;
constexpr unsigned char kScanKeypadCentre = 76;  // keypad 5 without Num Lock
constexpr unsigned char kScanF11 = 133;
constexpr unsigned char kScanF12 = 134;

constexpr char kEscByte = '\x1b';

// The terminfo key capabilities and the PC key each is.
struct CapabilityKey {
  const char* capability;
  unsigned char scanCode;
};
constexpr CapabilityKey kCapabilityKeys[] = {
    {"kcuu1", kScanUp},
    {"kcud1", kScanDown},
    {"kcub1", kScanLeft},
    {"kcuf1", kScanRight},
    {"khome", kScanHome},
    {"kend", kScanEnd},
    {"kich1", kScanIns},
    {"kdch1", kScanDel},
    {"kcbt", kScanShiftTab},
    {"kpp", kScanPgUp},
    {"knp", kScanPgDn},
    // The keypad's corner and centre keys without Num Lock.
    {"ka1", kScanHome},
    {"ka3", kScanPgUp},
    {"kb2", kScanKeypadCentre},
    {"kc1", kScanEnd},
    {"kc3", kScanPgDn},
    {"kf1", kScanF1},
    {"kf2", kScanF2},
    {"kf3", kScanF1 + 2},
    {"kf4", kScanF1 + 3},
    {"kf5", kScanF1 + 4},
    {"kf6", kScanF1 + 5},
    {"kf7", kScanF1 + 6},
    {"kf8", kScanF1 + 7},
    {"kf9", kScanF1 + 8},
    {"kf10", kScanF1 + 9},
    {"kf11", kScanF11},
    {"kf12", kScanF12},
};

// Forms that terminals send for the same keys without their description saying so.
struct CommonForm {
  const char* bytes;
  unsigned char scanCode;
};
constexpr CommonForm kCommonForms[] = {
    {"\x1b[A", kScanUp},    {"\x1b[B", kScanDown},  {"\x1b[C", kScanRight},
    {"\x1b[D", kScanLeft},  {"\x1bOA", kScanUp},    {"\x1bOB", kScanDown},
    {"\x1bOC", kScanRight}, {"\x1bOD", kScanLeft},  {"\x1b[H", kScanHome},
    {"\x1b[F", kScanEnd},   {"\x1bOH", kScanHome},  {"\x1bOF", kScanEnd},
    {"\x1b[1~", kScanHome}, {"\x1b[4~", kScanEnd},  {"\x1b[7~", kScanHome},
    {"\x1b[8~", kScanEnd},  {"\x1b[2~", kScanIns},  {"\x1b[3~", kScanDel},
    {"\x1b[5~", kScanPgUp}, {"\x1b[6~", kScanPgDn}, {"\x1b[Z", kScanShiftTab},
    {"\x1bOP", kScanF1},    {"\x1bOQ", kScanF2},
};

// Whether `bytes` may be the start of a UTF-8 character whose rest has not come yet.
bool CouldBeCutShort(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0xC2 || lead > 0xF4 || bytes.size() >= 4) return false;
  for (std::size_t i = 1; i < bytes.size(); ++i) {
    if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) return false;
  }
  return true;
}

// The bytes UTF-8 takes for a code point in its shortest form.
std::size_t EncodedLength(char32_t cp) {
  return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

}  // namespace

std::vector<KeySequence> KeySequencesOf(
    const std::function<std::string(const char* capability)>& capability) {
  std::vector<KeySequence> sequences;
  auto add = [&](std::string bytes, std::string key) {
    if (bytes.empty()) return;
    for (const KeySequence& s : sequences) {
      if (s.bytes == bytes) return;
    }
    sequences.push_back({std::move(bytes), std::move(key)});
  };
  for (const CapabilityKey& k : kCapabilityKeys)
    add(capability(k.capability), ExtendedKey(k.scanCode));
  add(capability("kent"), kEnter);  // keypad Enter
  add(capability("kbs"), kBackspace);
  for (const CommonForm& f : kCommonForms) add(f.bytes, ExtendedKey(f.scanCode));
  return sequences;
}

std::string KeyOfCharacter(char32_t ch) {
  switch (ch) {
    case 0:
      return ExtendedKey(kScanCtrlAt);  // Ctrl-@, which the PC reports as an extended key
    case 8:
    case 127:
      return kBackspace;
    case 13:
      return kEnter;
    default:
      break;
  }
  if (ch < 0x80) return std::string(1, static_cast<char>(ch));
  const int byte = UnicodeToCp437(ch);
  // A glyph of bytes 1-31 (♪, ←, ◘ ...) would otherwise arrive as Enter, Esc, Backspace.
  if (byte < 0x20) return {};
  return std::string(1, static_cast<char>(byte));
}

KeyDecoder::KeyDecoder(std::vector<KeySequence> sequences, bool utf8)
    : sequences_(std::move(sequences)), utf8_(utf8) {}

void KeyDecoder::feed(std::string_view bytes) {
  pending_.append(bytes);
  timedOut_ = false;
}

void KeyDecoder::discard() {
  pending_.clear();
  timedOut_ = false;
  dropNextKey_ = false;
}

std::optional<std::string> KeyDecoder::next() {
  while (!pending_.empty()) {
    std::string key;
    switch (decodeOne(key)) {
      case Step::kWait:
        return std::nullopt;
      case Step::kDropped:
        break;
      case Step::kKey:
        if (dropNextKey_) {
          dropNextKey_ = false;
        } else {
          return key;
        }
        break;
    }
  }
  timedOut_ = false;
  return std::nullopt;
}

// Takes one key (or one dropped input) from the front of the pending bytes.
KeyDecoder::Step KeyDecoder::decodeOne(std::string& key) {
  // A known sequence, unless the bytes so far could still grow into a longer one.
  const KeySequence* match = nullptr;
  bool couldGrow = false;
  for (const KeySequence& s : sequences_) {
    if (pending_.starts_with(s.bytes)) {
      if (match == nullptr || s.bytes.size() > match->bytes.size()) match = &s;
    } else if (s.bytes.starts_with(pending_)) {
      couldGrow = true;
    }
  }
  if (couldGrow && !timedOut_) return Step::kWait;
  if (match != nullptr) {
    pending_.erase(0, match->bytes.size());
    key = match->key;
    return key.empty() ? Step::kDropped : Step::kKey;
  }

  if (pending_[0] == kEscByte) {
    if (pending_.size() == 1) {
      if (!timedOut_) return Step::kWait;
      pending_.clear();
      key = kEsc;
      return Step::kKey;
    }
    if (pending_[1] == '[' || pending_[1] == 'O') return skipUnknownSequence();
    // ESC and another key at once: Alt and that key, both dropped.
    pending_.erase(0, 1);
    dropNextKey_ = true;
    return Step::kDropped;
  }

  char32_t cp;
  if (utf8_) {
    std::size_t length = 0;
    cp = NextUtf8Char(pending_, length);
    if (cp >= kNotUtf8 && CouldBeCutShort(pending_)) {
      if (!timedOut_) return Step::kWait;
      length = pending_.size();
    }
    pending_.erase(0, length);
    // Malformed, or a longer form than UTF-8 allows: no character a terminal sends.
    if (cp >= kNotUtf8 || length != EncodedLength(cp)) return Step::kDropped;
  } else {
    cp = static_cast<unsigned char>(pending_[0]);  // Latin-1
    pending_.erase(0, 1);
  }
  key = KeyOfCharacter(cp);
  return key.empty() ? Step::kDropped : Step::kKey;
}

// ESC [ ... or ESC O x that is no key of the table (Ctrl-arrows, a mouse report, a terminal's
// answer): dropped whole, so its letters are not typed.
KeyDecoder::Step KeyDecoder::skipUnknownSequence() {
  std::size_t end = 0;
  if (pending_[1] == 'O') {
    if (pending_.size() >= 3) end = 3;
  } else {
    // Parameter and intermediate bytes, then one final byte 0x40-0x7E.
    for (std::size_t i = 2; i < pending_.size(); ++i) {
      const auto b = static_cast<unsigned char>(pending_[i]);
      if (b >= 0x40 && b <= 0x7E) {
        end = i + 1;
        break;
      }
      if (b < 0x20 || b > 0x3F) {
        end = i;  // not a sequence after all: drop what came before this byte
        break;
      }
    }
  }
  if (end == 0) {
    if (!timedOut_) return Step::kWait;
    end = pending_.size();
  }
  pending_.erase(0, end);
  return Step::kDropped;
}

}  // namespace quorvane
