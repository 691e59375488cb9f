#include "report/report_line.h"

#include "report/number.h"

namespace quorvane {

bool HasCreditsLabel(std::string_view line) {
  return Field(line, 49, 2) == "Av";
}

std::string AvailableCredits(std::string_view creditsLine) {
  std::string_view text = Field(creditsLine, 64, 4);
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(last == std::string_view::npos ? std::string_view{}
                                                    : text.substr(0, last + 1));
}

bool HasDisplayMark(std::string_view continuationLine) {
  return Field(continuationLine, 22, 2) == "gr" || Field(continuationLine, 63, 2) == "fl";
}

CoordinatePair ParseCoordinatesScanned(std::string_view coordinates) {
  std::size_t comma = 1;  // from 0; the text's size when there is none
  while (comma < coordinates.size() && coordinates[comma] != ',') ++comma;
  if (comma >= coordinates.size()) {
    return {WholeNumberOf(coordinates), WholeNumberOf(coordinates.substr(0, 2))};
  }
  // The number rule stops at the comma, so x is read from the text in front of it alone.
  return {WholeNumberOf(coordinates.substr(0, comma)),
          WholeNumberOf(coordinates.substr(comma + 1, 2))};
}

}  // namespace quorvane
