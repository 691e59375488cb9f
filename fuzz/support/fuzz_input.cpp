/*
 * Hands out the fuzzer's bytes to a target, aborts when a property fails, and keeps one scratch
 * folder for each process; the libFuzzer entry point wraps each input in a FuzzInput for FuzzOne.
 */
#include "support/fuzz_input.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "support/temp_dir.h"

namespace quorvane::fuzz {

std::uint8_t FuzzInput::byte() {
  // Out of bytes, every choice reads as 0, so no input is ever too short.
  if (bytes_.empty()) return 0;
  const auto b = static_cast<std::uint8_t>(bytes_.front());
  bytes_.remove_prefix(1);
  return b;
}

int FuzzInput::intIn(int lo, int hi) {
  // With two bytes, 0x01 0x02 make 258, so intIn(0, 999) gives 258.
  const unsigned span = static_cast<unsigned>(hi - lo) + 1;
  unsigned value = byte();
  if (span > 256) value = value << 8 | byte();
  return lo + static_cast<int>(value % span);
}

std::string_view FuzzInput::bytes(std::size_t n) {
  const std::string_view taken = bytes_.substr(0, n);
  bytes_.remove_prefix(taken.size());
  return taken;
}

std::string_view FuzzInput::sizedText(std::size_t maxLength) {
  // With maxLength 10, a length byte of 25 takes 25 % 11 = 3 bytes.
  return bytes(byte() % (maxLength + 1));
}

std::string_view FuzzInput::rest() {
  return bytes(bytes_.size());
}

void Check(bool holds, std::string_view property, std::source_location where) {
  if (holds) return;
  std::fprintf(stderr, "%s:%u: property does not hold: %.*s\n", where.file_name(), where.line(),
               static_cast<int>(property.size()), property.data());
  std::abort();
}

const std::filesystem::path& ScratchFolder() {
  // Made on the first call, then shared by every run in the process.
  static const test::TempDir folder;
  return folder.path();
}

void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Checked after close, so a failed flush also aborts.
  Check(static_cast<bool>(out), "the scratch file can be written");
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace quorvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvane::fuzz::FuzzInput in(data, size);
  quorvane::fuzz::FuzzOne(in);
  return 0;
}
