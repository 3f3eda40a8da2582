/*
 * Works out once, in the constructor, which columns of a row type are required and where each name
 * sits; Find and IsRequired then only read those results.
 */
#include "framework/data/RowSchema.h"

#include <algorithm>

const char* ColKindName(ColKind k) {
  switch (k) {
    case ColKind::Int: return "int";
    case ColKind::Int64: return "int64";
    case ColKind::Float: return "float";
    case ColKind::Text: return "text";
    case ColKind::IntList: return "list";
    case ColKind::IntLists: return "list of lists";
  }
  return "?";
}

RowSchema::RowSchema(std::string_view typeName, std::vector<ColumnDesc> columns, bool statBlock, size_t ownColumns,
                     std::vector<std::string_view> unread)
    : typeName_(typeName), columns_(std::move(columns)), statBlock_(statBlock) {
  // With 3 own columns out of 33 and the second one listed in unread, this gives true, false,
  // true, then false for the 30 stat columns.
  required_.assign(columns_.size(), false);
  for (size_t i = 0; i < ownColumns && i < columns_.size(); ++i)
    required_[i] = std::find(unread.begin(), unread.end(), columns_[i].name) == unread.end();
  // The keys are views, so the name text must outlive the schema.
  byName_.reserve(columns_.size());
  // A name declared twice keeps its first declaration.
  for (size_t i = 0; i < columns_.size(); ++i) byName_.emplace(columns_[i].name, i);
}

const ColumnDesc* RowSchema::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &columns_[it->second];
}
