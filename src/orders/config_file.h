// taldrex.cfg, the configuration file shared with Taldrex: fixed 120-byte records without
// separators. Records 1 and 2 are Taldrex's own; from record 3 on each planet with permanent
// build items has a PlanetConfigRecord, found by the planet's LocationKey in columns 1-7. A record
// whose first character is not "(" is free.
//
// The file is read once when it is opened. Records are then found through an index of keys and a
// set of free records instead of a search from record 3 for every item; the file ends up byte for
// byte as that search, record by record, would leave it. The new file is written whole, in one
// pass, beside the old one, and replaces it only when the run commits it (FileSlots::commit), so
// taldrex.cfg is always either the old file or the new one. From Open until the object goes, the
// folder of taldrex.cfg is locked against another copy of the program (file_lock.h), so that two
// runs never lose each other's records.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "orders/permanent_items.h"
#include "platform/file_error.h"
#include "platform/file_lock.h"
#include "platform/file_slots.h"

namespace quorvane {

class ConfigFile final : public PermanentItems {
 public:
  static constexpr std::string_view kName = kTaldrexConfigName;
  static constexpr int kRecordLength = 120;

  // How long Open waits while another copy of the program writes taldrex.cfg.
  static constexpr std::chrono::milliseconds kLockWait{10'000};

  explicit ConfigFile(FileSlots& files, std::chrono::milliseconds lockWait = kLockWait);

  // OpenConfigFile: locks the file's folder and reads the file; a missing file counts as empty.
  // An empty file gets two blank records and a file shorter than three records a blank record 3;
  // a longer one is left as it is. False when the file cannot be locked (another copy of the
  // program holds it past the wait), is the planet report open in PlanetReport::kSlot, or cannot
  // be read; error() names it and says why, and every later call does nothing.
  bool Open(std::string_view name = kName);
  bool isOpen() const { return open_; }

  // SavePermanentItem: puts the 7 characters of PurchaseField `field` (a unit's field or 11) into
  // the planet's record at columns 7 x field + 1 on, taking the lowest free record (or appending
  // one) when the planet has none. The first item of a planet in a run (`firstOfPlanet`) blanks
  // columns 8-88 first, clearing what earlier runs stored. A unit's cost times its quantity is
  // added to the PermanentCostTotal in columns 57-60; the starting credits of field 11 add
  // nothing, as they are not a cost.
  void SavePermanentItem(const ConfigPlanet& planet, int field, std::string_view text,
                         bool firstOfPlanet) override;

  // ReleasePlanetRecord: for a planet without permanent items in this run. When it has a record
  // and its ThirdLineFigure (columns 64-66 of the line after the LocationLine) reads 0, columns
  // 1-88 of the record become blanks, which frees it; otherwise nothing changes.
  void ReleasePlanetRecord(std::string_view locationKey, std::string_view thirdLineFigure) override;

  // Writes the new file whole, in one pass, into an output slot, ready to be committed; slot()
  // is that slot. A file that existed and did not change is left as it is: slot() is then 0 and
  // there is nothing to commit. False when the new file cannot be made or written; error() says
  // why.
  bool Complete();
  int slot() const { return slot_; }
  const std::string& name() const { return name_; }

  const FileError& error() const { return error_; }

 private:
  using Key = std::uint64_t;  // the 7 characters of columns 1-7

  // Records that carry the same key beginning with "(", in record order.
  class KeyChains {
   public:
    void Reset(std::size_t records);
    // The first record that carries the key; 0 when none does.
    std::int64_t First(Key key) const;
    // Puts record r at the end of the key's chain: r is above every record of it. (The index is
    // built upwards, and later a record only takes a key that no record carries.)
    void Insert(Key key, std::int64_t r);
    // Takes record r out of the key's chain.
    void Remove(Key key, std::int64_t r);
    void Grow(std::int64_t records) { next_.resize(static_cast<std::size_t>(records) + 1, 0); }

   private:
    struct Chain {
      Key key;
      std::int64_t head = 0;  // 0: empty
      std::int64_t tail = 0;
    };
    std::size_t Home(Key key) const {
      return (key * 0x9E3779B97F4A7C15ull) >> 32 & (table_.size() - 1);
    }
    const Chain* Find(Key key) const;
    Chain* Find(Key key) {
      return const_cast<Chain*>(static_cast<const KeyChains*>(this)->Find(key));
    }
    Chain& Add(Key key);
    std::int64_t& Next(std::int64_t r) { return next_[static_cast<std::size_t>(r)]; }
    std::vector<Chain> table_;  // open addressing; kNoKey marks an empty place
    std::size_t used_ = 0;
    std::vector<std::int64_t> next_;  // per record: the next record of its chain, or 0
  };

  static Key KeyOf(const char* columns);
  char* Record(std::int64_t r) { return image_.data() + (r - 1) * kRecordLength; }
  const char* Record(std::int64_t r) const { return image_.data() + (r - 1) * kRecordLength; }
  // The record a search from record 3 reads last: the incomplete last record, or the read past
  // the end of a file of whole records, which gives zero bytes.
  std::int64_t Last() const { return length_ / kRecordLength + 1; }

  // Reads the old file, when there is one, into image_.
  bool Load();
  void Prepare();
  void BuildIndex();
  // The first record from record 3 on whose columns 1-7 are the key; 0 when there is none.
  std::int64_t FindKey(const char* key);
  // The lowest free record from record 3 on; 0 when there is none.
  std::int64_t FirstFree();
  void PushFree(std::int64_t r);
  // Makes record r hold `bytes`, keeping the index, the free set and the file length in step.
  void Store(std::int64_t r, const char* bytes);
  void Fail(std::error_code why);

  FileSlots& files_;
  std::chrono::milliseconds lockWait_;
  FolderLock lock_;
  std::string name_;
  bool open_ = false;
  bool existed_ = false;
  bool changed_ = false;  // the new file differs from the old
  int slot_ = 0;          // the new file, once Complete has written it
  FileError error_;
  std::int64_t length_ = 0;  // bytes in the file, as it will be when written
  std::vector<char> image_;  // records 1 to Last(), zero bytes past length_
  KeyChains chains_;
  std::vector<std::int64_t> free_;  // free records, a min-heap; entries taken since linger
};

}  // namespace quorvane
