#include "growth/hero/BuffManager.h"

#include "growth/hero/StatusModel.h"

void BuffManager::LoginHandler() { StatusModel::Ist().Init(); }
