/*
 * Reads JSON text in one streaming pass and fills a single reusable row object, driven by a schema
 * that maps column names to typed fields. Parse starts the parser, whose events move the handler
 * through table, row, cell and list states. A finished row is handed to the commit callback, while
 * a row that is cut off or has a faulty key cell goes to the reset callback instead. Faults in a
 * cell or row are collected in the report and reading goes on; malformed JSON or a wrong top-level
 * value ends the read.
 */
#include "framework/data/RowReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "engine/Log.h"

// The count goes up even when the message is not kept, so LogFaults can tell how many were left
// out once kMaxMessages are stored.
void DataReport::AddError(std::string message) {
  ++errorCount;
  if (errors.size() < kMaxMessages) errors.push_back(std::move(message));
}

void DataReport::LogFaults() const {
  std::string prefix = file.empty() ? std::string() : file + ": ";
  for (const auto& e : errors) engine::Log::Error(prefix + e);
  if (errorCount > errors.size())
    engine::Log::Error(prefix + std::to_string(errorCount - errors.size()) + " more faults");
}

namespace rowreader {
namespace {

using json = nlohmann::json;

// One scalar JSON value as the parser hands it over.
struct Scalar {
  // The parser delivers an integer with a minus sign as Int and one without as UInt, so 5 and -5
  // take different branches below. An integer too large for 64 bits comes as Float.
  enum Type { Null, Bool, Int, UInt, Float, String } type;
  int64_t i = 0;
  uint64_t u = 0;
  double d = 0;
  // Borrowed from the parser for the length of one callback; a value that must outlive it has to
  // be copied, as Assign does for text.
  const std::string* text = nullptr;  // String: the value; Float: how it was written
};

const char* Describe(const Scalar& v) {
  switch (v.type) {
    case Scalar::Null: return "null";
    case Scalar::Bool: return "a boolean";
    case Scalar::Int:
    case Scalar::UInt: return "an integer";
    case Scalar::Float: return "a number with a fraction or exponent";
    case Scalar::String: return "a string";
  }
  return "a value";
}

const char* Expected(ColKind k) {
  switch (k) {
    case ColKind::Int: return "an integer within 32 bits";
    case ColKind::Int64: return "an integer within 64 bits";
    case ColKind::Float: return "a number";
    case ColKind::Text: return "a string";
    case ColKind::IntList: return "an array of integers";
    case ColKind::IntLists: return "an array of integer arrays";
  }
  return "a value";
}

// A number written without fraction or exponent that was too large for 64 bits.
bool IsHugeInteger(const Scalar& v) {
  return v.type == Scalar::Float && v.text && v.text->find_first_of(".eE") == std::string::npos;
}

// Kept apart so that the message can name the value when it is a whole number that is too large,
// and its type when it is no integer at all.
enum class IntFit { Ok, WrongType, OutOfRange };

// Leaves out untouched unless the result is Ok. For example 3000000000 arrives as UInt, exceeds
// 2147483647 and gives OutOfRange, while 1.0 gives WrongType because it is written with a
// fraction.
IntFit ToInt32(const Scalar& v, int32_t& out) {
  if (v.type == Scalar::Int) {
    if (v.i < INT32_MIN || v.i > INT32_MAX) return IntFit::OutOfRange;
    out = static_cast<int32_t>(v.i);
    return IntFit::Ok;
  }
  if (v.type == Scalar::UInt) {
    if (v.u > static_cast<uint64_t>(INT32_MAX)) return IntFit::OutOfRange;
    out = static_cast<int32_t>(v.u);
    return IntFit::Ok;
  }
  return IsHugeInteger(v) ? IntFit::OutOfRange : IntFit::WrongType;
}

IntFit ToInt64(const Scalar& v, int64_t& out) {
  if (v.type == Scalar::Int) {
    out = v.i;
    return IntFit::Ok;
  }
  if (v.type == Scalar::UInt) {
    // 9223372036854775808 still fits the unsigned type but is one above INT64_MAX, so it has to be
    // caught before the cast.
    if (v.u > static_cast<uint64_t>(INT64_MAX)) return IntFit::OutOfRange;
    out = static_cast<int64_t>(v.u);
    return IntFit::Ok;
  }
  return IsHugeInteger(v) ? IntFit::OutOfRange : IntFit::WrongType;
}

std::string Shown(const Scalar& v) {
  switch (v.type) {
    case Scalar::Int: return std::to_string(v.i);
    case Scalar::UInt: return std::to_string(v.u);
    // The written form is preferred because the double of a huge integer has already lost digits.
    case Scalar::Float: return v.text ? *v.text : std::to_string(v.d);
    default: return Describe(v);
  }
}

// The casts trust that the kind of the column matches the real type of the field; a new ColKind
// needs a case here and in Assign.
void ClearField(const ColumnDesc& c, void* row) {
  void* f = c.field(row);
  switch (c.kind) {
    case ColKind::Int: *static_cast<int32_t*>(f) = 0; break;
    case ColKind::Int64: *static_cast<int64_t*>(f) = 0; break;
    case ColKind::Float: *static_cast<float*>(f) = 0; break;
    case ColKind::Text: static_cast<std::string*>(f)->clear(); break;
    case ColKind::IntList: static_cast<std::vector<int32_t>*>(f)->clear(); break;
    case ColKind::IntLists: static_cast<std::vector<std::vector<int32_t>>*>(f)->clear(); break;
  }
}

// The SAX handler: a small state machine over the nesting of table, row, cell and list.
class Handler {
 public:
  // Stores references to the report, the schema and both callbacks, and views of the text and
  // keys, so all of these must outlive the handler. The bool each event below returns tells the
  // parser whether to go on.
  Handler(std::string_view text, const RowSchema& schema, bool array, std::span<const std::string_view> keys,
          DataReport& report, void* row, const std::function<void(size_t)>& commit, const std::function<void()>& reset)
      : text_(text),
        schema_(schema),
        array_(array),
        keys_(keys),
        report_(report),
        row_(row),
        commit_(commit),
        reset_(reset) {}

  bool null() { return OnScalar({Scalar::Null}); }
  bool boolean(bool) { return OnScalar({Scalar::Bool}); }
  bool number_integer(int64_t v) {
    Scalar s{Scalar::Int};
    s.i = v;
    return OnScalar(s);
  }
  bool number_unsigned(uint64_t v) {
    Scalar s{Scalar::UInt};
    s.u = v;
    return OnScalar(s);
  }
  bool number_float(double v, const std::string& written) {
    Scalar s{Scalar::Float};
    s.d = v;
    s.text = &written;
    return OnScalar(s);
  }
  bool string(std::string& v) {
    Scalar s{Scalar::String};
    s.text = &v;
    return OnScalar(s);
  }
  // The parser's handler interface requires this event, though JSON text has no binary values.
  bool binary(json::binary_t&) { return OnScalar({Scalar::Null}); }

  bool start_object(size_t) {
    // Inside a skipped value, containers are counted and otherwise ignored.
    if (skip_ > 0) return ++skip_, true;
    switch (st_) {
      case St::Start:
        if (array_) return NotATable("an object");
        BeginRow();
        return true;
      case St::Table: BeginRow(); return true;
      case St::Cell:
        // An unknown column has no cur_, so its object is passed over without a type fault.
        if (cur_) CellError(std::string("expected ") + Expected(cur_->kind) + ", got an object");
        Skip(St::Row);
        return true;
      case St::List:
      case St::Inner:
        ElementError("an object");
        // Reading resumes in the same list. The element counters do not advance here, which does
        // no harm because later faults of the cell are not reported.
        Skip(st_);
        return true;
      default: return true;
    }
  }

  bool end_object() {
    if (skip_ > 0) return EndSkipped();
    if (st_ == St::Row) EndRow();
    return true;
  }

  bool start_array(size_t) {
    if (skip_ > 0) return ++skip_, true;
    switch (st_) {
      case St::Start:
        if (!array_) return NotATable("an array");
        st_ = St::Table;
        return true;
      case St::Table:
        report_.AddError(RowName() + ": expected an object, got an array; the row is skipped");
        // A skipped row still takes an index, so the numbers in messages and in commit stay
        // positions in the JSON array.
        ++rowIndex_;
        Skip(St::Table);
        return true;
      case St::Cell:
        if (!cur_) return Skip(St::Row), true;
        if (cur_->kind == ColKind::IntList || cur_->kind == ColKind::IntLists) {
          // If a column appears twice in one row, the second list replaces the first rather than
          // being appended to it.
          ClearField(*cur_, row_);
          cellBad_ = false;
          element_ = 0;
          st_ = St::List;
          return true;
        }
        CellError(std::string("expected ") + Expected(cur_->kind) + ", got an array");
        Skip(St::Row);
        return true;
      case St::List:
        if (cur_->kind == ColKind::IntLists) {
          Lists().emplace_back();
          inner_ = 0;
          st_ = St::Inner;
          return true;
        }
        ElementError("an array");
        Skip(St::List);
        return true;
      case St::Inner:
        ElementError("an array");
        Skip(St::Inner);
        return true;
      default: return true;
    }
  }

  bool end_array() {
    if (skip_ > 0) return EndSkipped();
    switch (st_) {
      case St::Table: st_ = St::Done; break;
      case St::List:
        // A list with a faulty element is dropped whole: its entries are positional.
        if (cellBad_) ClearField(*cur_, row_);
        st_ = St::Row;
        break;
      case St::Inner:
        ++element_;
        st_ = St::List;
        break;
      default: break;
    }
    return true;
  }

  bool key(std::string& k) {
    if (skip_ > 0) return true;
    if (st_ == St::Row) {
      cur_ = schema_.Find(k);
      // Marked before the value is read, so a column with a faulty value is reported for its type
      // and not also as missing.
      if (cur_) seen_[schema_.IndexOf(cur_)] = true;
      if (!cur_ && report_.unknownColumnsAreFaults)
        report_.AddError((array_ ? RowName() + ", " : std::string()) + "column \"" + k +
                         "\": " + std::string(schema_.TypeName()) + " has no such column");
      st_ = St::Cell;
    }
    return true;
  }

  bool parse_error(size_t position, const std::string&, const json::exception& ex) {
    // position counts the characters read, the faulty one included.
    size_t idx = std::min(position > 0 ? position - 1 : 0, text_.size());
    size_t line = 1 + static_cast<size_t>(std::count(text_.begin(), text_.begin() + static_cast<ptrdiff_t>(idx), '\n'));
    // The search starts before idx, so a faulty line break counts as the end of its own line, in
    // step with the line count above.
    size_t lastBreak = idx == 0 ? std::string_view::npos : text_.rfind('\n', idx - 1);
    size_t lineBegin = lastBreak == std::string_view::npos ? 0 : lastBreak + 1;
    size_t column = idx - lineBegin + 1;
    // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..." -> the reason.
    std::string detail = ex.what();
    size_t at = detail.find("] ");
    if (detail.rfind("[json.exception.", 0) == 0 && at != std::string::npos) detail = detail.substr(at + 2);
    // Other errors, such as a number overflow, lack this position text and keep everything after
    // the bracket.
    if (detail.rfind("parse error", 0) == 0) {
      size_t colon = detail.find(": ");
      if (colon != std::string::npos) detail = detail.substr(colon + 2);
    }
    std::string msg = "malformed JSON at line " + std::to_string(line) + ", column " + std::to_string(column) +
                      " (byte " + std::to_string(idx) + "): " + detail;
    // Rows committed before the fault stay committed; the half-filled one is given up through
    // reset_.
    if (inRow_) {
      msg += "; " + RowName() + " is cut off and skipped";
      reset_();
      inRow_ = false;
    }
    report_.AddError(std::move(msg));
    return false;
  }

  bool Finished() const { return st_ == St::Done; }

 private:
  // For an array table, [{"a":[1]}] with an IntList column a runs Start, Table, Row, Cell, List,
  // Row, Table, Done. A single object goes from Start straight to Row, and from there to Done.
  enum class St { Start, Table, Row, Cell, List, Inner, Done };

  bool OnScalar(const Scalar& v) {
    if (skip_ > 0) return true;
    switch (st_) {
      case St::Start: return NotATable(Describe(v));
      case St::Table:
        report_.AddError(RowName() + ": expected an object, got " + std::string(Describe(v)) + "; the row is skipped");
        ++rowIndex_;
        return true;
      case St::Cell:
        if (cur_) Assign(v);
        // The state may change only after Assign, because CellError clears the field only while
        // the state is still Cell.
        st_ = St::Row;
        return true;
      case St::List:
        if (cur_->kind == ColKind::IntList) {
          int32_t n = 0;
          // After a fault, good elements are still added, but end_array empties the whole list.
          if (ElementInt(v, n)) static_cast<std::vector<int32_t>*>(cur_->field(row_))->push_back(n);
        } else {
          ElementError(Describe(v));
        }
        ++element_;
        return true;
      case St::Inner: {
        int32_t n = 0;
        if (ElementInt(v, n)) Lists().back().push_back(n);
        ++inner_;
        return true;
      }
      default: return true;
    }
  }

  void Assign(const Scalar& v) {
    void* f = cur_->field(row_);
    switch (cur_->kind) {
      case ColKind::Int: {
        int32_t n = 0;
        IntFit fit = ToInt32(v, n);
        if (fit == IntFit::Ok) *static_cast<int32_t*>(f) = n;
        else IntError(fit, v, "32-bit");
        return;
      }
      case ColKind::Int64: {
        int64_t n = 0;
        IntFit fit = ToInt64(v, n);
        if (fit == IntFit::Ok) *static_cast<int64_t*>(f) = n;
        else IntError(fit, v, "64-bit");
        return;
      }
      case ColKind::Float: {
        double d;
        if (v.type == Scalar::Int) d = static_cast<double>(v.i);
        else if (v.type == Scalar::UInt) d = static_cast<double>(v.u);
        else if (v.type == Scalar::Float) d = v.d;
        else return WrongType(v);
        // Checked on the double, since casting a value beyond the float range is undefined; 1e39
        // is refused here. Mere loss of precision is accepted, so 16777217 is stored as 16777216.
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) {
          CellError(Shown(v) + " is out of the range of a 32-bit float");
          return;
        }
        *static_cast<float*>(f) = static_cast<float>(d);
        return;
      }
      case ColKind::Text:
        if (v.type == Scalar::String) *static_cast<std::string*>(f) = *v.text;
        else WrongType(v);
        return;
      case ColKind::IntList:
      case ColKind::IntLists: WrongType(v); return;
    }
  }

  void WrongType(const Scalar& v) {
    CellError(std::string("expected ") + Expected(cur_->kind) + ", got " + Describe(v));
  }

  void IntError(IntFit fit, const Scalar& v, const char* width) {
    if (fit == IntFit::WrongType) return WrongType(v);
    CellError(Shown(v) + " is out of the " + width + " range");
  }

  bool ElementInt(const Scalar& v, int32_t& out) {
    IntFit fit = ToInt32(v, out);
    if (fit == IntFit::Ok) return true;
    if (fit == IntFit::OutOfRange) ElementFault(Shown(v) + " is out of the 32-bit range");
    else ElementFault(std::string("expected an integer within 32 bits, got ") + Describe(v));
    return false;
  }

  void ElementError(const char* got) {
    ElementFault(
        std::string("expected ") +
        (st_ == St::List && cur_->kind == ColKind::IntLists ? "an array of integers" : "an integer within 32 bits") +
        ", got " + got);
  }

  // A faulty list element: one message per cell, and the whole list is dropped at its end.
  void ElementFault(const std::string& what) {
    if (cellBad_) return;
    std::string at = "element " + std::to_string(element_);
    // In [[1,2],[3,"x"]] the first inner list has raised element_ to 1 and the 3 has raised inner_
    // to 1, so the string is named element [1][1].
    if (st_ == St::Inner) at = "element [" + std::to_string(element_) + "][" + std::to_string(inner_) + "]";
    CellError(at + ": " + what);
  }

  // A faulty cell keeps its default (a faulty list is cleared when it ends).
  void CellError(const std::string& what) {
    cellBad_ = true;
    if (st_ == St::Cell) ClearField(*cur_, row_);
    bool isKey = std::find(keys_.begin(), keys_.end(), cur_->name) != keys_.end();
    // The rest of the row is still read, so its other faults are reported too; EndRow then acts on
    // the flag.
    if (isKey) rowDropped_ = true;
    std::string col = "column \"" + std::string(cur_->name) + "\": ";
    std::string msg = array_ ? RowName() + ", " + col : col;
    msg += what;
    if (isKey) msg += "; the row is skipped";
    report_.AddError(std::move(msg));
  }

  std::string RowName() const { return "row " + std::to_string(rowIndex_); }

  bool NotATable(const char* got) {
    report_.AddError(std::string("expected ") + (array_ ? "a JSON array of rows" : "a JSON object") + ", got " + got);
    return false;
  }

  // Does not clear the row object: a column absent from this row keeps what the last commit or
  // reset left in its field.
  void BeginRow() {
    inRow_ = true;
    rowDropped_ = false;
    seen_.assign(schema_.Columns().size(), false);
    st_ = St::Row;
  }

  void EndRow() {
    inRow_ = false;
    // A missing column is reported but does not by itself drop the row.
    if (report_.missingColumnsAreFaults) {
      for (size_t i = 0; i < seen_.size(); ++i)
        if (!seen_[i] && schema_.IsRequired(i))
          report_.AddError((array_ ? RowName() + ", " : std::string()) + "column \"" +
                           std::string(schema_.Columns()[i].name) + "\": missing");
    }
    if (rowDropped_) {
      reset_();
    } else {
      // The index passed counts skipped rows while report_.rows does not. If row 1 of three is
      // dropped, commit gets 0 and 2 and rows grows by 2.
      commit_(rowIndex_);
      ++report_.rows;
    }
    ++rowIndex_;
    st_ = array_ ? St::Table : St::Done;
  }

  // Starts at 1 for the container just opened. With {"a":[1]} in a cell, the depth goes 1, 2, 1,
  // 0, and at 0 the state becomes afterSkip_.
  void Skip(St after) {
    skip_ = 1;
    afterSkip_ = after;
  }

  bool EndSkipped() {
    if (--skip_ == 0) st_ = afterSkip_;
    return true;
  }

  // Valid only while cur_ is an IntLists column, which the callers check or the Inner state
  // implies.
  std::vector<std::vector<int32_t>>& Lists() {
    return *static_cast<std::vector<std::vector<int32_t>>*>(cur_->field(row_));
  }

  std::string_view text_;
  const RowSchema& schema_;
  bool array_;
  std::span<const std::string_view> keys_;
  DataReport& report_;
  void* row_;
  const std::function<void(size_t)>& commit_;
  const std::function<void()>& reset_;

  St st_ = St::Start;
  St afterSkip_ = St::Start;
  int64_t skip_ = 0;
  size_t rowIndex_ = 0;
  const ColumnDesc* cur_ = nullptr;  // the column of the value being read; null for an unknown one
  bool inRow_ = false;
  bool rowDropped_ = false;
  bool cellBad_ = false;
  std::vector<bool> seen_;  // the columns of the current row met so far
  size_t element_ = 0;
  size_t inner_ = 0;
};

}  // namespace

// A true result means that the document was read to its end, not that it had no faults: bad cells
// and dropped rows show in errorCount alone. The report is added to and not emptied first.
bool Parse(std::string_view text, const RowSchema& schema, bool array, std::span<const std::string_view> keyColumns,
           DataReport& report, void* row, const std::function<void(size_t)>& commit,
           const std::function<void()>& reset) {
  Handler h(text, schema, array, keyColumns, report, row, commit, reset);
  bool ok = false;
  try {
    // The last two arguments make text after the top-level value an error and refuse comments in
    // the JSON.
    ok = json::sax_parse(text.begin(), text.end(), &h, json::input_format_t::json, true, false);
  } catch (const std::exception& e) {
    // The parser reports faults through the handler; anything else is a fault all the same.
    report.AddError(std::string("unreadable: ") + e.what());
    ok = false;
  }
  // The handler must have reached Done as well, so a read that it stopped itself does not count as
  // complete.
  report.complete = ok && h.Finished();
  return report.complete;
}

}  // namespace rowreader
