#pragma once
#include <cstdint>

// The sides of a team battle: the heroes and the monsters.
enum class TEAM_TYPE : int32_t { TEAM_A = 1, TEAM_B = 2 };
