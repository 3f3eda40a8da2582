// The single values at the head of the save: version, identity, play time and the clock.
#include <cmath>
#include <limits>

#include "engine/Time.h"
#include "combat/idle/GuajiModel.h"
#include "framework/core/ServerTime.h"
#include "framework/core/TimerModel.h"
#include "framework/data/ConfigManager.h"
#include "framework/economy/GameModel.h"
#include "persistence/save/SaveDataModel.h"

namespace {
using saveread::Int32;
using saveread::Text;

// A text field of ConfigManager.
template <std::string* Field>
void WriteText(JsonWriter& w) {
  w.String(*Field);
}
template <std::string* Field>
void ReadText(const JsonValue& v, SaveLoad& load) {
  std::string s = Text(v, "text");
  load.Then([s = std::move(s)] { *Field = s; });
}

// An int32 field of the save model.
template <int32_t SaveDataModel::*Field>
void WriteModelInt(JsonWriter& w) {
  w.Int(SaveDataModel::Ist().*Field);
}
template <int32_t SaveDataModel::*Field>
void ReadModelInt(const JsonValue& v, SaveLoad& load) {
  int32_t x = Int32(v, "version field");
  load.Then([x] { SaveDataModel::Ist().*Field = x; });
}

void WriteVersion(JsonWriter& w) { w.Int(SaveDataModel::version); }

void WriteAccType(JsonWriter& w) { w.Int(ConfigManager::accType); }
void ReadAccType(const JsonValue& v, SaveLoad& load) {
  int32_t x = Int32(v, "accType");
  load.Then([x] { ConfigManager::accType = x; });
}

// The password is never kept: written empty, and a value found is checked and dropped.
void WritePwd(JsonWriter& w) { w.String(""); }
void ReadPwd(const JsonValue& v, SaveLoad&) { Text(v, "pwd"); }

// Whole seconds of play.
void WriteGameTime(JsonWriter& w) {
  double played = std::floor(engine::Time::time() - static_cast<double>(GameModel::StartTime));
  constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  int32_t g = 0;
  if (played >= lo && played <= hi) g = static_cast<int32_t>(played);
  else if (played > hi) g = std::numeric_limits<int32_t>::max();
  else if (played < lo) g = std::numeric_limits<int32_t>::min();
  w.Int(g);
}
void ReadGameTime(const JsonValue& v, SaveLoad& load) {
  int32_t g = Int32(v, "gametime");
  load.Then([g] { GameModel::StartTime = static_cast<float>(engine::Time::time() - g); });
}

// The clock of the moment of saving: a load never leaves the game clock behind it, and the
// offline reward counts from it.
void WriteTime(JsonWriter& w) { w.Int(TimerModel::NowTime()); }
void ReadTime(const JsonValue& v, SaveLoad& load) {
  int32_t s = Int32(v, "time");
  load.Then([s] {
    ServerTime::ApplySavedTime(s);
    GuajiModel::lastTime = s;
  });
}
}  // namespace

SAVE_SECTION(version, "version", &WriteVersion, &ReadModelInt<&SaveDataModel::ver>);
SAVE_SECTION(localcav, "localcav", &WriteModelInt<&SaveDataModel::localcav>, &ReadModelInt<&SaveDataModel::localcav>);
SAVE_SECTION(localconsume, "localconsume", &WriteModelInt<&SaveDataModel::localconsume>,
             &ReadModelInt<&SaveDataModel::localconsume>);
SAVE_SECTION(lkey, "lkey", &WriteText<&ConfigManager::localKey>, &ReadText<&ConfigManager::localKey>);
SAVE_SECTION(pkey, "pkey", &WriteText<&ConfigManager::pKey>, &ReadText<&ConfigManager::pKey>);
SAVE_SECTION(name, "name", &WriteText<&ConfigManager::nickname>, &ReadText<&ConfigManager::nickname>);
SAVE_SECTION(accType, "accType", &WriteAccType, &ReadAccType);
SAVE_SECTION(accName, "accName", &WriteText<&ConfigManager::accName>, &ReadText<&ConfigManager::accName>);
SAVE_SECTION(pwd, "pwd", &WritePwd, &ReadPwd);
SAVE_SECTION(sg, "sg", &WriteText<&ConfigManager::signature>, &ReadText<&ConfigManager::signature>);
SAVE_SECTION(gametime, "gametime", &WriteGameTime, &ReadGameTime);
SAVE_SECTION(time, "time", &WriteTime, &ReadTime);
