// libFuzzer target of the save reader: every input is loaded as it stands and with the
// integrity code it would need, from a game in play. A crash, a sanitizer report or a rejected
// text that changed a model (SaveCheck aborts) is a finding. Seed corpus: ../corpus.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "tests/persistence/save/SaveCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  auto dir = std::filesystem::temp_directory_path() / "idlerpg-save-fuzz";
  std::filesystem::create_directories(dir);
  engine::Files::SetPersistentDir(dir.string());
  engine::Settings::Set("save.randCode", savecheck::kRandCode);
  engine::Log::SetSink(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  savecheck::LoadLeavesModelsOnFailure(text);
  savecheck::LoadLeavesModelsOnFailure(savecheck::Reseal(text));
  return 0;
}
