#include "framework/data/DataCheck.h"

#include <vector>

#include "engine/Log.h"
#include "framework/data/ConfigData.h"

int DataCheck(const std::string& dataDir, std::ostream& out) {
  // The faults are written below; keep them out of the developer log meanwhile.
  engine::Log::Sink previous = engine::Log::SetSink([](engine::LogLevel, const std::string&) {});
  std::vector<DataReport> reports = ConfigData::LoadConfig(dataDir);
  engine::Log::SetSink(std::move(previous));

  size_t good = 0, missing = 0, faulty = 0;
  const std::vector<TableInfo>& tables = ConfigData::Tables();
  for (size_t i = 0; i < reports.size(); ++i) {
    const DataReport& r = reports[i];
    out << dataDir << "/Config/" << r.file << ": ";
    if (!r.present) {
      out << "missing\n";
      ++missing;
      continue;
    }
    if (r.empty) {
      out << "empty file\n";
      ++faulty;
      continue;
    }
    out << r.rows << (r.rows == 1 ? " row" : " rows");
    size_t keys = tables[i].count();
    if (keys != r.rows) out << " under " << keys << (keys == 1 ? " key" : " keys");
    if (r.errorCount > 0) out << ", " << r.errorCount << (r.errorCount == 1 ? " fault" : " faults");
    out << "\n";
    for (const auto& e : r.errors) out << "  " << e << "\n";
    if (r.errorCount > r.errors.size()) out << "  ... " << (r.errorCount - r.errors.size()) << " more\n";
    if (r.Ok()) ++good;
    else ++faulty;
  }
  // Checks of references between tables belong here, once the tables are loaded.
  out << reports.size() << " tables: " << good << " good, " << missing << " missing, " << faulty << " faulty\n";
  return good == reports.size() ? 0 : 1;
}
