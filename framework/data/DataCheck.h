#pragma once
#include <ostream>
#include <string>

enum class DataCheckScope {
  Full,  // --check-data: every table's line; columns no row type reads and files of no table are faults
  StartUp,  // the game's start: only faults, and only of what play relies on
};

// Loads every static-data table of the game's table list from dataDir (a data folder holding
// Config/) and writes, per table, its file, its row count and every fault: a file that is missing
// or cannot be read (a folder, a device, a pipe, too large: none is read), a table without rows, a
// cell of the wrong type, a row without a column its row type requires, and in the Full scope a
// column that the row type does not read (play skips those). A file in Config/ that is no table
// of the list is a fault of the Full scope too. When all tables are present it also checks the
// references between them: every monster, map, goods, equipment, skill, talent and task id that a
// row names exists (an id column holding 0 names nothing), the chains of `next` (maps, equipment)
// and `next_tasks` end, and list columns have the shape their readers take ([weight, goods id,
// least, most], [skill id, level], [goods id, count], flat groups of three, ...). Each broken
// reference names the file, the row (index from 0 and key) and the column. The stages from the
// first to the last are all normal stages, and level tables rise by one level from row to row, so
// a removed row is named. The ids and kinds the references rest on (the last stage, the box goods
// type, the highest colour, ...) are the game code's own constants. Then the templates of
// dataDir/templates (engine::Templates::Check): every one the game names exists, and each builds
// and binds. Returns 0 when all of that is sound (and, in the Full scope, no other file is
// there); 1 otherwise.
int DataCheck(const std::string& dataDir, std::ostream& out, DataCheckScope scope = DataCheckScope::Full);
