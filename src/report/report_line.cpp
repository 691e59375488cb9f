#include "report/report_line.h"

#include "report/number.h"

namespace quorvane {

bool ContainsFrom(std::string_view line, int first, std::string_view text) {
  if (first < 1) first = 1;
  const auto start = static_cast<std::size_t>(first - 1);
  if (start >= line.size()) return false;
  return line.find(text, start) != std::string_view::npos;
}

CoordinatePair ParseCoordinates(std::string_view coordinates) {
  // Position of the comma counted from 1, or 0 when there is none; never the first character.
  std::size_t comma = 0;
  if (coordinates.size() > 1) {
    const std::size_t found = coordinates.find(',', 1);
    if (found != std::string_view::npos) comma = found + 1;
  }
  CoordinatePair pair;
  // The number rule stops at the comma, so x is read from the text in front of it alone.
  pair.x = WholeNumberOf(comma == 0 ? coordinates : coordinates.substr(0, comma - 1));
  pair.y = WholeNumberOf(Field(coordinates, static_cast<int>(comma) + 1, 2));
  return pair;
}

std::string_view LocationKey(std::string_view locationLine) {
  return Field(locationLine, 21, 7);
}

std::string_view ThirdLineFigure(std::string_view thirdLine) {
  return Field(thirdLine, 64, 3);
}

bool HasCreditsLabel(std::string_view line) {
  return Field(line, 49, 2) == "Av";
}

std::string AvailableCredits(std::string_view creditsLine) {
  std::string_view text = Field(creditsLine, 64, 4);
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(last == std::string_view::npos ? std::string_view{}
                                                    : text.substr(0, last + 1));
}

std::int64_t AvailableCreditsNumber(std::string_view creditsLine) {
  return WholeNumberOf(Field(creditsLine, 64, 4));
}

std::int64_t ArmyCount(std::string_view suLine) {
  if (Field(suLine, 22, 1) != "a") return 0;
  return WholeNumberOf(Field(suLine, 17, 4));
}

bool StarbaseMarker(std::string_view suLine, StarbaseRule rule) {
  return ContainsFrom(suLine, 63, rule == StarbaseRule::OrdersScreen ? "star" : "starbase");
}

bool HasDisplayMark(std::string_view continuationLine) {
  return Field(continuationLine, 22, 2) == "gr" || Field(continuationLine, 63, 2) == "fl";
}

}  // namespace quorvane
