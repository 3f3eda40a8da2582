#pragma once
#include <ostream>
#include <string>

// Loads every static-data table from dataDir (a data folder holding Config/) and writes, per
// table, its file, its row count and every fault. Returns 0 when all tables are present and read
// without any fault, 1 otherwise.
int DataCheck(const std::string& dataDir, std::ostream& out);
