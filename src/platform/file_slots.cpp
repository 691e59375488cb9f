// The table of numbered file slots over the file layer's pieces.
#include "platform/file_slots.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/file_lock.h"
#include "platform/file_opening.h"
#include "platform/file_replacement.h"

namespace quorvane {
namespace {

// The file under a descriptor; false when it cannot be looked at.
bool StatOf(int fd, struct stat& st) {
  // The check on a negative descriptor comes first, so the -1 that descriptorOf gives for a closed
  // slot answers false without a system call.
  return fd >= 0 && ::fstat(fd, &st) == 0;
}

// Device and inode number identify one file whatever name or link reached it, so two paths or
// descriptors compare equal only when they lead to the same file.
bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

FileSlots::FileSlots(std::filesystem::path folder) : folder_(std::move(folder)) {}

FileSlots::~FileSlots() {
  // Every slot is closed here, so an output never committed meets the same end as in close(slot).
  closeAll();
}

std::filesystem::path FileSlots::resolve(std::string_view name) const {
  return ResolveFileName(folder_, name);
}

template <typename T>
const T* FileSlots::openAs(int slot) const {
  // Slot 0 and numbers from kSlotCount up answer nullptr before slots_ is indexed; get_if also
  // answers nullptr when the slot is empty or holds another kind of file.
  if (slot < 1 || slot >= kSlotCount) return nullptr;
  return std::get_if<T>(&slots_[slot]);
}

template <typename T>
T* FileSlots::fileOf(int slot) {
  // The const_cast only removes the const that the shared openAs call added, since this method
  // runs on a table that is not const. A slot of another kind, such as a write to a record slot,
  // fails with bad_file_descriptor.
  T* f = const_cast<T*>(openAs<T>(slot));
  if (!f) lastError_ = std::make_error_code(std::errc::bad_file_descriptor);
  return f;
}

int FileSlots::descriptorOf(int slot) const {
  if (!isOpen(slot)) return -1;
  return std::visit(
      [](const auto& f) {
        // The empty case is needed only so the lambda compiles for every alternative; each file
        // kind answers with its own fd().
        if constexpr (std::is_same_v<std::decay_t<decltype(f)>, std::monostate>) {
          return -1;
        } else {
          return f.fd();
        }
      },
      slots_[slot]);
}

bool FileSlots::isFree(int slot) {
  if (slot < 1 || slot >= kSlotCount) {
    lastError_ = std::make_error_code(std::errc::invalid_argument);
    return false;
  }
  if (isOpen(slot)) {  // as DOS refused a file number already in use
    lastError_ = std::make_error_code(std::errc::device_or_resource_busy);
    return false;
  }
  return true;
}

bool FileSlots::isOpen(int slot) const {
  // The range test comes first, so slots_ is never read outside its bounds.
  return slot >= 1 && slot < kSlotCount && !std::holds_alternative<std::monostate>(slots_[slot]);
}

int FileSlots::firstFreeSlot() const {
  // The search starts at 1 because slot 0 is never used, which is also why 0 can mean that no slot
  // is free.
  for (int slot = 1; slot < kSlotCount; ++slot) {
    if (!isOpen(slot)) return slot;
  }
  return 0;
}

// ---- Record files

bool FileSlots::openRecordFile(int slot, std::string_view name, int recordLength,
                               RecordAccess access) {
  // The length is checked before the slot, so a bad length reports invalid_argument even when the
  // slot is busy.
  if (recordLength < 1) {
    lastError_ = std::make_error_code(std::errc::invalid_argument);
    return false;
  }
  if (!isFree(slot)) return false;
  // Only kRead opens read-only, and only kReadWriteCreate may create. kReadWrite on a name under
  // which nothing stands fails, and no file is created.
  Descriptor fd =
      OpenPath(resolve(name), access == RecordAccess::kRead ? O_RDONLY : O_RDWR,
               Usable::kRegularFiles, access == RecordAccess::kReadWriteCreate, lastError_);
  if (!fd) return false;
  slots_[slot].emplace<RecordFile>(std::move(fd), recordLength, faults_);
  // held_ must mirror the new file at once, because the inline readRecord trusts held_ before it
  // calls anything.
  noteHeldRecords(slot);
  return true;
}

void FileSlots::noteHeldRecords(int slot) {
  const RecordFile* f = openAs<RecordFile>(slot);
  // Any slot that does not hold a record file gets a default Held.
  held_[slot] = f ? f->held() : RecordFile::Held{};
}

bool FileSlots::readRecordIntoBlock(int slot, std::int64_t n, std::string_view& record) {
  RecordFile* f = fileOf<RecordFile>(slot);
  if (!f) return false;
  const bool read = f->Read(n, record, lastError_);
  // The read may have moved the block, so held_ is refreshed whether or not the read succeeded.
  noteHeldRecords(slot);
  return read;
}

bool FileSlots::readRecord(int slot, std::int64_t n, std::string& record) {
  std::string_view view;
  // This goes through the inline view overload, so a record already in the block costs no call.
  // The copy is needed because the view changes once the block moves.
  if (!readRecord(slot, n, view)) return false;
  record.assign(view);
  return true;
}

bool FileSlots::writeRecord(int slot, std::int64_t n, std::string_view bytes, int offset) {
  RecordFile* f = fileOf<RecordFile>(slot);
  if (!f) return false;
  const bool written = f->Write(n, bytes, offset, lastError_);
  // Writes show in the block, so held_ is refreshed as after a read.
  noteHeldRecords(slot);
  return written;
}

bool FileSlots::atEnd(int slot) const {
  const RecordFile* f = openAs<RecordFile>(slot);
  return f && f->atEnd();
}

void FileSlots::clearEnd(int slot) {
  if (RecordFile* f = fileOf<RecordFile>(slot)) f->clearEnd();
}

std::int64_t FileSlots::recordCount(int slot) const {
  const RecordFile* f = openAs<RecordFile>(slot);
  if (!f) return 0;
  const std::int64_t bytes = length(slot);
  const std::int64_t recordLength = f->held().length;
  // Rounds up so that a short last record counts: 1000 bytes at 128 per record gives (1000 + 127)
  // / 128 = 8, that is 7 whole records and 1 partial. A failed length (-1) or an empty file gives
  // 0.
  return bytes <= 0 ? 0 : (bytes + recordLength - 1) / recordLength;
}

std::error_code FileSlots::recordFileChanged(int slot) const {
  const RecordFile* f = openAs<RecordFile>(slot);
  // Being const, this reports a slot without a record file in its result rather than in lastError.
  return f ? f->Changed() : std::make_error_code(std::errc::bad_file_descriptor);
}

bool FileSlots::lock(int slot) {
  // descriptorOf serves every kind of file, so any open slot can be locked, not only record files.
  const int fd = descriptorOf(slot);
  if (fd < 0) {
    lastError_ = std::make_error_code(std::errc::bad_file_descriptor);
    return false;
  }
  return LockOpenFile(fd, lastError_);
}

// ---- Output files

bool FileSlots::openOutputFile(int slot, std::string_view name) {
  if (!isFree(slot)) return false;
  const std::filesystem::path path = resolve(name);
  struct stat st {};
  // lstat, not stat, so a dangling link counts as something under the name and takes this branch
  // instead of the one that creates a new file.
  if (::lstat(path.c_str(), &st) == 0) {
    // Something stands under the name: it must be a file the program could write, and not one
    // open in another slot (the planet report typed as the orders file's name), which is refused
    // before anything changes. Opening it without emptying it tells both.
    Descriptor fd =
        OpenPath(path, O_WRONLY, Usable::kRegularFilesAndCharacterDevices, false, lastError_);
    if (!fd) return false;
    // The opened descriptor is examined, not the path, so a link is compared by the file it
    // actually opened.
    if (!StatOf(fd.get(), st)) {
      lastError_ = LastSystemError();
      return false;
    }
    // This slot is free, so its own descriptorOf gives -1 and it never matches itself.
    for (int other = 1; other < kSlotCount; ++other) {
      struct stat open {};
      if (StatOf(descriptorOf(other), open) && SameFile(open, st)) {
        lastError_ = std::make_error_code(std::errc::device_or_resource_busy);
        return false;
      }
    }
    if (S_ISCHR(st.st_mode)) {  // a device takes the bytes as they come
      slots_[slot].emplace<OutputFile>(std::move(fd), faults_);
      return true;
    }
  } else if (errno != ENOENT) {
    lastError_ = LastSystemError();
    return false;
  }
  Replacement replacement;
  // For an existing regular file, the descriptor opened for the checks above is not the one
  // written to; the new file from Begin takes the slot instead.
  Descriptor fd = replacement.Begin(path, lastError_);
  if (!fd) return false;
  slots_[slot].emplace<OutputFile>(std::move(fd), faults_, std::move(replacement));
  return true;
}

bool FileSlots::write(int slot, std::string_view bytes) {
  OutputFile* f = fileOf<OutputFile>(slot);
  if (!f) return false;
  if (f->Write(bytes)) return true;
  // The output keeps its own failure, since Write takes no error parameter.
  lastError_ = f->failure();
  return false;
}

bool FileSlots::writeAt(int slot, std::int64_t offset, std::string_view bytes) {
  OutputFile* f = fileOf<OutputFile>(slot);
  if (!f) return false;
  if (f->WriteAt(offset, bytes)) return true;
  lastError_ = f->failure();
  return false;
}

bool FileSlots::readAt(int slot, std::int64_t offset, char* into, std::size_t size,
                       std::size_t& got) {
  OutputFile* f = fileOf<OutputFile>(slot);
  return f && f->ReadAt(offset, into, size, got, lastError_);
}

bool FileSlots::copyInto(int slot, int from, std::int64_t length) {
  OutputFile* f = fileOf<OutputFile>(slot);
  if (!f) return false;
  if (f->CopyFrom(from, length)) return true;
  lastError_ = f->failure();
  return false;
}

bool FileSlots::seek(int slot, std::int64_t offset) {
  OutputFile* f = fileOf<OutputFile>(slot);
  return f && f->Seek(offset, lastError_);
}

bool FileSlots::flush(int slot) {
  if (!isOpen(slot)) {
    lastError_ = std::make_error_code(std::errc::bad_file_descriptor);
    return false;
  }
  OutputFile* f = fileOf<OutputFile>(slot);
  if (!f) return true;  // nothing is held back for other kinds
  if (f->Flush()) return true;
  lastError_ = f->failure();
  return false;
}

bool FileSlots::rewind(int slot) {
  OutputFile* f = fileOf<OutputFile>(slot);
  return f && f->Rewind(lastError_);
}

bool FileSlots::commit(std::span<const int> slots) {
  // This is reset first, so a success reports 0.
  lastFailedSlot_ = 0;
  std::vector<Replacement*> replacements;
  std::vector<int> replacementSlots;
  for (const int slot : slots) {
    OutputFile* f = fileOf<OutputFile>(slot);
    // The loop stops at the first output that cannot be completed; the slots after it are not
    // completed, and the closing loop below drops them.
    if (!f || !f->Complete(lastError_)) {
      lastFailedSlot_ = slot;
      break;
    }
    // A device output has no active replacement and already got its bytes, so only new files join
    // the all-or-none commit.
    if (f->replacement().active()) {
      replacements.push_back(&f->replacement());
      replacementSlots.push_back(slot);
    }
  }
  std::size_t failed = 0;
  if (lastFailedSlot_ == 0 && !CommitReplacements(replacements, faults_, failed, lastError_)) {
    // replacementSlots runs parallel to replacements, so the failed index maps back to a slot.
    // With slots {3, 5, 7} where 5 is a device, failed = 1 gives slot 7.
    lastFailedSlot_ = replacementSlots[failed];
  }
  // Closing may overwrite lastError, so commit's own reason is saved and restored after the slots
  // close.
  const std::error_code error = lastError_;
  for (const int slot : slots) close(slot);  // drops whatever was not committed
  lastError_ = error;
  return lastFailedSlot_ == 0;
}

// ---- Text files

bool FileSlots::openTextFile(int slot, std::string_view name) {
  if (!isFree(slot)) return false;
  // Text files are opened read-only and are never created.
  Descriptor fd = OpenPath(resolve(name), O_RDONLY, Usable::kRegularFiles, false, lastError_);
  if (!fd) return false;
  slots_[slot].emplace<TextFile>(std::move(fd));
  return true;
}

bool FileSlots::readTextLine(int slot, std::string& line) {
  TextFile* f = fileOf<TextFile>(slot);
  return f && f->ReadLine(line, lastError_);
}

// ---- Any file

bool FileSlots::isRegularFile(int slot) const {
  struct stat st {};
  return StatOf(descriptorOf(slot), st) && S_ISREG(st.st_mode);
}

std::int64_t FileSlots::length(int slot) const {
  if (const OutputFile* f = openAs<OutputFile>(slot)) return f->Length();  // with what is held
  struct stat st {};
  return StatOf(descriptorOf(slot), st) ? st.st_size : -1;
}

bool FileSlots::isSameFile(int slot, std::string_view name) const {
  struct stat open {
  }, named{};
  // stat follows links, so a link to the open file counts as the same file.
  return StatOf(descriptorOf(slot), open) && ::stat(resolve(name).c_str(), &named) == 0 &&
         SameFile(open, named);
}

bool FileSlots::namesSameFile(std::string_view a, std::string_view b) const {
  const std::filesystem::path pathA = resolve(a), pathB = resolve(b);
  struct stat statA {
  }, statB{};
  // When both names exist, their identity decides; otherwise the names alone decide.
  if (::stat(pathA.c_str(), &statA) == 0 && ::stat(pathB.c_str(), &statB) == 0) {
    return SameFile(statA, statB);
  }
  return WouldNameOneFile(pathA, pathB);
}

bool FileSlots::close(int slot) {
  if (!isOpen(slot)) return true;
  bool ok = true;
  // Held-back bytes still go to a device; a new file that was not committed is dropped whole.
  if (OutputFile* f = fileOf<OutputFile>(slot); f && !f->replacement().active() && !f->Flush()) {
    lastError_ = f->failure();
    ok = false;
  }
  // Closing never throws, so neither does ~FileSlots: no std::visit, which throws for a slot that
  // an open failing half-way (out of memory) left without a value; that slot is simply freed.
  OpenFile& file = slots_[slot];
  Descriptor* fd = nullptr;
  // A slot that holds no value of these kinds leaves fd null and is only freed.
  if (auto* f = std::get_if<RecordFile>(&file)) {
    fd = &f->descriptor();
  } else if (auto* f = std::get_if<OutputFile>(&file)) {
    fd = &f->descriptor();
  } else if (auto* f = std::get_if<TextFile>(&file)) {
    fd = &f->descriptor();
  }
  if (const std::error_code closed = fd ? fd->Close() : std::error_code{}) {
    lastError_ = closed;
    ok = false;
  }
  // Assigning the empty state destroys the file object; held_ is refreshed after it so the inline
  // readRecord cannot answer from a freed block.
  file = std::monostate{};
  noteHeldRecords(slot);
  return ok;
}

bool FileSlots::closeAll() {
  bool ok = true;
  for (int slot = 1; slot < kSlotCount; ++slot) {
    // A failure does not stop the loop, so every slot still gets closed.
    if (!close(slot)) ok = false;
  }
  return ok;
}

bool FileSlots::remove(std::string_view name) {
  // unlink removes a link itself, not the file it leads to.
  if (::unlink(resolve(name).c_str()) != 0) {
    lastError_ = LastSystemError();
    return false;
  }
  return true;
}

bool FileSlots::removeEmptyFile(std::string_view name) {
  const std::filesystem::path path = resolve(name);
  struct stat st {};
  // lstat here means a link to an empty file is seen as a link and refused below.
  if (::lstat(path.c_str(), &st) != 0) {
    lastError_ = LastSystemError();
    return false;
  }
  // A file that is not regular and a file that is not empty both report operation_not_permitted,
  // and nothing is touched.
  if (!S_ISREG(st.st_mode) || st.st_size != 0) {
    lastError_ = std::make_error_code(std::errc::operation_not_permitted);
    return false;
  }
  if (::unlink(path.c_str()) != 0) {
    lastError_ = LastSystemError();
    return false;
  }
  return true;
}

}  // namespace quorvane
