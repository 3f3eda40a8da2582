#pragma once
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/data/RowSchema.h"

// What reading one data file found: whether it was there, how many rows it gave, and every
// fault, each naming the row index (from 0) and the column, or the position in the text.
struct DataReport {
  static constexpr size_t kMaxMessages = 200;

  std::string file;  // the file name the messages are about
  // Set before reading: a column the row type does not declare is a fault (the data check);
  // otherwise such columns are skipped silently (play).
  bool unknownColumnsAreFaults = false;
  // Set before reading: a row without a column that its row type requires is a fault (the data
  // checks); otherwise the column keeps its default silently (play).
  bool missingColumnsAreFaults = false;
  bool present = false;  // the text could be read
  std::string unreadable;  // something is there that is not read: why (a folder, a device, too large)
  bool empty = false;  // the text was empty
  bool complete = false;  // the text was read to its end without a syntax fault
  size_t rows = 0;  // rows taken
  size_t errorCount = 0;
  std::vector<std::string> errors;  // the first kMaxMessages faults

  void AddError(std::string message);
  // Writes every fault to the developer log, each prefixed with the file name.
  void LogFaults() const;
  // Present, not empty, read to the end, and no fault of any kind.
  bool Ok() const { return present && !empty && complete && errorCount == 0; }
};

namespace rowreader {

// Reads text as a JSON array of row objects (array) or as one object (!array), filling *row
// column by column. Columns the schema does not declare are skipped (and reported when the
// report asks for it: report.unknownColumnsAreFaults), and so are required columns a row lacks
// (report.missingColumnsAreFaults); a cell of the wrong type
// or out of range is reported and left at its default. `commit(index)` takes each complete row
// (index: its place in the array) and must leave *row fresh; `reset()` makes *row fresh after
// a row that is not taken: one whose key column (keyColumns) is faulty, or one cut off by a
// syntax fault. Returns true when the whole text was read. Never throws on bad input.
bool Parse(std::string_view text, const RowSchema& schema, bool array, std::span<const std::string_view> keyColumns,
           DataReport& report, void* row, const std::function<void(size_t)>& commit,
           const std::function<void()>& reset);

}  // namespace rowreader

// Reads rows of type R from a JSON array; onRow(R&&, index) takes each complete row.
template <class R, class OnRow>
bool ReadRows(std::string_view text, DataReport& report, OnRow&& onRow,
              std::span<const std::string_view> keyColumns = {}) {
  R row{};
  return rowreader::Parse(
      text, R::Schema(), true, keyColumns, report, &row,
      [&](size_t index) {
        onRow(std::move(row), index);
        row = R{};
      },
      [&] { row = R{}; });
}

// Reads one object of type R into out; true (and out written) only when the text was one
// object read without any fault.
template <class R>
bool ReadObject(std::string_view text, DataReport& report, R& out) {
  R row{};
  bool taken = false;
  bool ok = rowreader::Parse(
      text, R::Schema(), false, {}, report, &row, [&](size_t) { taken = true; }, [&] { row = R{}; });
  if (!ok || !taken || report.errorCount != 0) return false;
  out = std::move(row);
  return true;
}
