#pragma once
#include <ostream>
#include <string>

// Loads every static-data table of the game's table list from dataDir (a data folder holding
// Config/) and writes, per table, its file, its row count and every fault, a column that the row
// type does not read included (play skips those). A file in Config/ that is no table of the list
// is a fault too. When all tables are present it also checks the
// references between them: every monster, map, goods, equipment, skill, talent and task id that a
// row names exists (an id column holding 0 names nothing), the chains of `next` (maps, equipment)
// and `next_tasks` end, and list columns have the shape their readers take ([weight, goods id,
// least, most], [skill id, level], [goods id, count], flat groups of three, ...). Each broken
// reference names the file, the row (index from 0 and key) and the column. The ids and kinds the
// references rest on (the last stage, the box goods type, the highest colour, ...) are the game
// code's own constants. Returns 0 when all tables are present, read without any fault, every
// reference is found and no other file is there; 1 otherwise.
int DataCheck(const std::string& dataDir, std::ostream& out);
