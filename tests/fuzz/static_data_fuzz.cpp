// libFuzzer target of the static-data reader: the first byte picks the table (and whether
// unknown and missing columns count as faults, as in the data check), the rest is read as that
// table's file. A crash or a sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/data/ConfigData.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::UsePrivateFolders("static-data");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::vector<TableInfo>& tables = ConfigData::Tables();
  const TableInfo& table = tables[(data[0] & 0x3F) % tables.size()];
  DataReport report;
  report.file = std::string(table.file);
  report.unknownColumnsAreFaults = (data[0] & 0x40) != 0;
  report.missingColumnsAreFaults = (data[0] & 0x80) != 0;
  table.fill(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), report);
  (void)table.count();
  table.clear();
  return 0;
}
