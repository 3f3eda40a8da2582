#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "framework/data/BasePro.h"

// What a column of a static-data row holds.
enum class ColKind : uint8_t {
  Int,  // a JSON integer within 32 bits
  Int64,  // a JSON integer within 64 bits (the stat block's mhp and cut_hp)
  Float,  // any JSON number, stored as a 32-bit float
  Text,  // a JSON string
  IntList,  // a JSON array of 32-bit integers
  IntLists,  // a JSON array of arrays of 32-bit integers
};

template <ColKind K>
struct ColType;
template <>
struct ColType<ColKind::Int> {
  using type = int32_t;
};
template <>
struct ColType<ColKind::Int64> {
  using type = int64_t;
};
template <>
struct ColType<ColKind::Float> {
  using type = float;
};
template <>
struct ColType<ColKind::Text> {
  using type = std::string;
};
template <>
struct ColType<ColKind::IntList> {
  using type = std::vector<int32_t>;
};
template <>
struct ColType<ColKind::IntLists> {
  using type = std::vector<std::vector<int32_t>>;
};
template <ColKind K>
using ColType_t = typename ColType<K>::type;

const char* ColKindName(ColKind k);

// One column: its JSON name, its kind and where a row keeps it.
struct ColumnDesc {
  std::string_view name;
  ColKind kind;
  void* (*field)(void* row);
};

// The columns of one row type, in declaration order (own columns first, then the 30 stat
// columns of stat-block rows).
class RowSchema {
 public:
  // ownColumns: how many of the columns are the row's own (the rest are stat columns); unread:
  // own columns that the table format lists but no rule reads.
  RowSchema(std::string_view typeName, std::vector<ColumnDesc> columns, bool statBlock, size_t ownColumns,
            std::vector<std::string_view> unread = {});
  std::string_view TypeName() const { return typeName_; }
  const std::vector<ColumnDesc>& Columns() const { return columns_; }
  bool IsStatBlock() const { return statBlock_; }
  const ColumnDesc* Find(std::string_view name) const;
  // The position of a column of this schema in Columns().
  size_t IndexOf(const ColumnDesc* c) const { return static_cast<size_t>(c - columns_.data()); }
  // A column every row of a table must hold: an own column that some rule reads. Stat columns
  // are the stats a row gives, any of them.
  bool IsRequired(size_t index) const { return index < required_.size() && required_[index]; }

 private:
  std::string_view typeName_;
  std::vector<ColumnDesc> columns_;
  bool statBlock_;
  std::vector<bool> required_;
  std::unordered_map<std::string_view, size_t> byName_;
};

namespace rowschema {

// A column descriptor from a typed accessor; checks at compile time that the member has the
// type its kind stores.
template <ColKind K, class Access>
ColumnDesc Column(std::string_view name, Access) {
  using Field = std::remove_pointer_t<decltype(Access{}(static_cast<void*>(nullptr)))>;
  static_assert(std::is_same_v<Field, ColType_t<K>>, "column kind does not match the member type");
  return ColumnDesc{name, K, +[](void* row) -> void* { return Access{}(row); }};
}

template <class Row>
void AppendStatColumns(std::vector<ColumnDesc>& out) {
  if constexpr (std::is_base_of_v<BasePro, Row>) {
#define IDLERPG_STAT_COLUMN(type, fname)                                                 \
  out.push_back(Column<(std::is_same_v<type, int64_t> ? ColKind::Int64 : ColKind::Int)>( \
      #fname, [](void* r) { return &static_cast<BasePro*>(static_cast<Row*>(r))->fname; }));
    IDLERPG_BASEPRO_FIELDS(IDLERPG_STAT_COLUMN)
#undef IDLERPG_STAT_COLUMN
  }
}

}  // namespace rowschema

// A row member from a column entry (kind, member, "column").
#define IDLERPG_ROW_MEMBER(kind, member, column) ColType_t<ColKind::kind> member{};
#define IDLERPG_ROW_COLUMN(kind, member, column) \
  cols.push_back(rowschema::Column<ColKind::kind>(column, [](void* r) { return &static_cast<Self*>(r)->member; }));

// Declares a row type from its column list: its members and its schema.
#define IDLERPG_DECLARE_ROW(Type, Base, COLUMNS) \
  struct Type : Base {                           \
    COLUMNS(IDLERPG_ROW_MEMBER)                  \
    static const RowSchema& Schema();            \
  };

// Defines the schema of a row type declared with IDLERPG_DECLARE_ROW (in one source file). The
// names after the column list are its unread columns.
#define IDLERPG_DEFINE_ROW(Type, COLUMNS, ...)                                            \
  const RowSchema& Type::Schema() {                                                       \
    static const RowSchema* schema = [] {                                                 \
      using Self = Type;                                                                  \
      std::vector<ColumnDesc> cols;                                                       \
      COLUMNS(IDLERPG_ROW_COLUMN)                                                         \
      const size_t own = cols.size();                                                     \
      rowschema::AppendStatColumns<Self>(cols);                                           \
      return new RowSchema(#Type, std::move(cols), std::is_base_of_v<BasePro, Self>, own, \
                           std::vector<std::string_view>{__VA_ARGS__});                   \
    }();                                                                                  \
    return *schema;                                                                       \
  }

// The base of rows that carry no stat block.
struct PlainRow {};
