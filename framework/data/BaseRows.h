/*
 * Describes the layout of the static-data tables and contains no loading or lookup logic. Each
 * column list is a macro that takes another macro, C, and applies it to every column in turn, so
 * one list can be expanded more than once for different purposes. IDLERPG_DECLARE_ROW then
 * receives the row name, its base and the list. The base decides where stats live: rows on BasePro
 * inherit the stat fields, while PlainRow rows such as Base_stren, Base_gem and Base_refine list
 * atk, def and mhp as columns of their own. Members and JSON names are separate arguments, so
 * either can change without the other.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/data/BasePro.h"
#include "framework/data/RowSchema.h"

// The rows of the static-data tables. Each row type has one column list (kind, member, JSON
// name) from which both its members and its reader are made. Rows that derive from BasePro
// also take any of the 30 stat fields as columns. Missing columns keep 0 or empty. The column
// "typeid" is kept in the member typeid_, typeid being a C++ keyword.

// Equipment types; the stat columns are the base stats.
#define IDLERPG_COLUMNS_Base_equip(C) \
  C(Int, typeid_, "typeid")           \
  C(Int, icon, "icon")                \
  C(Text, name, "name")               \
  C(Int, type, "type")                \
  C(Int, level, "level")              \
  C(Int, price, "price")              \
  C(Int, stone, "stone")              \
  C(Int, ora, "ora")                  \
  C(Int, next, "next")
// With BasePro as the base, a stat such as atk needs no entry in the column list. A row on this
// base must not list a column whose member has the name of a stat field: the new member would hide
// the inherited one, and AddValue, GetPro and SetPro, which work on the fields of BasePro, would
// not see its value. To add a column, add one C entry and end every line of the list except the
// last with a backslash, or the macro stops early.
IDLERPG_DECLARE_ROW(Base_equip, BasePro, IDLERPG_COLUMNS_Base_equip)

// Goods: materials, boxes, souls, packs.
#define IDLERPG_COLUMNS_Base_goods(C) \
  C(Int, typeid_, "typeid")           \
  C(Int, icon, "icon")                \
  C(Text, name, "name")               \
  C(Text, des, "des")                 \
  C(Text, production, "production")   \
  C(Int, type, "type")                \
  C(Int, level, "level")              \
  C(Int, color, "color")
IDLERPG_DECLARE_ROW(Base_goods, PlainRow, IDLERPG_COLUMNS_Base_goods)

// Maps and stages; items: [weight, goods id, least, most].
#define IDLERPG_COLUMNS_Base_map(C) \
  C(Int, id, "id")                  \
  C(Int, type, "type")              \
  C(Text, name, "name")             \
  C(Text, desc, "desc")             \
  C(Int, level, "level")            \
  C(Int, icon, "icon")              \
  C(Int, res_id, "res_id")          \
  C(IntList, mons, "mons")          \
  C(Int, btime, "btime")            \
  C(Int, boss, "boss")              \
  C(Int, next, "next")              \
  C(Int, gold, "gold")              \
  C(Int, exp, "exp")                \
  C(IntLists, items, "items")
IDLERPG_DECLARE_ROW(Base_map, PlainRow, IDLERPG_COLUMNS_Base_map)

// Monsters; skill_id_lv: [skill id, skill level].
#define IDLERPG_COLUMNS_Base_mon(C) \
  C(Int, id, "id")                  \
  C(Int, type, "type")              \
  C(Text, name, "name")             \
  C(Text, desc, "desc")             \
  C(Int, icon, "icon")              \
  C(Text, assetsdata, "assetsdata") \
  C(Text, skin, "skin")             \
  C(Int, level, "level")            \
  C(Int, exp, "exp")                \
  C(Int, drop, "drop")              \
  C(IntLists, skill_id_lv, "skill_id_lv")
IDLERPG_DECLARE_ROW(Base_mon, BasePro, IDLERPG_COLUMNS_Base_mon)

// Skills.
#define IDLERPG_COLUMNS_Base_skill(C) \
  C(Int, id, "id")                    \
  C(Int, level, "level")              \
  C(Int, rand, "rand")                \
  C(Int, price, "price")              \
  C(Int, gid, "gid")                  \
  C(Int, pp, "pp")                    \
  C(Int, ap, "ap")                    \
  C(Text, name, "name")               \
  C(Text, des, "des")
IDLERPG_DECLARE_ROW(Base_skill, PlainRow, IDLERPG_COLUMNS_Base_skill)

// Skill levels, keyed by (id, lv).
#define IDLERPG_COLUMNS_Base_skill_up(C) \
  C(Int, id, "id")                       \
  C(Int, lv, "lv")                       \
  C(Int, p, "p")                         \
  C(Int, a, "a")                         \
  C(Int, ur, "ur")                       \
  C(Int, g, "g")
IDLERPG_DECLARE_ROW(Base_skill_up, PlainRow, IDLERPG_COLUMNS_Base_skill_up)

// Scale of extra-attribute values by item level.
#define IDLERPG_COLUMNS_Base_enchant(C) \
  C(Int, level, "level")                \
  C(Int, rate, "rate")
IDLERPG_DECLARE_ROW(Base_enchant, PlainRow, IDLERPG_COLUMNS_Base_enchant)

// Strengthening steps, keyed by (type, level).
#define IDLERPG_COLUMNS_Base_stren(C) \
  C(Text, ggga, "ggga")               \
  C(Text, sadad, "sadad")             \
  C(Text, sdddd, "sdddd")             \
  C(Int, type, "type")                \
  C(Int, level, "level")              \
  C(Int, stid, "stid")                \
  C(Int, snum, "snum")                \
  C(Int, atk, "atk")                  \
  C(Int, def, "def")                  \
  C(Int, mhp, "mhp")
IDLERPG_DECLARE_ROW(Base_stren, PlainRow, IDLERPG_COLUMNS_Base_stren)

// Loot-box rows.
#define IDLERPG_COLUMNS_Base_box(C) \
  C(Int, index, "index")            \
  C(Int, type, "type")              \
  C(Int, pro, "pro")                \
  C(Int, mid, "mid")                \
  C(Int, num, "num")                \
  C(Int, prc, "prc")                \
  C(Int, min, "min")                \
  C(Int, max, "max")
IDLERPG_DECLARE_ROW(Base_box, PlainRow, IDLERPG_COLUMNS_Base_box)

// Shop rows.
#define IDLERPG_COLUMNS_Base_shop(C) \
  C(Int, id, "id")                   \
  C(Int, type, "type")               \
  C(Int, gid, "gid")                 \
  C(Int, num, "num")                 \
  C(Int, ptype, "ptype")             \
  C(Int, price, "price")             \
  C(Int, rand, "rand")               \
  C(Int, minlv, "minlv")             \
  C(Int, maxlv, "maxlv")
IDLERPG_DECLARE_ROW(Base_shop, PlainRow, IDLERPG_COLUMNS_Base_shop)

// Equipment stars, keyed by (type, star).
#define IDLERPG_COLUMNS_Base_star(C) \
  C(Text, gas, "gas")                \
  C(Int, wwe, "wwe")                 \
  C(Text, hhh, "hhh")                \
  C(Text, aas, "aas")                \
  C(Int, type, "type")               \
  C(Int, star, "star")               \
  C(Int, rate, "rate")               \
  C(Int, stid, "stid")               \
  C(Int, snum, "snum")
IDLERPG_DECLARE_ROW(Base_star, BasePro, IDLERPG_COLUMNS_Base_star)

// Openable boxes; rewards: [goods id, least, most].
#define IDLERPG_COLUMNS_Base_fantasy_box(C) \
  C(Int, id, "id")                          \
  C(Int, level, "level")                    \
  C(Int, time, "time")                      \
  C(Int, num, "num")                        \
  C(Int, stid, "stid")                      \
  C(Int, snum, "snum")                      \
  C(Int, next, "next")                      \
  C(IntLists, rewards, "rewards")           \
  C(Int, gold, "gold")                      \
  C(Int, soul, "soul")                      \
  C(Int, rate, "rate")                      \
  C(Int, soul2, "soul2")                    \
  C(Int, rate2, "rate2")                    \
  C(Int, voucher, "voucher")                \
  C(Int, vrate, "vrate")                    \
  C(Int, voucher2, "voucher2")              \
  C(Int, vrate2, "vrate2")
IDLERPG_DECLARE_ROW(Base_fantasy_box, PlainRow, IDLERPG_COLUMNS_Base_fantasy_box)

// Gem steps, keyed by (type, level).
#define IDLERPG_COLUMNS_Base_gem(C) \
  C(Text, hhh, "hhh")               \
  C(Text, aas, "aas")               \
  C(Int, aasdas, "aasdas")          \
  C(Int, type, "type")              \
  C(Int, level, "level")            \
  C(Int, icon, "icon")              \
  C(Int, stid, "stid")              \
  C(Int, snum, "snum")              \
  C(Int, atk, "atk")                \
  C(Int, def, "def")                \
  C(Int, mhp, "mhp")
IDLERPG_DECLARE_ROW(Base_gem, PlainRow, IDLERPG_COLUMNS_Base_gem)

// Soul levels, keyed by (id, type).
#define IDLERPG_COLUMNS_Base_soul(C) \
  C(Int, id, "id")                   \
  C(Int, type, "type")               \
  C(Int, star, "star")               \
  C(Int, stid, "stid")               \
  C(Int, snum, "snum")
IDLERPG_DECLARE_ROW(Base_soul, BasePro, IDLERPG_COLUMNS_Base_soul)

// Crafting recipes.
#define IDLERPG_COLUMNS_Base_craft(C) \
  C(Int, id, "id")                    \
  C(Int, tid, "tid")                  \
  C(Int, num, "num")                  \
  C(Int, stid, "stid")                \
  C(Int, snum, "snum")                \
  C(Int, level, "level")              \
  C(Int, next, "next")
IDLERPG_DECLARE_ROW(Base_craft, PlainRow, IDLERPG_COLUMNS_Base_craft)

// Tasks; goods: [goods id, count]; equip: [type id, colour].
#define IDLERPG_COLUMNS_Base_task(C)   \
  C(Int, id, "id")                     \
  C(Int, type, "type")                 \
  C(Text, name, "name")                \
  C(Text, des, "des")                  \
  C(IntList, next_tasks, "next_tasks") \
  C(Int, condType, "condType")         \
  C(Int, condNum, "condNum")           \
  C(Int, gold, "gold")                 \
  C(Int, gem, "gem")                   \
  C(Int, exp, "exp")                   \
  C(IntLists, goods, "goods")          \
  C(IntLists, equip, "equip")          \
  C(Int, guide, "guide")               \
  C(Int, init, "init")                 \
  C(Int, hide, "hide")                 \
  C(Int, lv, "lv")
IDLERPG_DECLARE_ROW(Base_task, PlainRow, IDLERPG_COLUMNS_Base_task)

// Boss drops, grouped by boss id.
#define IDLERPG_COLUMNS_Base_bossDrop(C) \
  C(Int, id, "id")                       \
  C(Int, rand, "rand")                   \
  C(IntList, list, "list")
IDLERPG_DECLARE_ROW(Base_bossDrop, PlainRow, IDLERPG_COLUMNS_Base_bossDrop)

// Refine steps, keyed by (type, level).
#define IDLERPG_COLUMNS_Base_refine(C) \
  C(Int, type, "type")                 \
  C(Int, level, "level")               \
  C(Int, stid, "stid")                 \
  C(Int, snum, "snum")                 \
  C(Int, atk, "atk")                   \
  C(Int, def, "def")                   \
  C(Int, mhp, "mhp")
IDLERPG_DECLARE_ROW(Base_refine, PlainRow, IDLERPG_COLUMNS_Base_refine)

// Dungeons, grouped by type; reward: [weight, goods id, least, most].
#define IDLERPG_COLUMNS_Base_dungeon(C) \
  C(Int, id, "id")                      \
  C(Int, type, "type")                  \
  C(Int, level, "level")                \
  C(Int, maxnum, "maxnum")              \
  C(Int, time, "time")                  \
  C(Int, mapid, "mapid")                \
  C(Int, power, "power")                \
  C(Int, diff, "diff")                  \
  C(Int, exp, "exp")                    \
  C(Int, gold, "gold")                  \
  C(IntList, mons, "mons")              \
  C(IntLists, reward, "reward")         \
  C(IntList, prev, "prev")
IDLERPG_DECLARE_ROW(Base_dungeon, PlainRow, IDLERPG_COLUMNS_Base_dungeon)

// Life stone levels.
#define IDLERPG_COLUMNS_Base_lifeStone(C) \
  C(Int, level, "level")                  \
  C(Int, icon, "icon")                    \
  C(Int, stid, "stid")                    \
  C(Int, snum, "snum")
IDLERPG_DECLARE_ROW(Base_lifeStone, BasePro, IDLERPG_COLUMNS_Base_lifeStone)

// Defence stone levels.
#define IDLERPG_COLUMNS_Base_defStone(C) \
  C(Int, level, "level")                 \
  C(Int, icon, "icon")                   \
  C(Int, stid, "stid")                   \
  C(Int, snum, "snum")
IDLERPG_DECLARE_ROW(Base_defStone, BasePro, IDLERPG_COLUMNS_Base_defStone)

// Mystery item kinds, keyed by (type, qua).
#define IDLERPG_COLUMNS_Base_mystery(C) \
  C(Int, type, "type")                  \
  C(Int, qua, "qua")                    \
  C(Int, color, "color")                \
  C(Text, name, "name")                 \
  C(Int, icon, "icon")                  \
  C(Int, rate, "rate")                  \
  C(Float, atk_x, "atk_x")              \
  C(Float, def_x, "def_x")              \
  C(Float, mhp_x, "mhp_x")              \
  C(Float, res_x, "res_x")
IDLERPG_DECLARE_ROW(Base_mystery, BasePro, IDLERPG_COLUMNS_Base_mystery)

// Mystery item levels.
#define IDLERPG_COLUMNS_Base_mystery_lv(C) \
  C(Int, id, "id")                         \
  C(Int, exp, "exp")                       \
  C(Int, exa, "exa")                       \
  C(Float, pow, "pow")
IDLERPG_DECLARE_ROW(Base_mystery_lv, PlainRow, IDLERPG_COLUMNS_Base_mystery_lv)

// Gift codes, keyed by the upper-cased key.
#define IDLERPG_COLUMNS_Base_gift(C) \
  C(Int, id, "id")                   \
  C(Text, key, "key")                \
  C(Int, type, "type")               \
  C(Int, gem, "gem")                 \
  C(Int, voucher, "voucher")         \
  C(Int, lv, "lv")                   \
  C(Text, lskey, "lskey")
IDLERPG_DECLARE_ROW(Base_gift, PlainRow, IDLERPG_COLUMNS_Base_gift)

// Rebirth levels.
#define IDLERPG_COLUMNS_Base_rein(C) \
  C(Int, lv, "lv")                   \
  C(Int, exp_lim, "exp_lim")
IDLERPG_DECLARE_ROW(Base_rein, BasePro, IDLERPG_COLUMNS_Base_rein)

// Rebirth equipment slots.
#define IDLERPG_COLUMNS_Base_rein_equip(C) \
  C(Int, type, "type")                     \
  C(Int, qua, "qua")                       \
  C(Int, color, "color")                   \
  C(Text, name, "name")                    \
  C(Int, icon, "icon")                     \
  C(Int, open, "open")                     \
  C(Int, rate, "rate")                     \
  C(Int, stid, "stid")                     \
  C(Int, snum, "snum")                     \
  C(Float, atk_x, "atk_x")                 \
  C(Float, def_x, "def_x")                 \
  C(Float, mhp_x, "mhp_x")                 \
  C(Float, res_x, "res_x")
IDLERPG_DECLARE_ROW(Base_rein_equip, PlainRow, IDLERPG_COLUMNS_Base_rein_equip)

// Rebirth equipment levels.
#define IDLERPG_COLUMNS_Base_rein_equip_lv(C) \
  C(Int, id, "id")                            \
  C(Int, exp, "exp")                          \
  C(Int, exa, "exa")                          \
  C(Float, pow, "pow")
IDLERPG_DECLARE_ROW(Base_rein_equip_lv, PlainRow, IDLERPG_COLUMNS_Base_rein_equip_lv)

// Arena levels.
#define IDLERPG_COLUMNS_Base_arena(C) \
  C(Int, id, "id")                    \
  C(Int, lv, "lv")                    \
  C(Text, name, "name")               \
  C(Int, gold, "gold")
IDLERPG_DECLARE_ROW(Base_arena, PlainRow, IDLERPG_COLUMNS_Base_arena)

// VIP levels; rewards: flat groups of (goods id, count, unused).
#define IDLERPG_COLUMNS_Base_vip_benefits(C) \
  C(Int, id, "id")                           \
  C(Int, level, "level")                     \
  C(Int, rmb, "rmb")                         \
  C(IntList, gift, "gift")                   \
  C(IntList, rewards, "rewards")             \
  C(Int, exp, "exp")
IDLERPG_DECLARE_ROW(Base_vip_benefits, PlainRow, IDLERPG_COLUMNS_Base_vip_benefits)

// Activity exchanges; reward: flat groups of (goods id, count, unused).
#define IDLERPG_COLUMNS_Base_activity_exchange(C) \
  C(Int, id, "id")                                \
  C(Text, name, "name")                           \
  C(Int, type, "type")                            \
  C(Int, mid, "mid")                              \
  C(Int, mnum, "mnum")                            \
  C(IntList, reward, "reward")                    \
  C(Int, rnum, "rnum")
IDLERPG_DECLARE_ROW(Base_activity_exchange, BasePro, IDLERPG_COLUMNS_Base_activity_exchange)

// Consumption exchanges; goods: flat groups of (goods id, count, unused).
#define IDLERPG_COLUMNS_Base_consume_exchange(C) \
  C(Int, id, "id")                               \
  C(Text, name, "name")                          \
  C(IntList, goods, "goods")                     \
  C(Int, num, "num")
IDLERPG_DECLARE_ROW(Base_consume_exchange, BasePro, IDLERPG_COLUMNS_Base_consume_exchange)

// Attack stone levels, grouped by type.
#define IDLERPG_COLUMNS_Base_atkStone(C) \
  C(Int, level, "level")                 \
  C(Int, icon, "icon")                   \
  C(Text, name, "name")                  \
  C(Int, type, "type")                   \
  C(Int, stid, "stid")                   \
  C(Int, snum, "snum")
IDLERPG_DECLARE_ROW(Base_atkStone, BasePro, IDLERPG_COLUMNS_Base_atkStone)

// Welcome-activity tasks; goods: [goods id, count].
#define IDLERPG_COLUMNS_Base_activity_task(C) \
  C(Int, id, "id")                            \
  C(Int, type, "type")                        \
  C(Text, title, "title")                     \
  C(Int, day, "day")                          \
  C(Int, num, "num")                          \
  C(Int, gem, "gem")                          \
  C(IntLists, goods, "goods")                 \
  C(Int, hide, "hide")
IDLERPG_DECLARE_ROW(Base_activity_task, PlainRow, IDLERPG_COLUMNS_Base_activity_task)

// VIP recharge offers.
#define IDLERPG_COLUMNS_Base_vip_recharge(C) \
  C(Int, id, "id")                           \
  C(Text, name, "name")                      \
  C(Int, level, "level")                     \
  C(Int, icon, "icon")                       \
  C(Int, gem, "gem")                         \
  C(Int, rmb, "rmb")                         \
  C(Int, ad, "ad")                           \
  C(Int, time, "time")
IDLERPG_DECLARE_ROW(Base_vip_recharge, PlainRow, IDLERPG_COLUMNS_Base_vip_recharge)

// Mystery dungeon levels.
#define IDLERPG_COLUMNS_Base_dun_mystery(C) \
  C(Int, id, "id")                          \
  C(Int, lv, "lv")                          \
  C(Int, mapid, "mapid")                    \
  C(IntList, mons, "mons")                  \
  C(Int, diff, "diff")                      \
  C(Int, pow, "pow")                        \
  C(Int, snum1, "snum1")                    \
  C(Int, snum2, "snum2")                    \
  C(Int, fnum1, "fnum1")                    \
  C(Int, fnum2, "fnum2")                    \
  C(Int, fnum3, "fnum3")
IDLERPG_DECLARE_ROW(Base_dun_mystery, PlainRow, IDLERPG_COLUMNS_Base_dun_mystery)

// Gold badge levels.
#define IDLERPG_COLUMNS_Base_gbadge(C) \
  C(Int, id, "id")                     \
  C(Int, exp, "exp")                   \
  C(Int, pow, "pow")
IDLERPG_DECLARE_ROW(Base_gbadge, PlainRow, IDLERPG_COLUMNS_Base_gbadge)

// Talents.
#define IDLERPG_COLUMNS_Base_talent(C) \
  C(Int, id, "id")                     \
  C(Int, level, "level")               \
  C(Int, icon, "icon")                 \
  C(Int, type, "type")                 \
  C(Int, rand, "rand")                 \
  C(Int, price, "price")               \
  C(Int, turn, "turn")                 \
  C(Text, name, "name")                \
  C(Text, des, "des")
IDLERPG_DECLARE_ROW(Base_talent, BasePro, IDLERPG_COLUMNS_Base_talent)

// Talent levels, keyed by (id, lv); the stat columns are the buff's stats.
#define IDLERPG_COLUMNS_Base_talent_up(C) \
  C(Int, id, "id")                        \
  C(Int, lv, "lv")                        \
  C(Int, need, "need")                    \
  C(Int, ut, "ut")                        \
  C(Int, ur, "ur")                        \
  C(Int, g, "g")
IDLERPG_DECLARE_ROW(Base_talent_up, BasePro, IDLERPG_COLUMNS_Base_talent_up)
