// The quick build on the sample report examples/Planets: Battleship chosen, the credits left over
// on armies, at most 20 armies a planet. The ten planets give nine entries between them: unit
// orders with and without an army pair, army orders (one held to the maximum), leftover marks,
// and one planet without credits.
#pragma once

#include <initializer_list>
#include <string>

namespace quorvane::test {

// The bytes of order entries written one after the other: each OrderLine, CR "Q" CR, CR LF.
std::string OrderEntries(std::initializer_list<const char*> orderLines);

// The exact build orders file.
std::string SampleReportBattleshipOrders();

}  // namespace quorvane::test
