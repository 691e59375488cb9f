// taldrex.cfg, the configuration file shared with Taldrex: fixed 120-byte records without
// separators. Records 1 and 2 are Taldrex's own; from record 3 on each planet with permanent
// build items has a PlanetConfigRecord, found by the planet's LocationKey in columns 1-7. A record
// whose first character is not "(" is free.
//
// The file is read once when it is opened, into an index of every record's key and the chains
// of records that carry each key, and a set of free records, instead of a search from record 3
// for every item; the file ends up byte for byte as that search, record by record, would leave
// it. Only the records a run reads or changes are held, up to a bound; the rest stay in the file.
// The new file is made beside the old one as a copy of it, with the changed records written over
// their places and new ones after its end, and replaces the old file only when the run commits it
// (FileSlots::commit), so taldrex.cfg is always either the old file or the new one. From Open
// until the object goes, the folder of taldrex.cfg is locked against another copy of the program
// (file_lock.h), so that two runs never lose each other's records.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orders/permanent_items.h"
#include "platform/file_error.h"
#include "platform/file_lock.h"
#include "platform/file_opening.h"
#include "platform/file_slots.h"

namespace quorvane {

class ConfigFile final : public PermanentItems {
 public:
  static constexpr std::string_view kName = kTaldrexConfigName;
  static constexpr int kRecordLength = 120;

  // How long Open waits while another copy of the program writes taldrex.cfg.
  static constexpr std::chrono::milliseconds kLockWait{10'000};
  // How many records a run holds at most, read or changed (about 7.5 MiB); past that the changed
  // ones go to the new file and the held ones are let go. (Tests give a small bound; at least 2.)
  static constexpr std::size_t kRecordsHeld = std::size_t{1} << 16;
  // The most records the index takes: record numbers are kept in 32 bits.
  static constexpr std::int64_t kMostRecords = 0xFFFF'FFFE;

  explicit ConfigFile(FileSlots& files, std::chrono::milliseconds lockWait = kLockWait,
                      std::size_t recordsHeld = kRecordsHeld);

  // OpenConfigFile: locks the file's folder and reads the file; a missing file counts as empty.
  // An empty file gets two blank records and a file shorter than three records a blank record 3;
  // a longer one is left as it is. False when the file cannot be locked (another copy of the
  // program holds it past the wait), is the planet report open in PlanetReport::kSlot, cannot be
  // read, or has more records than the index takes; error() names it and says why, and every
  // later call does nothing.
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

  // A hint that the items of the planet with this LocationKey come soon, so that the memory its
  // record is found through and held in is on its way meanwhile, while the walk reads on: step 0
  // asks for the key's place in the index, step 1, some records later, for what that place leads
  // to. Changes nothing.
  void Prefetch(std::string_view locationKey, int step) const;

  // ReleasePlanetRecord: for a planet without permanent items in this run. When it has a record
  // and its ThirdLineFigure (columns 64-66 of the line after the LocationLine) reads 0, columns
  // 1-88 of the record become blanks, which frees it; otherwise nothing changes.
  void ReleasePlanetRecord(std::string_view locationKey, std::string_view thirdLineFigure) override;

  // Finishes the new file in an output slot, ready to be committed; slot() is that slot. A file
  // that existed and did not change is left as it is: slot() is then 0 and there is nothing to
  // commit. False when the new file cannot be made or written, or the old one changed since it
  // was read; error() says why.
  bool Complete();
  int slot() const { return slot_; }
  const std::string& name() const { return name_; }

  const FileError& error() const { return error_; }

 private:
  using Key = std::uint64_t;           // the 7 characters of columns 1-7
  using RecordNumber = std::uint32_t;  // as the index keeps them; 0 is none

  // Every record's key from record 3 on, and the records that carry each key beginning with "(",
  // in record order: a chain per key, its first record in a table of keys.
  class KeyIndex {
   public:
    // Room for records 1 to `records`; records added get the key of zero bytes.
    void Resize(std::int64_t records);
    Key key(std::int64_t r) const { return keys_[static_cast<std::size_t>(r)]; }
    // Only while the chains are not built yet.
    void SetKey(std::int64_t r, Key key) { keys_[static_cast<std::size_t>(r)] = key; }
    // Makes the chains of records `first` and up.
    void Build(std::int64_t first);
    // The first record that carries the key, which begins with "("; 0 when none does.
    std::int64_t First(Key key) const;
    // Prefetch steps: the key's place in the table; the key of the first record there.
    void PrefetchPlace(Key key) const { __builtin_prefetch(&heads_[Home(key)]); }
    std::int64_t Probably(Key key) const { return heads_[Home(key)]; }
    void PrefetchKey(std::int64_t r) const {
      __builtin_prefetch(&keys_[static_cast<std::size_t>(r)]);
    }
    // The first record from `first` on whose key is `key`, looked for record by record.
    std::int64_t Scan(Key key, std::int64_t first) const;
    // Record r now carries `key`: it leaves the chain of its old key and joins the new key's.
    void Change(std::int64_t r, Key key);

   private:
    std::size_t Home(Key key) const {
      return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (heads_.size() - 1);
    }
    // The place of the key's chain in heads_, or of the empty place where it would go.
    std::size_t Place(Key key) const;
    void Insert(std::int64_t r);
    void Remove(std::int64_t r);
    void Erase(std::size_t place);
    void Rehash(std::size_t capacity);
    RecordNumber& Next(std::int64_t r) { return next_[static_cast<std::size_t>(r)]; }

    std::vector<Key> keys_;            // per record
    std::vector<RecordNumber> next_;   // per record: the next record of its chain, or 0
    std::vector<RecordNumber> heads_;  // open addressing: the first record of a chain, or 0
    std::size_t chains_ = 0;
  };

  // The bytes of the records this run has read or changed, up to a bound, found by record
  // number; which of them changed.
  class HeldRecords {
   public:
    explicit HeldRecords(std::size_t capacity) : capacity_(capacity) {}
    char* Find(std::int64_t r) { return const_cast<char*>(std::as_const(*this).Find(r)); }
    const char* Find(std::int64_t r) const {
      const auto at = static_cast<std::size_t>(r);
      return at < slotOf_.size() && slotOf_[at] != 0 ? Bytes(slotOf_[at] - 1) : nullptr;
    }
    std::size_t capacity() const { return capacity_; }
    bool full() const { return records_.size() >= capacity_; }
    // Records 1 to n held in their order from the first place on, as a file read whole is: their
    // bytes are found without looking their place up.
    const char* InOrder(std::int64_t r) const {
      return r >= 1 && static_cast<std::size_t>(r) <= inOrder_
                 ? Bytes(static_cast<std::size_t>(r) - 1)
                 : nullptr;
    }
    void PrefetchPlace(std::int64_t r) const {
      if (static_cast<std::size_t>(r) < slotOf_.size())
        __builtin_prefetch(&slotOf_[static_cast<std::size_t>(r)]);
    }
    // Room for record r, which is not held; not while full().
    char* Add(std::int64_t r);
    void MarkChanged(std::int64_t r);
    bool anyChanged() const { return changed_ != 0; }
    // The changed records in record order: (record number, bytes).
    std::vector<std::pair<std::int64_t, const char*>> Changed() const;
    void Clear();

   private:
    const char* Bytes(std::size_t slot) const { return bytes_.data() + slot * kRecordLength; }
    char* Bytes(std::size_t slot) { return bytes_.data() + slot * kRecordLength; }

    std::size_t capacity_;
    std::vector<RecordNumber> records_;  // per held record
    std::vector<bool> isChanged_;        // per held record
    std::size_t changed_ = 0;
    std::size_t inOrder_ = 0;  // records 1 to inOrder_ are held in places 0 to inOrder_ - 1
    std::vector<char> bytes_;  // per held record, its 120 bytes; reserved once, never moved
    // Per record of the file: 1 + the place of its bytes when it is held, 0 otherwise.
    std::vector<RecordNumber> slotOf_;
  };

  static Key KeyOf(const char* columns);
  static bool InUse(Key key) { return key >> 48 == static_cast<unsigned char>('('); }
  // The record a search from record 3 reads last: the incomplete last record, or the read past
  // the end of a file of whole records, which gives zero bytes.
  std::int64_t Last() const { return length_ / kRecordLength + 1; }

  // Reads the old file, when there is one, into the index.
  bool Load();
  void Prepare();
  void BuildIndex();
  // The first record from record 3 on whose columns 1-7 are the key; 0 when there is none.
  std::int64_t FindKey(Key key);
  // The lowest free record from record 3 on; 0 when there is none.
  std::int64_t FirstFree();
  void PushFree(std::int64_t r);
  // Record r as it stands now, held; nullptr when it cannot be read (error_ says why).
  char* Current(std::int64_t r);
  // Room to hold record r, letting the held records go first when they are too many.
  char* Hold(std::int64_t r);
  // Makes record r hold `bytes`, keeping the index, the free set and the file length in step.
  void Store(std::int64_t r, const char* bytes);
  // Stores the planet's record once its items are in (planet_), before anything else is looked
  // for.
  void StorePlanet();
  // The new file: a copy of the old one, made once, in slot_.
  bool MakeNewFile();
  // Writes the changed held records to the new file.
  bool WriteChanged();
  void Fail(std::error_code why);

  FileSlots& files_;
  std::chrono::milliseconds lockWait_;
  FolderLock lock_;
  std::string name_;
  bool open_ = false;
  bool existed_ = false;
  bool changed_ = false;  // the new file differs from the old
  int slot_ = 0;          // the new file, once made
  FileError error_;
  Descriptor old_;              // the file as it was opened, while the run may need its records
  std::int64_t oldLength_ = 0;  // its length then
  std::int64_t length_ = 0;     // bytes in the file, as it will be when written
  KeyIndex index_;
  std::vector<RecordNumber> free_;  // free records, a min-heap; entries taken since linger
  std::array<char, kRecordLength> lastRead_{};  // record Last(): zero bytes past length_
  HeldRecords held_;
  // The record of the planet whose items are being stored. A planet's items go into it one after
  // the other, as into the record buffer of the record-by-record search, and it is stored once,
  // when anything else comes: the record the search would find for each further item of the
  // planet is this one, as it carries the planet's key and no record before it does.
  std::array<char, kRecordLength> planet_{};
  std::int64_t planetRecord_ = 0;  // 0: no planet's items are waiting
  Key planetKey_ = 0;
};

}  // namespace quorvane
