#include "orders/config_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <functional>
#include <utility>

#include "platform/file_refusal.h"
#include "report/field_number.h"
#include "report/number.h"
#include "report/planet_report.h"
#include "report/purchase_record.h"

namespace quorvane {
namespace {

constexpr std::int64_t kLength = ConfigFile::kRecordLength;
constexpr std::int64_t kFirstPlanetRecord = 3;
constexpr std::size_t kKeyLength = 7;
// The old file is read in runs of whole records of about this size, and changed records go out
// in runs of up to this size.
constexpr std::size_t kLoadBlock = std::size_t{256} * 1024;
constexpr std::size_t kWriteRun = std::size_t{64} * 1024;

// Columns of a PlanetConfigRecord, counted from 0.
constexpr std::size_t kItemsFrom = 7;     // columns 8-88 are cleared for the first item
constexpr std::size_t kItemsLength = 81;  // of a planet in a run
constexpr std::size_t kTotalAt = 56;      // PermanentCostTotal, columns 57-60
constexpr std::size_t kTotalLength = 4;
constexpr std::size_t kFigureAt = 84;  // PlanetFigure text, columns 85-87
constexpr std::size_t kFigureLength = 3;
constexpr std::size_t kReleasedLength = 88;

// Copies the text into N characters, blanks filling a shorter one. A text of N characters or
// more, as nearly every one is, is one fixed-size copy.
template <std::size_t N>
void PutPadded(char* out, std::string_view text) {
  if (text.size() >= N) {
    std::memcpy(out, text.data(), N);
    return;
  }
  std::memcpy(out, text.data(), text.size());
  std::memset(out + text.size(), ' ', N - text.size());
}

// The PermanentCostTotal text: a blank and the decimal sum. A sum of four digits takes the four
// columns without the blank, so it never runs into column 61; beyond that it is held at 9999
// (and at -999 below). Fewer than four characters leave the columns after them as they are.
void PutTotal(char* out, std::int64_t sum) {
  sum = std::clamp<std::int64_t>(sum, -999, 9999);
  char digits[5];
  char* from = digits + sizeof digits;
  std::int64_t rest = sum < 0 ? -sum : sum;
  do {
    *--from = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (sum < 0) *--from = '-';
  if (digits + sizeof digits - from < static_cast<std::ptrdiff_t>(kTotalLength)) *--from = ' ';
  std::memcpy(out, from, static_cast<std::size_t>(digits + sizeof digits - from));
}

// Reads up to `size` bytes at `at`; fewer only at the end of the file.
bool ReadFull(int fd, std::int64_t at, char* into, std::size_t size, std::size_t& got,
              std::error_code& error) {
  got = 0;
  while (got < size) {
    const ssize_t n =
        ::pread(fd, into + got, size - got, static_cast<off_t>(at) + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = LastSystemError();
      return false;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

// ---- KeyIndex

void ConfigFile::KeyIndex::Resize(std::int64_t records) {
  keys_.resize(static_cast<std::size_t>(records) + 1, 0);
  next_.resize(static_cast<std::size_t>(records) + 1, 0);
}

void ConfigFile::KeyIndex::Build(std::int64_t first) {
  const auto from = static_cast<std::size_t>(first);
  std::size_t used = 0;
  for (std::size_t r = from; r < keys_.size(); ++r) used += InUse(keys_[r]);
  std::size_t capacity = 16;
  while (capacity < 2 * used) capacity *= 2;
  heads_.assign(capacity, 0);
  chains_ = 0;
  // Downwards, each record in front of its chain, so that every chain runs upwards.
  for (std::size_t r = keys_.size(); r-- > from;) {
    if (!InUse(keys_[r])) continue;
    RecordNumber& head = heads_[Place(keys_[r])];
    chains_ += head == 0;
    next_[r] = head;
    head = static_cast<RecordNumber>(r);
  }
}

std::size_t ConfigFile::KeyIndex::Place(Key key) const {
  const std::size_t mask = heads_.size() - 1;
  std::size_t i = Home(key);
  while (heads_[i] != 0 && keys_[heads_[i]] != key) i = (i + 1) & mask;
  return i;
}

std::int64_t ConfigFile::KeyIndex::First(Key key) const {
  return heads_[Place(key)];
}

std::int64_t ConfigFile::KeyIndex::Scan(Key key, std::int64_t first) const {
  for (auto r = static_cast<std::size_t>(first); r < keys_.size(); ++r) {
    if (keys_[r] == key) return static_cast<std::int64_t>(r);
  }
  return 0;
}

void ConfigFile::KeyIndex::Change(std::int64_t r, Key key) {
  Key& now = keys_[static_cast<std::size_t>(r)];
  if (now == key) return;
  if (InUse(now)) Remove(r);
  now = key;
  if (InUse(key)) Insert(r);
}

void ConfigFile::KeyIndex::Insert(std::int64_t r) {
  if (2 * (chains_ + 1) > heads_.size()) Rehash(2 * heads_.size());
  const auto record = static_cast<RecordNumber>(r);
  RecordNumber& head = heads_[Place(key(r))];
  if (head == 0 || record < head) {
    chains_ += head == 0;
    Next(r) = head;
    head = record;
    return;
  }
  RecordNumber at = head;
  while (Next(at) != 0 && Next(at) < record) at = Next(at);
  Next(r) = Next(at);
  Next(at) = record;
}

void ConfigFile::KeyIndex::Remove(std::int64_t r) {
  const std::size_t place = Place(key(r));
  RecordNumber& head = heads_[place];
  if (head == 0) return;
  if (head == r) {
    head = Next(r);
    if (head == 0) Erase(place);
    return;
  }
  // Further back in the chain only when several records carry the key.
  for (RecordNumber at = head; Next(at) != 0; at = Next(at)) {
    if (Next(at) == r) {
      Next(at) = Next(r);
      return;
    }
  }
}

// Empties a place of the table and moves later chains of the same run of places back into it
// where their home allows, so that every chain stays reachable from its home.
void ConfigFile::KeyIndex::Erase(std::size_t place) {
  const std::size_t mask = heads_.size() - 1;
  std::size_t hole = place;
  for (std::size_t i = (hole + 1) & mask; heads_[i] != 0; i = (i + 1) & mask) {
    const std::size_t home = Home(keys_[heads_[i]]);
    const bool stays = hole <= i ? hole < home && home <= i : hole < home || home <= i;
    if (!stays) {
      heads_[hole] = heads_[i];
      hole = i;
    }
  }
  heads_[hole] = 0;
  --chains_;
}

void ConfigFile::KeyIndex::Rehash(std::size_t capacity) {
  std::vector<RecordNumber> previous(capacity, 0);
  previous.swap(heads_);
  for (const RecordNumber head : previous) {
    if (head != 0) heads_[Place(keys_[head])] = head;
  }
}

// ---- HeldRecords

char* ConfigFile::HeldRecords::Add(std::int64_t r) {
  const auto at = static_cast<std::size_t>(r);
  if (at >= slotOf_.size()) slotOf_.resize(at + 1, 0);
  if (bytes_.capacity() == 0) bytes_.reserve(capacity_ * kLength);
  records_.push_back(static_cast<RecordNumber>(r));
  isChanged_.push_back(false);
  slotOf_[at] = static_cast<RecordNumber>(records_.size());
  if (inOrder_ + 1 == records_.size() && at == records_.size()) ++inOrder_;
  bytes_.resize(records_.size() * kLength);
  return Bytes(records_.size() - 1);
}

void ConfigFile::HeldRecords::MarkChanged(std::int64_t r) {
  const RecordNumber at = slotOf_[static_cast<std::size_t>(r)];
  if (at == 0 || isChanged_[at - 1]) return;
  isChanged_[at - 1] = true;
  ++changed_;
}

std::vector<std::pair<std::int64_t, const char*>> ConfigFile::HeldRecords::Changed() const {
  std::vector<std::pair<std::int64_t, const char*>> changed;
  changed.reserve(changed_);
  for (std::size_t i = 0; i < records_.size(); ++i) {
    if (isChanged_[i]) changed.emplace_back(records_[i], bytes_.data() + i * kLength);
  }
  std::sort(changed.begin(), changed.end());
  return changed;
}

void ConfigFile::HeldRecords::Clear() {
  for (const RecordNumber r : records_) slotOf_[r] = 0;
  records_.clear();
  isChanged_.clear();
  changed_ = 0;
  inOrder_ = 0;
  bytes_.clear();
}

// ---- ConfigFile

ConfigFile::ConfigFile(FileSlots& files, std::chrono::milliseconds lockWait,
                       std::size_t recordsHeld)
    : files_(files), lockWait_(lockWait), held_(std::max<std::size_t>(recordsHeld, 2)) {}

ConfigFile::Key ConfigFile::KeyOf(const char* columns) {
  // The seven bytes in reading order, the first one highest: two loads of four that share the
  // fourth byte, which a copy of seven bytes would take three loads and their shifts for.
  std::uint32_t front;
  std::uint32_t back;
  std::memcpy(&front, columns, sizeof front);
  std::memcpy(&back, columns + kKeyLength - sizeof back, sizeof back);
  if constexpr (std::endian::native == std::endian::little) {
    return std::uint64_t{__builtin_bswap32(front)} << 24 | __builtin_bswap32(back);
  } else {
    return std::uint64_t{front} << 24 | back;
  }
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
  length_ = oldLength_ = 0;
  lastRead_.fill(0);
  std::error_code why;
  old_ = OpenPath(files_.resolve(name_), O_RDONLY, Usable::kRegularFiles, false, why);
  existed_ = static_cast<bool>(old_);
  if (!existed_) {
    index_.Resize(Last());
    if (why == std::errc::no_such_file_or_directory) return true;
    Fail(why);
    return false;
  }
  struct stat st {};
  if (::fstat(old_.get(), &st) != 0) {
    Fail(LastSystemError());
    return false;
  }
  length_ = oldLength_ = st.st_size;
  if (Last() > kMostRecords) {
    Fail(std::make_error_code(std::errc::file_too_large));
    return false;
  }
  index_.Resize(Last());
  // Runs of whole records at a time; each record's key is kept, and the bytes of an incomplete
  // last record, which a new record starts as. A file of fewer records than a run may hold (with
  // room for the blank records a short file is given) is held whole as it is read, so that no
  // record is read again.
  const bool holdAll = static_cast<std::size_t>(Last() + kFirstPlanetRecord) <= held_.capacity();
  std::vector<char> block(kLoadBlock / kLength * kLength);
  for (std::int64_t at = 0; at < oldLength_;) {
    const auto want = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(block.size()), oldLength_ - at));
    std::size_t got = 0;
    if (!ReadFull(old_.get(), at, block.data(), want, got, why)) {
      Fail(why);
      return false;
    }
    if (got < want) break;  // cut short: told below
    std::int64_t r = at / kLength + 1;
    for (std::size_t i = 0; i < got; i += kLength, ++r) {
      const char* record = block.data() + i;
      if (got - i < kLength) {
        std::memcpy(lastRead_.data(), record, got - i);
        record = lastRead_.data();
      }
      if (r >= kFirstPlanetRecord) index_.SetKey(r, KeyOf(record));
      if (holdAll) {
        char* held = held_.Add(r);
        std::memcpy(held, record, kLength);  // an incomplete record with its zero bytes
      }
    }
    at += static_cast<std::int64_t>(got);
  }
  if (::fstat(old_.get(), &st) != 0 || st.st_size != oldLength_) {
    Fail(FileRefusal::kChangedWhileRead);
    return false;
  }
  return true;
}

void ConfigFile::Prepare() {
  if (length_ >= kFirstPlanetRecord * kLength) return;
  // An empty file gets blank records 1 and 2, a shorter one a blank record 3.
  const std::int64_t first = length_ == 0 ? 1 : kFirstPlanetRecord;
  const std::int64_t last = length_ == 0 ? 2 : kFirstPlanetRecord;
  length_ = last * kLength;
  lastRead_.fill(0);
  index_.Resize(Last());
  char blank[kLength];
  std::memset(blank, ' ', kLength);
  for (std::int64_t r = first; r <= last; ++r) {
    char* held = held_.Find(r);
    std::memcpy(held != nullptr ? held : held_.Add(r), blank, kLength);
    held_.MarkChanged(r);
    index_.SetKey(r, KeyOf(blank));
  }
  changed_ = true;
}

void ConfigFile::BuildIndex() {
  index_.Build(kFirstPlanetRecord);
  free_.clear();
  for (std::int64_t r = kFirstPlanetRecord; r <= Last(); ++r) {
    if (!InUse(index_.key(r))) free_.push_back(static_cast<RecordNumber>(r));  // ascending: a heap
  }
}

std::int64_t ConfigFile::FindKey(Key key) {
  // Records in use begin with "(", as every LocationKey does; a key that does not (a damaged
  // LocationLine) can only match free records, which have no chains: their keys are searched.
  return InUse(key) ? index_.First(key) : index_.Scan(key, kFirstPlanetRecord);
}

std::int64_t ConfigFile::FirstFree() {
  while (!free_.empty()) {
    const std::int64_t r = free_.front();
    if (!InUse(index_.key(r))) return r;
    std::pop_heap(free_.begin(), free_.end(), std::greater<>());
    free_.pop_back();
  }
  return 0;
}

void ConfigFile::PushFree(std::int64_t r) {
  free_.push_back(static_cast<RecordNumber>(r));
  std::push_heap(free_.begin(), free_.end(), std::greater<>());
}

char* ConfigFile::Current(std::int64_t r) {
  if (char* record = held_.Find(r)) return record;
  char* record = Hold(r);
  if (record == nullptr) return nullptr;
  // From the new file once it is made; it then holds every record that is not held.
  const std::int64_t at = (r - 1) * kLength;
  std::size_t got = 0;
  std::error_code why;
  const bool read = slot_ != 0 ? files_.readAt(slot_, at, record, kLength, got)
                               : !existed_ || ReadFull(old_.get(), at, record, kLength, got, why);
  if (!read) {
    Fail(slot_ != 0 ? files_.lastError() : why);
    return nullptr;
  }
  std::memset(record + got, 0, kLength - got);  // past the end: zero bytes
  return record;
}

char* ConfigFile::Hold(std::int64_t r) {
  if (held_.full()) {
    if (!WriteChanged()) return nullptr;
    held_.Clear();
  }
  return held_.Add(r);
}

void ConfigFile::SavePermanentItem(const ConfigPlanet& planet, int field, std::string_view text,
                                   bool firstOfPlanet) {
  if (!isOpen() || error_ || field < 1 || field > kStartingCreditsField ||
      field == kCreditsUsedField) {
    return;
  }
  char key[kKeyLength];
  PutPadded<kKeyLength>(key, planet.locationKey);
  const Key packed = KeyOf(key);
  if (planetRecord_ == 0 || packed != planetKey_) {
    StorePlanet();
    if (error_) return;
    std::int64_t r = FindKey(packed);
    if (r != 0) {
      const char* record = Current(r);
      if (record == nullptr) return;
      std::memcpy(planet_.data(), record, kLength);
    } else {
      // A new record starts as what the search read last (zero bytes past the end of a file of
      // whole records) with the key in front; it goes to the lowest free record, or, when none
      // is free, to that last record itself.
      planet_ = lastRead_;
      std::memcpy(planet_.data(), key, kKeyLength);
      r = FirstFree();
      if (r == 0) r = Last();
    }
    planetRecord_ = r;
    planetKey_ = packed;
  }
  char* const buffer = planet_.data();
  if (firstOfPlanet) std::memset(buffer + kItemsFrom, ' ', kItemsLength);
  char* item = buffer + kKeyLength * static_cast<std::size_t>(field);
  PutPadded<kKeyLength>(item, text);
  if (field != kStartingCreditsField) {
    PutTotal(buffer + kTotalAt,
             WholeNumberOfWidth<kTotalLength>({buffer + kTotalAt, kTotalLength}) +
                 WholeNumberOfWidth<2>({item, 2}) * WholeNumberOfWidth<4>({item + 2, 4}));
  }
  PutPadded<kFigureLength>(buffer + kFigureAt, planet.planetFigure);
}

void ConfigFile::StorePlanet() {
  if (planetRecord_ == 0) return;
  Store(std::exchange(planetRecord_, 0), planet_.data());
}

void ConfigFile::Prefetch(std::string_view locationKey, int step) const {
  if (!open_ || locationKey.size() < kKeyLength) return;
  // KeyOf reads the first kKeyLength characters, which the size check above makes sure of.
  const Key key = KeyOf(locationKey.data());  // NOLINT(bugprone-suspicious-stringview-data-usage)
  if (!InUse(key)) return;
  if (step == 0) {
    index_.PrefetchPlace(key);
    return;
  }
  // The record at the key's home place is the planet's nearly always.
  const std::int64_t r = index_.Probably(key);
  if (r == 0) return;
  index_.PrefetchKey(r);
  if (const char* record = held_.InOrder(r)) {
    __builtin_prefetch(record);
    __builtin_prefetch(record + kLength - 1);
  } else {
    held_.PrefetchPlace(r);
  }
}

void ConfigFile::ReleasePlanetRecord(std::string_view locationKey,
                                     std::string_view thirdLineFigure) {
  // Only a figure of 0 frees the record, so no other needs the record looked for.
  if (!isOpen() || error_ || !FieldNumberIsZero(thirdLineFigure)) return;
  StorePlanet();
  if (error_) return;
  char key[kKeyLength];
  PutPadded<kKeyLength>(key, locationKey);
  const std::int64_t r = FindKey(KeyOf(key));
  if (r == 0) return;
  const char* record = Current(r);
  if (record == nullptr) return;
  char buffer[kLength];
  std::memcpy(buffer, record, kLength);
  std::memset(buffer, ' ', kReleasedLength);
  Store(r, buffer);
}

void ConfigFile::Store(std::int64_t r, const char* bytes) {
  const bool extends = r == Last();  // writing it makes the file whole records up to r
  char* record = held_.Find(r);
  // A record that is not held is one taken anew, whose bytes differ from the new ones: it is
  // free, and no free record carries the new key.
  if (record != nullptr && !extends && std::memcmp(record, bytes, kLength) == 0) return;
  if (extends && r >= kMostRecords) {
    Fail(std::make_error_code(std::errc::file_too_large));
    return;
  }
  if (record == nullptr) {
    record = Hold(r);
    if (record == nullptr) return;
  }
  std::memcpy(record, bytes, kLength);
  held_.MarkChanged(r);
  changed_ = true;
  if (extends) {
    length_ = r * kLength;
    index_.Resize(Last());
    lastRead_.fill(0);
    PushFree(Last());  // the next read past the end, zero bytes: free
  }
  const Key key = KeyOf(bytes);
  const bool wasUsed = InUse(index_.key(r));
  index_.Change(r, key);
  if (wasUsed && !InUse(key)) PushFree(r);
}

bool ConfigFile::MakeNewFile() {
  if (slot_ != 0) return true;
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
  if (oldLength_ == 0) return true;
  // The old file as it was read: its records are the new file's, save the ones written over.
  struct stat st {};
  if (::fstat(old_.get(), &st) != 0 || st.st_size != oldLength_) {
    Fail(FileRefusal::kChangedWhileRead);
    return false;
  }
  if (!files_.copyInto(slot_, old_.get(), oldLength_)) {
    Fail(files_.lastError());
    return false;
  }
  return true;
}

bool ConfigFile::WriteChanged() {
  if (!held_.anyChanged()) return true;
  if (!MakeNewFile()) return false;
  // Records next to each other go out in one write.
  std::string run;
  std::int64_t runFrom = 0;
  std::int64_t runEnd = 0;
  const auto writeRun = [&] {
    if (run.empty() || files_.writeAt(slot_, (runFrom - 1) * kLength, run)) return true;
    Fail(files_.lastError());
    return false;
  };
  for (const auto& [r, bytes] : held_.Changed()) {
    if (r != runEnd || run.size() >= kWriteRun) {
      if (!writeRun()) return false;
      run.clear();
      runFrom = r;
    }
    run.append(bytes, kLength);
    runEnd = r + 1;
  }
  return writeRun();
}

bool ConfigFile::Complete() {
  if (!isOpen()) return false;
  StorePlanet();
  if (error_) return false;
  if (existed_ && !changed_) {  // the old file is the new one
    old_ = Descriptor();
    return true;
  }
  if (!MakeNewFile() || !WriteChanged()) return false;
  held_.Clear();
  old_ = Descriptor();
  if (!files_.flush(slot_)) {
    Fail(files_.lastError());
    return false;
  }
  return true;
}

void ConfigFile::Fail(std::error_code why) {
  error_ = {name_, why};
}

}  // namespace quorvane
