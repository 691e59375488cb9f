// The list of planets the planet orders screen opens with F2: every planet the walk stops at, one
// per row with its location, the credits it shows on arrival and a mark where purchases are
// stored; the player moves through it, types the start of a name to find it, and picks one with
// Enter. Only the rows in view are ever read and drawn, so a report of any size lists at once.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "manual/stop_index.h"
#include "shell/app.h"

namespace quorvane {

// Where the list stands: the highlighted entry, the first entry in view and the letters typed to
// find a name. Entries are counted from 0.
struct PlanetListState {
  std::size_t count = 0;
  std::size_t current = 0;
  std::size_t top = 0;
  std::size_t pageRows = 1;
  std::string typed;
};

// The list of `count` entries with `current` highlighted, in view on the first page that shows it
// from its top entry on.
PlanetListState OpenPlanetList(std::size_t count, std::size_t current, std::size_t pageRows);

// Moving ends a search: the letters typed so far are forgotten. None of them wraps; the view
// scrolls as little as keeps the highlight in it, and a page at a time with PageUp and PageDown.
void MoveUp(PlanetListState& list);
void MoveDown(PlanetListState& list);
void PageUp(PlanetListState& list);
void PageDown(PlanetListState& list);
void MoveHome(PlanetListState& list);
void MoveEnd(PlanetListState& list);

// The first entry whose name begins with the text, or nothing.
using NameFinder = std::function<std::optional<std::size_t>(std::string_view prefix)>;
// Adds a typed letter to the search and goes to the first name that begins with the letters
// typed; false, and nothing changes, when no name begins so.
bool TypeLetter(PlanetListState& list, char letter, const NameFinder& find);
// Takes back the last letter typed; the highlight goes to the first name that begins with what
// remains, and stays where it is when nothing remains.
void EraseLetter(PlanetListState& list, const NameFinder& find);

// Opens the list over the planet orders screen with stop `current` highlighted and runs it.
// Returns the stop picked with Enter, or nothing for Esc; the window is closed either way.
std::optional<std::size_t> PickPlanet(App& app, PlanetReport& report, const StopIndex& index,
                                      std::size_t current);

}  // namespace quorvane
