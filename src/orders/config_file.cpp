#include "orders/config_file.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>

#include "platform/file_refusal.h"
#include "report/number.h"
#include "report/planet_report.h"
#include "report/purchase_record.h"

namespace quorvane {
namespace {

constexpr std::int64_t kLength = ConfigFile::kRecordLength;
constexpr std::int64_t kFirstPlanetRecord = 3;
constexpr std::size_t kKeyLength = 7;
constexpr std::uint64_t kNoKey = ~std::uint64_t{0};  // no 7-character key packs to this

// Columns of a PlanetConfigRecord, counted from 0.
constexpr std::size_t kItemsFrom = 7;     // columns 8-88 are cleared for the first item
constexpr std::size_t kItemsLength = 81;  // of a planet in a run
constexpr std::size_t kTotalAt = 56;      // PermanentCostTotal, columns 57-60
constexpr std::size_t kTotalLength = 4;
constexpr std::size_t kFigureAt = 84;  // PlanetFigure text, columns 85-87
constexpr std::size_t kReleasedLength = 88;

// Copies the text into `length` characters, blanks filling a shorter one.
void PutPadded(char* out, std::string_view text, std::size_t length) {
  const std::size_t n = std::min(text.size(), length);
  std::memcpy(out, text.data(), n);
  std::memset(out + n, ' ', length - n);
}

// The PermanentCostTotal text: a blank and the decimal sum. A sum of four digits takes the four
// columns without the blank, so it never runs into column 61; beyond that it is held at 9999
// (and at -999 below).
void PutTotal(char* out, std::int64_t sum) {
  sum = std::clamp<std::int64_t>(sum, -999, 9999);
  char digits[8];
  char* end = std::to_chars(digits + 1, digits + sizeof digits, sum).ptr;
  char* from = digits + 1;
  if (end - from < static_cast<std::ptrdiff_t>(kTotalLength)) *--from = ' ';
  std::memcpy(out, from, static_cast<std::size_t>(end - from));
}

std::int64_t WholeNumberAt(const char* text, std::size_t length) {
  return WholeNumberOf(std::string_view(text, length));
}

}  // namespace

// ---- KeyChains

void ConfigFile::KeyChains::Reset(std::size_t records) {
  std::size_t capacity = 16;
  while (capacity < 2 * records) capacity *= 2;
  table_.assign(capacity, Chain{kNoKey});
  used_ = 0;
  next_.assign(records + 1, 0);
}

const ConfigFile::KeyChains::Chain* ConfigFile::KeyChains::Find(Key key) const {
  const std::size_t mask = table_.size() - 1;
  for (std::size_t i = Home(key);; i = (i + 1) & mask) {
    if (table_[i].key == key) return &table_[i];
    if (table_[i].key == kNoKey) return nullptr;
  }
}

ConfigFile::KeyChains::Chain& ConfigFile::KeyChains::Add(Key key) {
  if (Chain* chain = Find(key)) return *chain;
  if (2 * (used_ + 1) > table_.size()) {
    std::vector<Chain> previous(2 * table_.size(), Chain{kNoKey});
    previous.swap(table_);
    used_ = 0;
    for (const Chain& chain : previous) {
      if (chain.key != kNoKey) Add(chain.key) = chain;
    }
  }
  const std::size_t mask = table_.size() - 1;
  std::size_t i = Home(key);
  while (table_[i].key != kNoKey) i = (i + 1) & mask;
  ++used_;
  table_[i] = Chain{key};
  return table_[i];
}

std::int64_t ConfigFile::KeyChains::First(Key key) const {
  const Chain* chain = Find(key);
  return chain == nullptr ? 0 : chain->head;
}

void ConfigFile::KeyChains::Insert(Key key, std::int64_t r) {
  Chain& chain = Add(key);
  if (chain.head == 0) {
    chain.head = r;
  } else {
    Next(chain.tail) = r;
  }
  chain.tail = r;
  Next(r) = 0;
}

void ConfigFile::KeyChains::Remove(Key key, std::int64_t r) {
  Chain* chain = Find(key);
  if (chain == nullptr || chain->head == 0) return;
  if (chain->head == r) {
    chain->head = Next(r);
    if (chain->tail == r) chain->tail = 0;
    return;
  }
  // Further back in the chain only when several records carry the key.
  for (std::int64_t at = chain->head; Next(at) != 0; at = Next(at)) {
    if (Next(at) == r) {
      Next(at) = Next(r);
      if (chain->tail == r) chain->tail = at;
      return;
    }
  }
}

// ---- ConfigFile

ConfigFile::ConfigFile(FileSlots& files, std::chrono::milliseconds lockWait)
    : files_(files), lockWait_(lockWait) {}

ConfigFile::Key ConfigFile::KeyOf(const char* columns) {
  Key key = 0;
  for (std::size_t i = 0; i < kKeyLength; ++i) {
    key = key << 8 | static_cast<unsigned char>(columns[i]);
  }
  return key;
}

bool ConfigFile::Open(std::string_view name) {
  name_ = std::string(name);
  error_ = {};
  std::error_code why;
  if (!lock_.Take(files_.resolve(name).parent_path(), lockWait_, why)) {
    Fail(why);
    return false;
  }
  // The planet report reached under this name (a link, another letter case) must never be
  // written over with configuration records.
  if (files_.isSameFile(PlanetReport::kSlot, name)) {
    Fail(FileRefusal::kIsTheReport);
    return false;
  }
  if (!Load()) return false;
  Prepare();
  BuildIndex();
  open_ = true;
  return true;
}

bool ConfigFile::Load() {
  length_ = 0;
  image_.clear();
  const int slot = files_.firstFreeSlot();
  if (slot == 0) {
    Fail(std::make_error_code(std::errc::too_many_files_open));
    return false;
  }
  existed_ = files_.openRecordFile(slot, name_, kRecordLength, RecordAccess::kRead);
  if (!existed_) {
    if (files_.lastError() == std::errc::no_such_file_or_directory) return true;
    Fail(files_.lastError());
    return false;
  }
  length_ = files_.length(slot);
  image_.assign(static_cast<std::size_t>(Last() * kLength), 0);
  // Whole runs of records at a time; past the end of the file the image keeps zero bytes.
  std::string_view records;
  for (std::int64_t r = 1; (r - 1) * kLength < length_ && files_.readRecords(slot, r, records);) {
    const auto at = static_cast<std::size_t>((r - 1) * kLength);
    const auto held = static_cast<std::size_t>(std::min<std::int64_t>(
        static_cast<std::int64_t>(records.size()), length_ - (r - 1) * kLength));
    std::memcpy(image_.data() + at, records.data(), held);
    r += static_cast<std::int64_t>(records.size()) / kLength;
  }
  const std::error_code changed = files_.recordFileChanged(slot);
  files_.close(slot);
  if (changed) Fail(changed);
  return !changed;
}

void ConfigFile::Prepare() {
  if (length_ >= kFirstPlanetRecord * kLength) return;
  // An empty file gets blank records 1 and 2, a shorter one a blank record 3.
  const std::int64_t first = length_ == 0 ? 1 : kFirstPlanetRecord;
  const std::int64_t last = length_ == 0 ? 2 : kFirstPlanetRecord;
  length_ = last * kLength;
  image_.resize(static_cast<std::size_t>(Last() * kLength), 0);
  for (std::int64_t r = first; r <= last; ++r) std::memset(Record(r), ' ', kLength);
  changed_ = true;
}

void ConfigFile::BuildIndex() {
  chains_.Reset(static_cast<std::size_t>(Last()));
  free_.clear();
  for (std::int64_t r = kFirstPlanetRecord; r <= Last(); ++r) {
    if (Record(r)[0] == '(') {
      chains_.Insert(KeyOf(Record(r)), r);
    } else {
      free_.push_back(r);  // ascending, so already a min-heap
    }
  }
}

std::int64_t ConfigFile::FindKey(const char* key) {
  // Records in use begin with "(", as every LocationKey does; a key that does not (a damaged
  // LocationLine) can only match free records, which the index does not hold: they are searched.
  if (key[0] == '(') return chains_.First(KeyOf(key));
  for (std::int64_t r = kFirstPlanetRecord; r <= Last(); ++r) {
    if (std::memcmp(Record(r), key, kKeyLength) == 0) return r;
  }
  return 0;
}

std::int64_t ConfigFile::FirstFree() {
  while (!free_.empty()) {
    const std::int64_t r = free_.front();
    if (Record(r)[0] != '(') return r;
    std::pop_heap(free_.begin(), free_.end(), std::greater<>());
    free_.pop_back();
  }
  return 0;
}

void ConfigFile::PushFree(std::int64_t r) {
  free_.push_back(r);
  std::push_heap(free_.begin(), free_.end(), std::greater<>());
}

void ConfigFile::SavePermanentItem(const ConfigPlanet& planet, int field, std::string_view text,
                                   bool firstOfPlanet) {
  if (!isOpen() || error_ || field < 1 || field > kStartingCreditsField ||
      field == kCreditsUsedField) {
    return;
  }
  char key[kKeyLength];
  PutPadded(key, planet.locationKey, kKeyLength);
  char buffer[kLength];
  std::int64_t r = FindKey(key);
  if (r != 0) {
    std::memcpy(buffer, Record(r), kLength);
  } else {
    // A new record starts as what the search read last (zero bytes past the end of a file of
    // whole records) with the key in front; it goes to the lowest free record, or, when none is
    // free, to that last record itself.
    std::memcpy(buffer, Record(Last()), kLength);
    std::memcpy(buffer, key, kKeyLength);
    r = FirstFree();
    if (r == 0) r = Last();
  }
  if (firstOfPlanet) std::memset(buffer + kItemsFrom, ' ', kItemsLength);
  char* item = buffer + kKeyLength * static_cast<std::size_t>(field);
  PutPadded(item, text, kKeyLength);
  if (field != kStartingCreditsField) {
    PutTotal(buffer + kTotalAt, WholeNumberAt(buffer + kTotalAt, kTotalLength) +
                                    WholeNumberAt(item, 2) * WholeNumberAt(item + 2, 4));
  }
  PutPadded(buffer + kFigureAt, planet.planetFigure, 3);
  Store(r, buffer);
}

void ConfigFile::ReleasePlanetRecord(std::string_view locationKey,
                                     std::string_view thirdLineFigure) {
  // Only a figure of 0 frees the record, so no other needs the record looked for.
  if (!isOpen() || error_ || NumberOf(thirdLineFigure) != 0) return;
  char key[kKeyLength];
  PutPadded(key, locationKey, kKeyLength);
  const std::int64_t r = FindKey(key);
  if (r == 0) return;
  char buffer[kLength];
  std::memcpy(buffer, Record(r), kLength);
  std::memset(buffer, ' ', kReleasedLength);
  Store(r, buffer);
}

void ConfigFile::Store(std::int64_t r, const char* bytes) {
  char* record = Record(r);
  const bool extends = r == Last();  // writing it makes the file whole records up to r
  if (!extends && std::memcmp(record, bytes, kLength) == 0) return;
  const Key oldKey = KeyOf(record);
  const bool wasUsed = record[0] == '(';
  std::memcpy(record, bytes, kLength);
  if (extends) {
    length_ = r * kLength;
    image_.resize(static_cast<std::size_t>(Last() * kLength), 0);
    chains_.Grow(Last());
    PushFree(Last());  // the next read past the end, zero bytes: free
    record = Record(r);
  }
  changed_ = true;
  const Key newKey = KeyOf(record);
  const bool isUsed = record[0] == '(';
  if (newKey == oldKey) return;
  if (wasUsed) chains_.Remove(oldKey, r);
  if (isUsed) {
    chains_.Insert(newKey, r);
  } else if (wasUsed) {
    PushFree(r);
  }
}

bool ConfigFile::Complete() {
  if (!isOpen() || error_) return false;
  if (existed_ && !changed_) return true;  // the old file is the new one
  const int slot = files_.firstFreeSlot();
  if (slot == 0) {
    Fail(std::make_error_code(std::errc::too_many_files_open));
    return false;
  }
  if (!files_.openOutputFile(slot, name_)) {
    Fail(files_.lastError());
    return false;
  }
  slot_ = slot;
  if (!files_.write(slot, std::string_view(image_.data(), static_cast<std::size_t>(length_))) ||
      !files_.flush(slot)) {
    Fail(files_.lastError());
    return false;
  }
  return true;
}

void ConfigFile::Fail(std::error_code why) {
  error_ = {name_, why};
}

}  // namespace quorvane
