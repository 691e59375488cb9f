/*
 * Models taldrex.cfg as a string of 120-byte records, record r at offset (r-1)*120, all read and
 * written through one buffer. The item methods scan from record 3 with Read, change the buffer and
 * store it with Write, so the buffer always holds the record last touched.
 */
#include "support/config_model.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "report/number.h"
#include "report/report_line.h"

namespace quorvane::test {

void ConfigModel::Open() {
  buffer_.fill(' ');
  // A file of three or more records is left as it is; an empty one gets blank records 1 and 2, and
  // anything else shorter gets a blank record 3.
  if (file_.size() >= 360) return;
  if (file_.empty()) {
    Write(1);
    Write(2);
  } else {
    Write(3);
  }
}

bool ConfigModel::Read(std::int64_t r) {
  const auto at = static_cast<std::size_t>(r - 1) * 120;
  // For a 250-byte file, record 3 starts at 240 and only 10 bytes exist, so the rest stays zero
  // and this read counts as the last.
  const std::size_t got = at < file_.size() ? std::min<std::size_t>(120, file_.size() - at) : 0;
  buffer_.fill('\0');
  std::memcpy(buffer_.data(), file_.data() + std::min(at, file_.size()), got);
  return got < 120;
}

void ConfigModel::Write(std::int64_t r) {
  const auto at = static_cast<std::size_t>(r - 1) * 120;
  if (file_.size() < at + 120) file_.resize(at + 120, '\0');
  std::memcpy(file_.data() + at, buffer_.data(), 120);
}

bool ConfigModel::KeyIs(std::string_view key) const {
  return std::string_view(buffer_.data(), 7) == key;
}

void ConfigModel::SavePermanentItem(const ConfigPlanet& planet, int field, std::string_view text,
                                    bool firstOfPlanet) {
  std::int64_t r = 3;
  std::int64_t noted = 0;
  for (;; ++r) {
    const bool last = Read(r);
    if (KeyIs(planet.locationKey)) break;
    // The first record not starting with '(' is remembered as the place for a new planet; a read
    // past the end has a zero first byte, so it counts too.
    if (noted == 0 && buffer_[0] != '(') noted = r;
    if (last) {
      if (noted != 0) r = noted;
      std::memcpy(buffer_.data(), planet.locationKey.data(), 7);
      break;
    }
  }
  if (firstOfPlanet) std::fill(buffer_.begin() + 7, buffer_.begin() + 88, ' ');
  std::memcpy(buffer_.data() + 7 * field, text.data(), 7);
  if (field != 11) {
    // The count at columns 57-60 grows by the product of the item's first two characters and its
    // next four, each read as a number.
    const std::int64_t sum = WholeNumberOf(std::string_view(buffer_.data() + 56, 4)) +
                             WholeNumberOf(text.substr(0, 2)) * WholeNumberOf(text.substr(2, 4));
    std::string total = " " + std::to_string(sum);
    // With its blank, a three-digit total fills all four bytes; a four-digit total drops the
    // blank, and a shorter total leaves the bytes after it unchanged.
    if (total.size() > 4) total.erase(0, 1);
    std::memcpy(buffer_.data() + 56, total.data(), total.size());
  }
  std::memcpy(buffer_.data() + 84, planet.planetFigure.data(), 3);
  Write(r);
}

void ConfigModel::ReleasePlanetRecord(std::string_view locationKey,
                                      std::string_view thirdLineFigure) {
  for (std::int64_t r = 3;; ++r) {
    const bool last = Read(r);
    if (KeyIs(locationKey)) {
      if (NumberOf(thirdLineFigure) == 0) {
        std::fill(buffer_.begin(), buffer_.begin() + 88, ' ');
        Write(r);
      }
      return;
    }
    if (last) return;
  }
}

std::string CompactedOrders(const std::string& orders) {
  std::vector<std::string> lines(1);
  // A line ends at CR, and an LF right after it belongs to that end; an LF alone ends nothing.
  for (std::size_t i = 0; i < orders.size(); ++i) {
    if (orders[i] != '\r') {
      lines.back() += orders[i];
      continue;
    }
    if (i + 1 < orders.size() && orders[i + 1] == '\n') ++i;
    lines.emplace_back();
  }
  int count = 0;
  std::string last;
  for (const std::string& line : lines) {
    if (line.starts_with("B")) {
      ++count;
      last = line;
    }
  }
  // Only a file with exactly one line starting with B is rewritten; any other comes back
  // unchanged.
  if (count != 1) return orders;
  return "B " + last.substr(last.find('I', 5)) + "\rQ\r\r\n";
}

}  // namespace quorvane::test
