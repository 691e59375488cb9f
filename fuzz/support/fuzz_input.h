// What every fuzz target shares: reading choices out of the fuzzer's bytes, checking a property
// (a failed check aborts, so libFuzzer keeps the input and a replay fails), and a temporary
// folder of the process's own for the files a target works on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <source_location>
#include <string>
#include <string_view>

namespace quorvane::fuzz {

// Hands out the fuzzer's bytes front to back. Once they run out every choice reads as its
// smallest value and every text as empty, so any input is a valid one.
class FuzzInput {
 public:
  // The fuzzer's bytes as a text.
  static std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
  }

  FuzzInput(const std::uint8_t* data, std::size_t size) : bytes_(Text(data, size)) {}

  bool empty() const { return bytes_.empty(); }
  std::uint8_t byte();
  bool flag() { return (byte() & 1) != 0; }
  // A number from lo to hi (both included) out of one or two bytes.
  int intIn(int lo, int hi);
  // Up to n bytes, as they stand.
  std::string_view bytes(std::size_t n);
  // A text whose length comes first (up to maxLength), then its bytes.
  std::string_view sizedText(std::size_t maxLength);
  // Everything that is left.
  std::string_view rest();

 private:
  std::string_view bytes_;
};

// One run of a target on the fuzzer's input: each target defines it. The libFuzzer entry point
// and the replay main both come here.
void FuzzOne(FuzzInput& in);

// Aborts with the property's name and where it was checked when `holds` is false.
void Check(bool holds, std::string_view property,
           std::source_location where = std::source_location::current());

// A folder made for this process under the system's temporary folder, removed at exit.
const std::filesystem::path& ScratchFolder();

// Replaces the file's bytes, and reads them back.
void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);
std::string ReadFileBytes(const std::filesystem::path& path);

}  // namespace quorvane::fuzz
