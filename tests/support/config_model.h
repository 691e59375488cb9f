// A straightforward model of taldrex.cfg kept in a string: every item searches the records one
// after the other from record 3 through one 120-byte buffer, and every record is written at once,
// as the configuration file has always been handled. The indexed ConfigFile must leave the same
// bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "orders/permanent_items.h"

namespace quorvane::test {

class ConfigModel final : public PermanentItems {
 public:
  // The file as it is before it is opened.
  explicit ConfigModel(std::string bytes) : file_(std::move(bytes)) {}

  // OpenConfigFile.
  void Open();
  void SavePermanentItem(const ConfigPlanet& planet, int field, std::string_view text,
                         bool firstOfPlanet) override;
  void ReleasePlanetRecord(std::string_view locationKey, std::string_view thirdLineFigure) override;

  const std::string& bytes() const { return file_; }

 private:
  // Reads record r into the buffer, zero bytes after what the file holds; true when that read
  // reached past the end of the file, which makes it the last one.
  bool Read(std::int64_t r);
  void Write(std::int64_t r);
  bool KeyIs(std::string_view key) const;

  std::string file_;
  std::array<char, 120> buffer_{};
};

// CompactSingleEntry on the bytes of an orders file.
std::string CompactedOrders(const std::string& orders);

}  // namespace quorvane::test
