// Numbered file slots over POSIX file descriptors: record files read a block of records at a time
// and written straight through, buffered output files, and line-by-line text files.
#include "platform/file_slots.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/cp437.h"
#include "platform/write_all.h"

namespace quorvane {
namespace {

// The block a record file is read in: large enough that walking a report record by record costs
// one system call per 256 KiB, small enough to stay in the processor's cache while it is walked.
constexpr std::size_t kRecordBlock = 256 * 1024;
// Output is collected up to this size before it is written.
constexpr std::size_t kOutputBuffer = 64 * 1024;
constexpr std::size_t kTextChunk = 16 * 1024;
// Record numbers above kLastRecord / record length would put the record's bytes past what a file
// offset can hold.
constexpr std::int64_t kLastRecord = std::numeric_limits<std::int64_t>::max() / 2;

std::error_code LastSystemError() {
  return {errno, std::generic_category()};
}

// Lower case for the letters code page 437 has in both cases: A-Z and the accented Latin letters
// (Latin-1 U+00C0-U+00DE, but for the multiplication sign).
char32_t FoldCase(char32_t c) {
  if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  return c;
}

// The character of UTF-8 text at `at`, case-folded, moving `at` past it. Bytes that are not
// UTF-8 stand for themselves, so names that are not UTF-8 still compare byte by byte.
char32_t NextFoldedChar(std::string_view text, std::size_t& at) {
  return FoldCase(NextUtf8Char(text, at));
}

bool NamesEqualIgnoringCase(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (NextFoldedChar(a, i) != NextFoldedChar(b, j)) return false;
  }
  return i == a.size() && j == b.size();
}

// Writes all of `bytes` at byte `at` of the file, or at its current position when `at` is -1;
// on failure records the reason.
bool WriteBytes(int fd, std::string_view bytes, off_t at, std::error_code& error) {
  const int failure = WriteAll(fd, bytes, at);
  if (failure != 0) error = {failure, std::generic_category()};
  return failure == 0;
}

// Reads up to `size` bytes at `at`; fewer only at the end of the file. -1 on failure.
ssize_t PreadFull(int fd, char* into, std::size_t size, off_t at) {
  std::size_t got = 0;
  while (got < size) {
    ssize_t n = ::pread(fd, into + got, size - got, at + static_cast<off_t>(got));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

// Opens a descriptor (never inherited by a launched program); on failure records the reason.
int OpenDescriptor(const std::filesystem::path& path, int flags, std::error_code& error) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) error = LastSystemError();
  return fd;
}

// The kinds of file an open takes.
enum class Usable { kRegularFiles, kRegularFilesAndCharacterDevices };

// True when a file of this mode may be opened as `usable` says; otherwise sets `error`. Folders,
// FIFOs, sockets and block devices are never usable.
bool IsUsable(mode_t mode, Usable usable, std::error_code& error) {
  if (S_ISREG(mode) || (S_ISCHR(mode) && usable == Usable::kRegularFilesAndCharacterDevices)) {
    return true;
  }
  error = std::make_error_code(S_ISDIR(mode) ? std::errc::is_a_directory
                                             : std::errc::no_such_device_or_address);
  return false;
}

// Opens the file under `path`. What stands there is looked at first, so that a FIFO (which would
// block the open) or a device of a kind not wanted is refused before anything opens it; the open
// itself does not block either, and what it opened is checked again in case the name changed hands
// in between. With `create`, a name under which nothing stands at all becomes a new empty file:
// O_EXCL keeps the open from following a link, so a dangling link is refused, not given a target.
int OpenPath(const std::filesystem::path& path, int flags, Usable usable, bool create,
             std::error_code& error) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT && create) return OpenDescriptor(path, flags | O_CREAT | O_EXCL, error);
    error = LastSystemError();
    return -1;
  }
  if (::stat(path.c_str(), &st) != 0) {  // a link to nothing
    error = LastSystemError();
    return -1;
  }
  if (!IsUsable(st.st_mode, usable, error)) return -1;
  const int fd = OpenDescriptor(path, flags | O_NONBLOCK | O_NOCTTY, error);
  if (fd < 0) return -1;
  if (::fstat(fd, &st) != 0) {
    error = LastSystemError();
  } else if (IsUsable(st.st_mode, usable, error)) {
    // Reads and writes block as usual; only the open had to be kept from blocking.
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0) return fd;
    error = LastSystemError();
  }
  ::close(fd);
  return -1;
}

}  // namespace

std::filesystem::path ResolveFileName(const std::filesystem::path& folder, std::string_view name) {
  namespace fs = std::filesystem;
  fs::path given{Cp437ToUtf8(name)};
  fs::path dir = folder / given.parent_path();
  fs::path leaf = given.filename();
  fs::path exact = dir / leaf;
  std::error_code ec;
  if (leaf.empty() || fs::symlink_status(exact, ec).type() != fs::file_type::not_found) {
    return exact;
  }
  // No exact entry: take an entry that differs only in letter case. When several do, the
  // smallest name wins, so the choice does not depend on the directory's order.
  std::string wanted = leaf.string();
  std::string best;
  for (fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string candidate = it->path().filename().string();
    if (NamesEqualIgnoringCase(candidate, wanted) && (best.empty() || candidate < best)) {
      best = std::move(candidate);
    }
  }
  return best.empty() ? exact : dir / best;
}

struct FileSlots::OpenFile {
  using Kind = FileSlots::Kind;

  OpenFile(Kind k, int descriptor) : kind(k), fd(descriptor) {}
  ~OpenFile() {
    if (fd >= 0) ::close(fd);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  Kind kind;
  int fd;

  // Record files. `block` holds whole records: the file's bytes from offset blockStart (always
  // at a record's start), blockBytes of them, then blanks to the end of a partial last record.
  // Its memory is never reallocated, so views handed out stay valid while the file is open.
  int recordLength = 0;
  std::int64_t lastRecord = 0;  // kLastRecord / recordLength, worked out once
  bool atEnd = false;
  std::vector<char> block;
  std::int64_t blockStart = 0;
  std::size_t blockBytes = 0;

  // Reads the block that holds the record at byte `offset`. Moving forward the block starts at
  // that record; moving back the record lands in the middle, so that stepping back record by
  // record, and then forward again through a planet's lines, reads one block, not one per record.
  bool fillBlockFor(std::int64_t offset, std::error_code& error) {
    const std::int64_t length = recordLength;
    std::int64_t start = offset;
    if (offset < blockStart) {
      const auto half = static_cast<std::int64_t>(block.size()) / length / 2 * length;
      start = std::max<std::int64_t>(0, offset - half);
    }
    const ssize_t got = PreadFull(fd, block.data(), block.size(), static_cast<off_t>(start));
    if (got < 0) {
      error = LastSystemError();
      blockBytes = 0;
      return false;
    }
    blockStart = start;
    blockBytes = static_cast<std::size_t>(got);
    const std::size_t partial = blockBytes % static_cast<std::size_t>(length);
    if (partial != 0) {
      std::fill_n(block.data() + blockBytes, static_cast<std::size_t>(length) - partial, ' ');
    }
    return true;
  }
  bool blockHolds(std::int64_t offset) const {
    return offset >= blockStart && offset < blockStart + static_cast<std::int64_t>(blockBytes);
  }
  // A write of [at, end) went to the file: the block shows it, or is read afresh next time when
  // the write reached past the bytes it holds (a record appended, a partial record completed).
  void keepBlockInStep(std::int64_t at, std::int64_t end, const char* bytes) {
    const std::int64_t blockEnd = blockStart + static_cast<std::int64_t>(blockBytes);
    if (at >= blockStart && end <= blockEnd) {
      std::memcpy(block.data() + (at - blockStart), bytes, static_cast<std::size_t>(end - at));
    } else if (end > blockStart && at < blockStart + static_cast<std::int64_t>(block.size())) {
      blockBytes = 0;
    }
  }

  // Output files: `pending` goes to the file at `writePosition`. A failed write is remembered so
  // that every later write, flush and close reports it too: the file is known to be incomplete.
  std::string pending;
  std::int64_t writePosition = 0;
  std::error_code failure;

  // Text files.
  std::string text;
  std::size_t textPosition = 0;
  bool textEnd = false;

  // Writes `bytes` at the write position; a failure is remembered.
  bool writeOut(std::string_view bytes) {
    if (!WriteBytes(fd, bytes, -1, failure)) return false;
    writePosition += static_cast<std::int64_t>(bytes.size());
    return true;
  }
  bool flushOutput() {
    if (failure) return false;
    if (pending.empty()) return true;
    const bool ok = writeOut(pending);
    pending.clear();
    return ok;
  }
};

FileSlots::FileSlots(std::filesystem::path folder) : folder_(std::move(folder)) {}

FileSlots::~FileSlots() {
  closeAll();
}

std::filesystem::path FileSlots::resolve(std::string_view name) const {
  return ResolveFileName(folder_, name);
}

FileSlots::OpenFile* FileSlots::file(int slot) const {
  if (slot < 1 || slot >= kSlotCount) return nullptr;
  return slots_[slot].get();
}

FileSlots::OpenFile* FileSlots::fileOf(int slot, Kind kind) {
  OpenFile* f = file(slot);
  if (f && f->kind == kind) return f;
  lastError_ = std::make_error_code(std::errc::bad_file_descriptor);
  return nullptr;
}

bool FileSlots::isFree(int slot) {
  if (slot < 1 || slot >= kSlotCount) {
    lastError_ = std::make_error_code(std::errc::invalid_argument);
    return false;
  }
  if (slots_[slot]) {  // as DOS refused a file number already in use
    lastError_ = std::make_error_code(std::errc::device_or_resource_busy);
    return false;
  }
  return true;
}

bool FileSlots::isOpen(int slot) const {
  return file(slot) != nullptr;
}

int FileSlots::firstFreeSlot() const {
  for (int slot = 1; slot < kSlotCount; ++slot) {
    if (!slots_[slot]) return slot;
  }
  return 0;
}

bool FileSlots::openRecordFile(int slot, std::string_view name, int recordLength,
                               RecordAccess access) {
  if (recordLength < 1) {
    lastError_ = std::make_error_code(std::errc::invalid_argument);
    return false;
  }
  if (!isFree(slot)) return false;
  int fd = OpenPath(resolve(name), access == RecordAccess::kRead ? O_RDONLY : O_RDWR,
                    Usable::kRegularFiles, access == RecordAccess::kReadWriteCreate, lastError_);
  if (fd < 0) return false;
  auto opened = std::make_unique<OpenFile>(Kind::kRecord, fd);
  opened->recordLength = recordLength;
  opened->lastRecord = kLastRecord / recordLength;
  const auto length = static_cast<std::size_t>(recordLength);
  opened->block.resize(std::max<std::size_t>(kRecordBlock / length, 1) * length);
  slots_[slot] = std::move(opened);
  return true;
}

void FileSlots::noteHeldRecords(int slot) {
  const OpenFile* f = file(slot);
  HeldRecords& held = held_[slot];
  held = {};
  if (!f || f->kind != Kind::kRecord) return;
  const std::int64_t length = f->recordLength;
  held.data = f->block.data();
  held.length = length;
  held.first = f->blockStart / length + 1;
  held.end = held.first + (static_cast<std::int64_t>(f->blockBytes) + length - 1) / length;
}

bool FileSlots::writeRecordBytes(int slot, OpenFile& f, std::int64_t at, std::string_view bytes) {
  const bool written = WriteBytes(f.fd, bytes, at, lastError_);
  if (written) {
    f.keepBlockInStep(at, at + static_cast<std::int64_t>(bytes.size()), bytes.data());
  } else {
    f.blockBytes = 0;  // the file may hold part of the write: read it afresh
  }
  noteHeldRecords(slot);
  return written;
}

bool FileSlots::readRecordIntoBlock(int slot, std::int64_t n, std::string_view& record) {
  OpenFile* f = fileOf(slot, Kind::kRecord);
  if (!f) return false;
  if (n < 1) {
    lastError_ = std::make_error_code(std::errc::invalid_argument);
    return false;
  }
  if (n > f->lastRecord) {  // far beyond any file
    f->atEnd = true;
    return false;
  }
  const std::int64_t offset = (n - 1) * f->recordLength;
  if (!f->blockHolds(offset)) {
    const bool filled = f->fillBlockFor(offset, lastError_);
    noteHeldRecords(slot);
    if (!filled) return false;
    if (!f->blockHolds(offset)) {
      f->atEnd = true;
      return false;
    }
  }
  record = std::string_view(f->block.data() + (offset - f->blockStart),
                            static_cast<std::size_t>(f->recordLength));
  return true;
}

bool FileSlots::readRecord(int slot, std::int64_t n, std::string& record) {
  std::string_view view;
  if (!readRecord(slot, n, view)) return false;
  record.assign(view);
  return true;
}

bool FileSlots::writeRecord(int slot, std::int64_t n, std::string_view bytes, int offset,
                            bool allowExtend) {
  OpenFile* f = fileOf(slot, Kind::kRecord);
  if (!f) return false;
  if (n < 1 || n > f->lastRecord || offset < 0 ||
      static_cast<std::int64_t>(offset) + static_cast<std::int64_t>(bytes.size()) >
          f->recordLength) {
    lastError_ = std::make_error_code(std::errc::invalid_argument);
    return false;
  }
  if (bytes.empty()) return true;
  const std::int64_t at = (n - 1) * f->recordLength + offset;
  const std::int64_t end = at + static_cast<std::int64_t>(bytes.size());
  if (!allowExtend) {
    struct stat st {};
    if (::fstat(f->fd, &st) != 0) {
      lastError_ = LastSystemError();
      return false;
    }
    // The report must never grow: a write that would reach past its end is refused whole.
    if (end > st.st_size) {
      lastError_ = std::make_error_code(std::errc::file_too_large);
      return false;
    }
  }
  return writeRecordBytes(slot, *f, at, bytes);
}

bool FileSlots::atEnd(int slot) const {
  const OpenFile* f = file(slot);
  return f && f->atEnd;
}

void FileSlots::clearEnd(int slot) {
  if (OpenFile* f = file(slot)) f->atEnd = false;
}

std::int64_t FileSlots::recordCount(int slot) const {
  const OpenFile* f = file(slot);
  if (!f || f->kind != Kind::kRecord) return 0;
  std::int64_t bytes = length(slot);
  return bytes <= 0 ? 0 : (bytes + f->recordLength - 1) / f->recordLength;
}

bool FileSlots::openOutputFile(int slot, std::string_view name) {
  if (!isFree(slot)) return false;
  // Opened without emptying first: a file that is open in another slot (the planet report typed
  // as the orders file's name) must not be destroyed, so it is refused before anything changes.
  int fd =
      OpenPath(resolve(name), O_WRONLY, Usable::kRegularFilesAndCharacterDevices, true, lastError_);
  if (fd < 0) return false;
  auto opened = std::make_unique<OpenFile>(Kind::kOutput, fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    lastError_ = LastSystemError();
    return false;
  }
  for (int other = 1; other < kSlotCount; ++other) {
    struct stat open {};
    if (slots_[other] && ::fstat(slots_[other]->fd, &open) == 0 && open.st_dev == st.st_dev &&
        open.st_ino == st.st_ino) {
      lastError_ = std::make_error_code(std::errc::device_or_resource_busy);
      return false;
    }
  }
  if (S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) {
    lastError_ = LastSystemError();
    return false;
  }
  slots_[slot] = std::move(opened);
  return true;
}

bool FileSlots::write(int slot, std::string_view bytes) {
  OpenFile* f = fileOf(slot, Kind::kOutput);
  if (!f) return false;
  if (f->failure) {
    lastError_ = f->failure;
    return false;
  }
  bool ok = true;
  if (f->pending.empty() && bytes.size() >= kOutputBuffer) {
    ok = f->writeOut(bytes);  // a buffer's worth already: no need to copy it first
  } else {
    f->pending.append(bytes);
    if (f->pending.size() >= kOutputBuffer) ok = f->flushOutput();
  }
  if (!ok) lastError_ = f->failure;
  return ok;
}

bool FileSlots::seek(int slot, std::int64_t offset) {
  OpenFile* f = fileOf(slot, Kind::kOutput);
  if (!f) return false;
  if (offset < 0) {
    lastError_ = std::make_error_code(std::errc::invalid_argument);
    return false;
  }
  if (!f->flushOutput()) {
    lastError_ = f->failure;
    return false;
  }
  if (::lseek(f->fd, static_cast<off_t>(offset), SEEK_SET) < 0) {
    lastError_ = LastSystemError();
    return false;
  }
  f->writePosition = offset;
  return true;
}

bool FileSlots::flush(int slot) {
  OpenFile* f = file(slot);
  if (!f) {
    lastError_ = std::make_error_code(std::errc::bad_file_descriptor);
    return false;
  }
  if (f->kind != Kind::kOutput) return true;  // nothing is held back for other kinds
  if (!f->flushOutput()) {
    lastError_ = f->failure;
    return false;
  }
  return true;
}

bool FileSlots::openTextFile(int slot, std::string_view name) {
  if (!isFree(slot)) return false;
  int fd = OpenPath(resolve(name), O_RDONLY, Usable::kRegularFiles, false, lastError_);
  if (fd < 0) return false;
  slots_[slot] = std::make_unique<OpenFile>(Kind::kText, fd);
  return true;
}

bool FileSlots::readTextLine(int slot, std::string& line) {
  OpenFile* f = fileOf(slot, Kind::kText);
  if (!f) return false;
  // Reads more of the file behind what is not consumed yet; false on a read error.
  auto fill = [&]() {
    f->text.erase(0, f->textPosition);
    f->textPosition = 0;
    const std::size_t old = f->text.size();
    f->text.resize(old + kTextChunk);
    ssize_t n;
    do {
      n = ::read(f->fd, f->text.data() + old, kTextChunk);
    } while (n < 0 && errno == EINTR);
    f->text.resize(old + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    if (n < 0) {
      lastError_ = LastSystemError();
      return false;
    }
    if (n == 0) f->textEnd = true;
    return true;
  };
  line.clear();
  bool any = false;  // whether this call has taken any byte, so a last unterminated line counts
  for (;;) {
    if (f->textPosition >= f->text.size()) {
      if (f->textEnd) return any;
      if (!fill()) return false;
      continue;
    }
    // A line ends at CR, at LF, or at CR LF.
    const std::size_t stop = f->text.find_first_of("\r\n", f->textPosition);
    if (stop == std::string::npos) {
      line.append(f->text, f->textPosition);
      f->textPosition = f->text.size();
      any = true;
      continue;
    }
    line.append(f->text, f->textPosition, stop - f->textPosition);
    f->textPosition = stop;
    any = true;
    if (f->text[stop] == '\r' && stop + 1 == f->text.size() && !f->textEnd) {
      if (!fill()) return false;  // the LF that may belong to this CR is not read yet
      continue;
    }
    ++f->textPosition;
    if (f->text[stop] == '\r' && f->textPosition < f->text.size() &&
        f->text[f->textPosition] == '\n') {
      ++f->textPosition;
    }
    return true;
  }
}

bool FileSlots::isRegularFile(int slot) const {
  const OpenFile* f = file(slot);
  struct stat st {};
  return f && ::fstat(f->fd, &st) == 0 && S_ISREG(st.st_mode);
}

std::int64_t FileSlots::length(int slot) const {
  const OpenFile* f = file(slot);
  if (!f) return -1;
  struct stat st {};
  if (::fstat(f->fd, &st) != 0) return -1;
  std::int64_t size = st.st_size;
  if (f->kind == Kind::kOutput) {  // count what is still held back
    size = std::max(size, f->writePosition + static_cast<std::int64_t>(f->pending.size()));
  }
  return size;
}

bool FileSlots::isSameFile(int slot, std::string_view name) const {
  const OpenFile* f = file(slot);
  if (!f) return false;
  struct stat open {
  }, named{};
  if (::fstat(f->fd, &open) != 0 || ::stat(resolve(name).c_str(), &named) != 0) return false;
  return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

bool FileSlots::namesSameFile(std::string_view a, std::string_view b) const {
  namespace fs = std::filesystem;
  const fs::path pathA = resolve(a), pathB = resolve(b);
  struct stat statA {
  }, statB{};
  if (::stat(pathA.c_str(), &statA) == 0 && ::stat(pathB.c_str(), &statB) == 0) {
    return statA.st_dev == statB.st_dev && statA.st_ino == statB.st_ino;
  }
  const auto folderOf = [](const fs::path& path) {
    std::error_code ec;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    return fs::weakly_canonical(fs::absolute(folder, ec), ec);
  };
  return folderOf(pathA) == folderOf(pathB) &&
         NamesEqualIgnoringCase(pathA.filename().string(), pathB.filename().string());
}

bool FileSlots::close(int slot) {
  OpenFile* f = file(slot);
  if (!f) return true;
  bool ok = true;
  if (f->kind == Kind::kOutput && !f->flushOutput()) {
    lastError_ = f->failure;
    ok = false;
  }
  int fd = f->fd;
  f->fd = -1;
  if (::close(fd) != 0 && errno != EINTR) {
    lastError_ = LastSystemError();
    ok = false;
  }
  slots_[slot].reset();
  noteHeldRecords(slot);
  return ok;
}

bool FileSlots::closeAll() {
  bool ok = true;
  for (int slot = 1; slot < kSlotCount; ++slot) {
    if (!close(slot)) ok = false;
  }
  return ok;
}

bool FileSlots::remove(std::string_view name) {
  if (::unlink(resolve(name).c_str()) != 0) {
    lastError_ = LastSystemError();
    return false;
  }
  return true;
}

bool FileSlots::removeEmptyFile(std::string_view name) {
  const std::filesystem::path path = resolve(name);
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    lastError_ = LastSystemError();
    return false;
  }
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

bool FileSlots::writeRecords(int slot, std::int64_t first, std::string_view bytes) {
  OpenFile* f = fileOf(slot, Kind::kRecord);
  if (!f) return false;
  const auto length = static_cast<std::int64_t>(bytes.size());
  if (first < 1 || first > f->lastRecord || length > kLastRecord - (first - 1) * f->recordLength) {
    lastError_ = std::make_error_code(std::errc::invalid_argument);
    return false;
  }
  return writeRecordBytes(slot, *f, (first - 1) * f->recordLength, bytes);
}

bool FileSlots::replaceFile(std::string_view name, std::string_view bytes) {
  namespace fs = std::filesystem;
  fs::path target = resolve(name);
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (!exists && ::lstat(target.c_str(), &old) == 0) {  // a link that leads nowhere stays so
    lastError_ = std::make_error_code(std::errc::no_such_file_or_directory);
    return false;
  }
  if (exists) {
    if (!S_ISREG(old.st_mode)) {
      lastError_ = std::make_error_code(std::errc::invalid_argument);
      return false;
    }
    // A symbolic link stays a link: the file it leads to is the one replaced.
    std::error_code ec;
    fs::path real = fs::canonical(target, ec);
    if (!ec) target = std::move(real);
  }
  std::string temp = target.string() + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    lastError_ = LastSystemError();
    return false;
  }
  mode_t mode = old.st_mode & 07777;
  if (!exists) {  // a new file gets what creating it would have given
    mode = ::umask(0);
    ::umask(mode);
    mode = 0666 & ~mode;
  }
  bool ok = ::fchmod(fd, mode) == 0;
  if (!ok) lastError_ = LastSystemError();
  ok = ok && WriteBytes(fd, bytes, -1, lastError_);
  if (ok && ::fsync(fd) != 0) {
    lastError_ = LastSystemError();
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    lastError_ = LastSystemError();
    ok = false;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    lastError_ = LastSystemError();
    ok = false;
  }
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

}  // namespace quorvane
