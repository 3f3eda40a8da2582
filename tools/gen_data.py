#!/usr/bin/env python3
"""Writes the game's 38 static-data tables, assets/Config/jx_<table>.json.

    tools/gen_data.py [--out DIR] [--report]

--out DIR   the data folder to write into (DIR/Config/); default: the repository's assets/
--report    also print the balance summary (fights, income, leveling pace) to standard output

The output is deterministic: no randomness, rows in a fixed order, keys in column order, one row
per line. Everything is sized from a few named curves in the TUNING section: the hero's power at
each level (REF_HERO), the seconds a level should take (LEVEL_SECONDS), the income of gold and
materials per second, and the hit counts that size each kind of monster. Costs are written as
"this many seconds of the income at the level where the upgrade is expected", so the game stays
in step when a curve is tuned.

Python 3 standard library only.
"""

import argparse
import json
import math
import os
import sys

# =================================================================================================
# RULES BUILT INTO THE GAME CODE
#
# The game's code holds these values; they are mirrored here only to size the data (changing one
# here changes nothing in the game). `--rules` prints them as JSON (game_rules below), and a test
# compares each with the game's own value (tests/tools/GameRules_test.cpp). A value that no game
# code holds yet is marked "not in the game yet" and is checked once the code that reads it exists.
# =================================================================================================

MAX_LEVEL = 200

# Experience needed to reach level L from L - 1 (the hero model's built-in table).
LEVEL_EXP = [
    0, 0, 10, 20, 30, 40, 50, 60, 70, 80,
    100, 150, 200, 300, 400, 500, 600, 700, 800, 900,
    1000, 1200, 1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000,
    5500, 6000, 8000, 10000, 12000, 15000, 18000, 21000, 24000, 27000,
    30000, 40000, 50000, 60000, 70000, 80000, 100000, 120000, 140000, 160000,
    200000, 230000, 264500, 304200, 349800, 402300, 462600, 532000, 611800, 703600,
    900000, 1035000, 1190000, 1369000, 1574000, 1810000, 2082000, 2394000, 2753000, 3166000,
    4000000, 4600000, 5290000, 6084000, 6997000, 8047000, 9254000, 10642000, 12238000, 14074000,
    16185000, 18613000, 21405000, 24616000, 28308000, 32554000, 37437000, 43053000, 49511000, 56938000,
    65479000, 73336000, 82136000, 91992000, 103031000, 115395000, 129242000, 144751000, 162121000, 181576000,
    203365000, 223702000, 246072000, 270679000, 297747000, 327522000, 360274000, 396301000, 435931000, 479524000,
    527476000, 580224000, 638246000, 702071000, 772278000, 849506000, 934457000, 1027903000, 1130693000, 1243762000,
    1368138000, 1480500000, 1613250000, 1759500000, 1917000000, 2090250000, 2279250000, 2484000000, 2706750000, 2952000000,
    3217500000, 3475200000, 3715200000, 3979200000, 4257600000, 4555200000, 4872000000, 5212800000, 5577600000, 5971200000,
    6388800000, 7155000000, 7515000000, 7893000000, 8280000000, 8694000000, 9135000000, 9585000000, 10071000000, 10575000000,
    11097000000, 11245500000, 11691000000, 12163500000, 12649500000, 13149000000, 13675500000, 14229000000, 14796000000, 15390000000,
    15997500000, 16742400000, 17241600000, 17760000000, 18297600000, 18854400000, 19411200000, 20006400000, 20601600000, 21216000000,
    21849600000, 36432000000, 38592000000, 40896000000, 43392000000, 45984000000, 48720000000, 51648000000, 54768000000, 58032000000,
    61536000000, 76507200000, 81043200000, 85881600000, 91123200000, 96566400000, 102312000000, 108460800000, 115012800000, 121867200000,
    129225600000, 136620000000, 144720000000, 153360000000, 162720000000, 172440000000, 182700000000, 193680000000, 205380000000, 217620000000,
    230760000000,
] + [682800000000] * 50

COLOR_RATE = [1.0, 1.25, 1.56, 1.95, 2.93, 8.79]  # white .. red
WHITE, GREEN, BLUE, PURPLE, ORANGE, RED = range(6)
CRIT_HURT = 20000

# Map kinds, and monster kinds (the monster kinds are not in the game yet).
MAP_NORMAL, MAP_BOSS, MAP_LIMIT, MAP_DUNGEON, MAP_ARENA, MAP_MYSTERY, MAP_VIP, MAP_TOWER = 1, 3, 4, 5, 6, 7, 9, 11
MON_ORDINARY, MON_ELITE, MON_BOSS, MON_VIP = 1, 2, 3, 9

# Ids the game code names.
FIRST_STAGE, LAST_STAGE = 101, 300
STARTER_ITEMS = [110001, 160001]     # the equipment of a new game
STARTER_PACK = 201                   # the goods of a new game: a box
# Not in the game yet: the challenge maps and their monsters, the first main task.
LIMIT_MAP, BRONZE_MAP, TOWER_MAP = 400, 800, 1101
TOWER_MONSTERS = [401, 402, 403, 404, 405]   # also the limit challenge's monsters
BRONZE_MONSTERS = [801, 802, 803, 804, 805, 806, 807]
FIRST_MAIN_TASK = 201

# Level caps. Not in the game yet: the rebirth caps, MYSTERY_FLOORS, VIP_PAGES and STAR_LIMIT_MAX.
MAX_SKILL_LV, MAX_TALENT_LV = 100, 5
REIN_MAX_LV, REIN_EQUIP_MAX_LV = 30, 100
MAX_SOUL = 50
MYSTERY_FLOORS = 135
VIP_PAGES = 20                       # the VIP level browser shows levels 0 to 20
STAR_LIMIT_MAX = 20                   # the red-star view accepts items below 21 stars

# Goods kinds the goods model and the goods tip act on, and the vouchers of each voucher pack.
GOODS_SOUL, GOODS_BOX, GOODS_MYSTERY_BOX, GOODS_VOUCHER_PACK = 100, 200, 300, 900
VOUCHER_PACKS = {901: 6, 902: 30, 903: 128, 904: 198, 905: 328, 906: 388, 907: 648, 908: 68}

# The idle tick: every IDLE_TICK seconds the highest stage pays its gold and experience columns
# times IDLE_TICK, and level // 2 iron ore (goods IRON_ORE).
IDLE_TICK = 5
IRON_ORE = 11

# The power formula's weights of attack, defence, life and regeneration.
POWER_WEIGHTS = dict(atk=1.8, def_=1.2, mhp=0.12, hp_res=0.6)

# The stat block's columns in order, and those that hold 64-bit values.
STAT_FIELDS = ["atk", "def", "mhp", "cut_hp", "dge", "hit", "crit", "ten", "crit_atk", "crit_def",
               "dizzy", "im_dizzy", "hurt_add", "hurt_rec", "atk_per", "def_per", "hp_per", "hp_res",
               "hurt_boss", "silent", "frozen", "palsy", "confusion", "sleep", "weak", "seal", "curse",
               "poison", "blind", "cripple"]
INT64_COLUMNS = {"mhp", "cut_hp"}

# The task hub's list types, condition codes and guide targets, and the welcome activity's
# condition codes. Not in the game yet: the list types, the guide targets and the codes C_KILL1,
# C_KILL2, C_KILL3, C_BUY and C_BOX.
TASK_ACHIEVEMENT, TASK_DAILY, TASK_MAIN, TASK_VIP_DAILY, TASK_CONSUME = 1, 2, 3, 4, 6
C_KILL1, C_KILL2, C_KILL3, C_KILL, C_SKILL, C_SELL, C_STREN, C_BUY, C_MAP = 1, 2, 3, 4, 5, 6, 7, 8, 9
C_ADV, C_PUTON, C_LEVEL, C_TOWER, C_BOX, C_EBOX, C_PASS, C_GEM, C_XUANTIE, C_MYSTERYZHANG, C_VOUCHER = \
    11, 12, 13, 14, 15, 16, 18, 20, 24, 27, 99
G_NONE, G_HERO, G_SKILL, G_BAG, G_FORGE, G_DUNGEON, G_BOSS, G_SHOP, G_LOOTBOX = 0, 1, 2, 3, 4, 5, 6, 8, 9
W_SIGN, W_STAGE, W_LBOX, W_LIMIT, W_POWER, W_ADV, W_VIP = 1, 2, 3, 4, 5, 6, 7


def refine_cap(hero_level):
    """The forge model's refine cap MAX_RLV for a hero level."""
    if hero_level >= 200:
        return 180
    if hero_level <= 50:
        return 0
    return (hero_level - 50) // 10 * 10 + 10


def hero_naked(level):
    """The hero's own stats at a level: the base block plus the per-level growth."""
    return dict(atk=10 + 2 * level, def_=5 + level, mhp=200 + 20 * level, dge=300 + 7 * level,
                hit=7 * level, crit=300 + 7 * level, ten=7 * level, hp_res=5 + 5 * level)


def full_power(s):
    """The full combat power of a stat block (rates read as rate / 10000 + 1)."""
    g = lambda k: s.get(k, 0) / 10000 + 1
    w = POWER_WEIGHTS
    atk = s.get("atk", 0) * w["atk"] * g("hit") * g("crit") * g("hurt_add")
    dfn = (s.get("def_", 0) * w["def_"] + s.get("mhp", 0) * w["mhp"]) * g("dge") * g("ten") * g("hurt_rec")
    return round(s.get("hp_res", 0) * w["hp_res"] + atk + dfn)


# The fight as an estimate in real numbers (the game computes it in integers, with rolls): what a
# monster is sized by and what --report prints. Not compared with the game.
def hit_damage(atk, dfn):
    """Base damage of one hit: A * A / (A + 2D)."""
    return atk * atk / (atk + 2 * dfn) if atk + 2 * dfn > 0 else 0


def expected_hit(a, d):
    """Expected damage of one attack of a on d in the one-on-one fight, skills left out."""
    hit = a.get("hit", 0)
    p_hit = (hit + 10000) / (d.get("dge", 0) + hit + 10000)
    crit_margin = a.get("crit", 0) - d.get("ten", 0)
    p_crit = min(max(crit_margin, 0), 10000) / 10000
    crit_mult = max(a.get("crit_atk", 0) + CRIT_HURT - d.get("crit_def", 0), 10000) / 10000
    e = (max(hit - d.get("dge", 0), 0) + (crit_margin - 10000 if crit_margin > 10000 else 0)
         - max(d.get("ten", 0) - a.get("crit", 0), 0))
    b = hit_damage(a["atk"], d["def_"]) * (1 + p_crit * (crit_mult - 1))
    b *= 1 + (a.get("hurt_add", 0) - d.get("hurt_rec", 0)) / 10000
    b *= 1 + e / 10000
    if a.get("skill"):                      # (chance, p, a) of the attacker's skill
        chance, p, flat = a["skill"]
        boosted = hit_damage(a["atk"] + flat + a["atk"] * p / 10000, d["def_"]) / max(hit_damage(a["atk"], d["def_"]), 1)
        b *= 1 + chance / 10000 * (boosted - 1)
    return p_hit * max(b, 1)


def duel(hero, mon):
    """Seconds each side needs to kill the other at one attack per second, regeneration every
    5 s included: (hero's time to kill the monster, monster's time to kill the hero)."""
    def time_to_kill(a, d, first):
        dmg = expected_hit(a, d)
        regen = d.get("hp_res", 0) / 5
        if dmg <= regen:
            return math.inf
        return first + math.ceil(d["mhp"] / (dmg - regen)) - 1
    return time_to_kill(hero, mon, 0.5), time_to_kill(mon, hero, 1.0)


# =================================================================================================
# TUNING: the curves everything else is sized from
# =================================================================================================

def interp(points, x):
    """Piecewise-linear curve through (x, y) points, flat outside them."""
    if x <= points[0][0]:
        return points[0][1]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        if x <= x1:
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
    return points[-1][1]


# Seconds of idle income that one hero level should take at a level (the stage's experience is
# sized from it): 15 s at level 1, about 10 h at level 199.
def LEVEL_SECONDS(level):
    return 15 * 1.04 ** (level - 1)


# Gear: the attack of a white weapon of an item level. All equipment stats, forging and stones
# are written in this unit.
def GEAR_UNIT(item_level):
    return 5 + 1.5 * item_level + 3 * (1.06 ** item_level - 1)


# Equipment tiers (item levels) and what each slot carries per gear unit at white quality.
EQUIP_TIERS = [1, 5] + list(range(10, MAX_LEVEL + 1, 10))
SLOT_NAMES = {1: "武器", 2: "项链", 3: "护手", 4: "戒指", 5: "头盔", 6: "铠甲", 7: "腰带", 8: "战靴"}
#              atk   def   mhp  (per gear unit), then a rate stat that grows with the tier
SLOT_STATS = {
    1: (1.00, 0.00, 0, None),
    2: (0.40, 0.00, 4, "crit"),
    3: (0.50, 0.00, 2, "hit"),
    4: (0.40, 0.00, 2, "crit_atk"),
    5: (0.00, 0.35, 5, "ten"),
    6: (0.00, 0.50, 6, "hurt_rec"),
    7: (0.00, 0.15, 8, None),
    8: (0.00, 0.35, 4, "dge"),
}
ATTACK_SLOTS = (1, 2, 3, 4)


def slot_rate_stat(stat, item_level):
    base = 40 + 4 * item_level
    return {"crit_atk": round(base * 2.5), "hurt_rec": round(base / 2)}.get(stat, base)


# The hero a fight is sized against: the naked hero plus a set of gear some levels behind its
# level, partly filled early, at the quality a player of that level usually wears (green to
# orange with a few stars). Forging, stones, skills, talents and mystery items are the player's
# margin above it.
GEAR_FILL = [(1, 0.0), (4, 0.0), (10, 0.6), (20, 1.0)]
GEAR_QUALITY = [(1, 1.25), (10, 1.7), (30, 1.95), (60, 2.4), (100, 2.8), (200, 3.2)]
GEAR_LAG = 5


def REF_HERO(level):
    h = hero_naked(level)
    unit = GEAR_UNIT(max(1, level - GEAR_LAG)) * interp(GEAR_FILL, level) * interp(GEAR_QUALITY, level)
    h["atk"] += unit * sum(s[0] for s in SLOT_STATS.values())
    h["def_"] += unit * sum(s[1] for s in SLOT_STATS.values())
    h["mhp"] += unit * sum(s[2] for s in SLOT_STATS.values())
    return h


# Monsters by role: hits the reference hero needs to kill one, hits it needs to kill the
# reference hero, and its defence as a share of the hero's attack. The level of the reference
# hero is the monster's level plus `ahead` (a stage guardian is fought one level up).
MONSTER_ROLES = {
    "ordinary": dict(kill=4, survive=30, defence=0.30, ahead=0),
    "elite": dict(kill=10, survive=20, defence=0.33, ahead=0),
    "guardian": dict(kill=12, survive=16, defence=0.35, ahead=1),
    "boss": dict(kill=25, survive=18, defence=0.40, ahead=0),
    "vip": dict(kill=25, survive=18, defence=0.40, ahead=0),
    "dungeon": dict(kill=12, survive=20, defence=0.35, ahead=0),
    "mystery": dict(kill=14, survive=18, defence=0.35, ahead=0),
    "tower": dict(kill=8, survive=12, defence=0.30, ahead=0),
}


# The first stages go easier: fewer hits to kill a monster and more to be killed, by this factor.
EARLY_EASE = [(1, 0.7), (8, 1.0)]


def monster_stats(level, role):
    r = MONSTER_ROLES[role]
    h = REF_HERO(min(MAX_LEVEL, level + r["ahead"]))
    ease = interp(EARLY_EASE, level)
    dfn = r["defence"] * h["atk"]
    mhp = r["kill"] * ease * hit_damage(h["atk"], dfn)
    per_hit = h["mhp"] * ease / r["survive"]
    atk = (per_hit + math.sqrt(per_hit * per_hit + 8 * per_hit * h["def_"])) / 2
    return dict(atk=max(1, round(atk)), def_=max(0, round(dfn)), mhp=max(1, round(mhp)))


# Incomes per second at a level. Gold and experience come from the idle tick of the highest
# stage; materials from the stage's loot rolls (one roll every 5 s), boxes and features.
def GOLD_PER_SECOND(level):
    return 4 + 2 * level + 1.5 * 1.055 ** level


def STAGE_EXP_PER_SECOND(level):
    return LEVEL_EXP[min(level + 1, MAX_LEVEL)] / LEVEL_SECONDS(level)


def IRON_PER_SECOND(level):           # the idle tick's iron ore, level // 2 a tick, sized as level / 2
    return level / 2 / IDLE_TICK


# Expected per-second income of each material from a stage's loot rolls: (from level, weight of
# its roll among 10000, income per second at level L).
LOOT_MATERIALS = {
    14: (1, 700, lambda L: 0.05 * 1.03 ** L),    # 晶石碎片, gems
    22: (5, 400, lambda L: 0.02 * 1.02 ** L),    # 功法残页, skills
    12: (10, 400, lambda L: 0.02 * 1.02 ** L),   # 黑铁矿石, refine and orange upgrades
    23: (10, 200, lambda L: 0.004 * 1.01 ** L),  # 高级功法残页, talents
    101: (20, 150, lambda L: 0.002),             # 魂石·壹, soul
    15: (30, 300, lambda L: 0.01 * 1.02 ** L),   # 血玉石, life stone
    16: (30, 300, lambda L: 0.01 * 1.02 ** L),   # 护盾石, defence stone
    20: (41, 300, lambda L: 0.01 * 1.02 ** L),   # 攻击石, attack stones
    17: (40, 200, lambda L: 0.004 * 1.01 ** L),  # 银矿石, mystery builds
    13: (41, 60, lambda L: 0.0012),              # 红星石, red stars
}


def material_income(goods, level):
    start, _, per_second = LOOT_MATERIALS[goods]
    return per_second(level) if level >= start else 0


# Costs: seconds of an income at the level where a step is expected, split over the slots that
# compete for it.
SKILL_STEP_SECONDS = 25       # gold per skill level step (8 skills share the gold)
BADGE_STEP_SECONDS = 400      # gold per gold-badge step
STREN_SHARE = 0.8             # share of the iron ore a hero level brings that the 8 strengthen steps take
GEM_SHARE = 0.7
REFINE_SHARE = 0.5
STONE_SHARE = 0.8

# Forging stats per level as a share of the gear unit of the hero level where it is expected.
STREN_STATS, GEM_STATS, REFINE_STATS = 0.35, 0.30, 0.30
GEM_LEVELS, STREN_LEVELS, REFINE_LEVELS = 100, 200, 180


def stren_hero_level(k):      # strengthen level k is expected at hero level k
    return k


def gem_hero_level(k):        # gem level k at hero level 2k
    return min(MAX_LEVEL, 2 * k)


def refine_hero_level(k):     # refine level k once the refine cap allows it
    return min(MAX_LEVEL, k + 40)


# Field bosses, VIP bosses and the other challenge ladders.
BOSS_LEVELS = [15] + list(range(20, MAX_LEVEL + 1, 10))
BOSS_RESPAWN = 3600
VIP_BOSS_LEVELS = [20 + 15 * k for k in range(10)]        # VIP 1 .. VIP 10
DUNGEON_TIERS = list(range(10, MAX_LEVEL + 1, 10))
DUNGEON_ENTRIES, DUNGEON_REFILL = 3, 3600
MYSTERY_BAND = 15                                          # floors per mystery dungeon map


def mystery_floor_level(floor):
    """Hero level needed for a mystery dungeon floor: 40 at floor 1, 200 at floor 135."""
    return 40 + (floor - 1) * 160 // (MYSTERY_FLOORS - 1)


# =================================================================================================
# OUTPUT HELPERS
# =================================================================================================

def stats(**values):
    """Stat columns in stat-block order, zeros left out (a missing column reads as 0). The
    defence column is passed as def_."""
    out = {}
    for name in STAT_FIELDS:
        v = values.pop("def_" if name == "def" else name, 0)
        if v:
            out[name] = int(round(v))
    if values:
        raise KeyError("not a stat column: %s" % ", ".join(values))
    return out


def row(*parts, **cols):
    out = {}
    for p in parts:
        out.update(p)
    out.update(cols)
    return out


def r4(x):
    return round(float(x), 4)


def cn_num(n):
    """1 .. 99 in Chinese numerals."""
    digits = "零一二三四五六七八九"
    if n < 10:
        return digits[n]
    tens, ones = divmod(n, 10)
    return ("" if tens == 1 else digits[tens]) + "十" + (digits[ones] if ones else "")


def seconds_text(s):
    if s < 60:
        return "%d秒" % s
    if s < 3600:
        return "%.1f分" % (s / 60)
    return "%.1f小时" % (s / 3600)


def tier_of(level):
    """The highest equipment tier at or below a level."""
    return max(t for t in EQUIP_TIERS if t <= max(1, level))


def equip_id(slot, item_level):
    """Equipment type ids: 100000 + slot × 10000 + item level (110001 is the level-1 weapon)."""
    return 100000 + slot * 10000 + item_level


# =================================================================================================
# GOODS
# =================================================================================================

GOODS_KIND_CURRENCY, GOODS_KIND_MATERIAL, GOODS_KIND_FESTIVAL, GOODS_KIND_RELIC = 1, 2, 3, 4

# typeid: (name, type, level, colour, description, where it comes from)
GOODS = {
    1: ("钻石", GOODS_KIND_CURRENCY, 0, ORANGE, "雾岚大陆通用的珍贵宝石，可用于寻宝、轮盘抽奖和商店购物。", "在线奖励、任务、投资计划、代金券兑换"),
    2: ("金币", GOODS_KIND_CURRENCY, 0, PURPLE, "行走江湖的盘缠，修炼技能、升级黄金徽章都离不开它。", "挂机收益、离线收益、任务"),
    3: ("信用积分", GOODS_KIND_CURRENCY, 0, BLUE, "记录在服务器上的信用，可在特定活动中使用。", "活动奖励"),
    4: ("经验", GOODS_KIND_CURRENCY, 0, GREEN, "领取后直接增加英雄经验。", "挂机收益、离线收益、副本"),
    5: ("节日礼盒", GOODS_KIND_FESTIVAL, 0, ORANGE, "节日期间发放的礼盒，装着各色好礼。", "节日活动"),
    99: ("代金券", GOODS_KIND_CURRENCY, 0, ORANGE, "可在会员界面兑换钻石并累积雾岚值。", "签到、代金券礼包、首领掉落"),
    11: ("铁矿石", GOODS_KIND_MATERIAL, 0, GREEN, "最常见的矿石，用来强化装备部位。", "挂机收益、分解装备"),
    12: ("黑铁矿石", GOODS_KIND_MATERIAL, 0, PURPLE, "坚硬的黑铁，用于橙色装备进阶和装备精炼。", "分解橙色装备、极限挑战、挂机掉落"),
    13: ("红星石", GOODS_KIND_MATERIAL, 0, RED, "蕴含星辰之力的奇石，可为橙色以上装备提升红星。", "首领掉落、永恒之塔、幸运轮盘"),
    14: ("晶石碎片", GOODS_KIND_MATERIAL, 0, BLUE, "晶莹的碎片，用来为装备部位镶嵌晶石。", "挂机掉落、寻宝、精英宝箱"),
    15: ("血玉石", GOODS_KIND_MATERIAL, 0, PURPLE, "温润如血的玉石，用于提升血玉等级。", "血玉秘境、挂机掉落"),
    16: ("护盾石", GOODS_KIND_MATERIAL, 0, PURPLE, "刻有守护符文的石料，用于提升护盾等级。", "护盾秘境、挂机掉落"),
    17: ("银矿石", GOODS_KIND_MATERIAL, 0, BLUE, "打造神秘装备的矿石，每次打造消耗5个。", "封魔战场、神秘宝箱、分解神秘装备"),
    18: ("秘银矿石", GOODS_KIND_MATERIAL, 0, PURPLE, "罕见的秘银，用于提升神秘装备等级。", "封魔战场、神秘宝箱、分解神秘装备"),
    19: ("真银矿石", GOODS_KIND_MATERIAL, 0, ORANGE, "传说中的真银，可为神秘装备升星。", "神秘宝箱、永恒之塔、幸运轮盘"),
    20: ("攻击石", GOODS_KIND_MATERIAL, 0, PURPLE, "凝聚战意的宝石原石，用于提升四色宝石。", "挂机掉落、极限挑战、幸运轮盘"),
    22: ("功法残页", GOODS_KIND_MATERIAL, 0, BLUE, "残缺的武学典籍，技能每十级进阶时需要。", "功法秘境、挂机掉落"),
    23: ("高级功法残页", GOODS_KIND_MATERIAL, 0, ORANGE, "记载上乘心法的残页，修炼天赋时需要。", "功法秘境、永恒之塔、挂机掉落"),
    24: ("劳动勋章", GOODS_KIND_FESTIVAL, 0, ORANGE, "劳动节活动道具，可在活动中兑换奖励。", "劳动节活动"),
    25: ("粽子", GOODS_KIND_FESTIVAL, 0, GREEN, "端午节活动道具，可在活动中兑换奖励。", "端午节活动"),
    31: ("巧克力", GOODS_KIND_FESTIVAL, 0, PURPLE, "情人节活动道具，可在活动中兑换奖励。", "情人节活动"),
    32: ("糖葫芦", GOODS_KIND_FESTIVAL, 0, BLUE, "元宵节活动道具，可在活动中兑换奖励。", "元宵节活动"),
    33: ("月饼", GOODS_KIND_FESTIVAL, 0, ORANGE, "中秋节活动道具，可在活动中兑换奖励。", "中秋节活动"),
    34: ("桂花", GOODS_KIND_FESTIVAL, 0, BLUE, "中秋节活动道具，可在活动中兑换奖励。", "中秋节活动"),
    41: ("信物", GOODS_KIND_FESTIVAL, 0, PURPLE, "江湖故人留下的信物，可在活动中兑换奖励。", "信物活动"),
    42: ("爆竹", GOODS_KIND_FESTIVAL, 0, RED, "春节活动道具，可在活动中兑换奖励。", "春节活动"),
    81: ("破军圣符", GOODS_KIND_RELIC, 0, RED, "破军石每提升十级时需要的突破圣物。", "永恒之塔、幸运轮盘、会员首领"),
    82: ("玄武圣符", GOODS_KIND_RELIC, 0, RED, "玄武石每提升十级时需要的突破圣物。", "永恒之塔、幸运轮盘、会员首领"),
    83: ("长生圣符", GOODS_KIND_RELIC, 0, RED, "长生石每提升十级时需要的突破圣物。", "永恒之塔、幸运轮盘、会员首领"),
    84: ("天罡圣符", GOODS_KIND_RELIC, 0, RED, "天罡石每提升十级时需要的突破圣物。", "永恒之塔、幸运轮盘、会员首领"),
    101: ("魂石·壹", GOODS_SOUL, 0, GREEN, "封存着残魂的石头，可镶嵌于装备部位，用于1至10级魂石。", "永恒之塔、挂机掉落、精英宝箱"),
    102: ("魂石·贰", GOODS_SOUL, 0, BLUE, "凝练的魂石，用于11至20级魂石。", "合成、精英宝箱"),
    103: ("魂石·叁", GOODS_SOUL, 0, PURPLE, "强大的魂石，用于21至30级魂石。", "合成、精英宝箱"),
    104: ("魂石·肆", GOODS_SOUL, 0, ORANGE, "珍稀的魂石，用于31至40级魂石。", "合成、精英宝箱"),
    105: ("魂石·伍", GOODS_SOUL, 0, RED, "传说中的魂石，用于41至50级魂石。", "合成、精英宝箱"),
    STARTER_PACK: ("新手礼包", GOODS_BOX, 1, ORANGE, "初入雾岚大陆的见面礼，打开可获得金币、代金券和成长材料。", "新游戏赠送"),
    301: ("神秘宝箱", GOODS_MYSTERY_BOX, 0, RED, "打开可获得一件随机部位的红色神秘装备。", "日常任务、永恒之塔"),
    305: ("玄铁", GOODS_KIND_FESTIVAL, 0, PURPLE, "活动材料，可在活动中兑换奖励。", "限时活动"),
    335: ("木头", GOODS_KIND_FESTIVAL, 0, GREEN, "活动材料，可在活动中兑换奖励。", "限时活动"),
    365: ("皮革", GOODS_KIND_FESTIVAL, 0, BLUE, "活动材料，可在活动中兑换奖励。", "限时活动"),
}

# Elite boxes, one per level band: the box an elite of the band drops (`drop`).
ELITE_BOX_BANDS = [1, 30, 60, 90, 120, 150, 180]
ELITE_BOX_NAMES = ["精英宝箱·初", "精英宝箱·良", "精英宝箱·精", "精英宝箱·珍", "精英宝箱·稀", "精英宝箱·绝", "精英宝箱·神"]


def elite_box_id(level):
    band = max(i for i, lv in enumerate(ELITE_BOX_BANDS) if lv <= max(1, level))
    return 211 + band


def all_goods():
    goods = dict(GOODS)
    for gid, vouchers in VOUCHER_PACKS.items():
        colour = ORANGE if vouchers >= 128 else PURPLE
        goods[gid] = ("%d代金券礼包" % vouchers, GOODS_VOUCHER_PACK, 0, colour,
                      "使用后获得%d代金券。" % vouchers, "在线奖励、签到、首领掉落")
    for i, lv in enumerate(ELITE_BOX_BANDS):
        goods[211 + i] = (ELITE_BOX_NAMES[i], GOODS_BOX, lv, min(RED, BLUE + i // 2),
                          "精英怪物守护的宝箱，打开可获得%d级以上的成长材料。" % lv,
                          "击败%d级以上的精英怪物" % lv)
    return goods


def table_goods():
    rows = []
    for gid, (name, kind, level, colour, des, production) in sorted(all_goods().items()):
        rows.append(row(typeid=gid, icon=gid, name=name, des=des, production=production, type=kind,
                        level=level, color=colour))
    return rows


# =================================================================================================
# EQUIPMENT
# =================================================================================================

TIER_NAMES = {1: "新手", 5: "青铜", 10: "精铁", 20: "寒铁", 30: "玄铁", 40: "秘银", 50: "赤金", 60: "紫晶",
              70: "翡翠", 80: "龙鳞", 90: "凤羽", 100: "星辰", 110: "天罡", 120: "幽冥", 130: "太虚",
              140: "九霄", 150: "混沌", 160: "乾坤", 170: "鸿蒙", 180: "神威", 190: "不朽", 200: "雾岚"}
SLOT_NOUNS = {1: "剑", 2: "项链", 3: "护手", 4: "戒指", 5: "头盔", 6: "铠甲", 7: "腰带", 8: "战靴"}


def item_stone(item_level):      # iron ore of a dismantled item, before its colour factor
    return round(2 + item_level / 2)


def item_ora(item_level):        # black iron ore of a dismantled orange item; orange upgrades cost the difference
    return round(10 + 2 * item_level + 5 * 1.025 ** item_level)


def table_equip():
    rows = []
    for slot in range(1, 9):
        atk, dfn, mhp, rate_stat = SLOT_STATS[slot]
        for i, lv in enumerate(EQUIP_TIERS):
            unit = GEAR_UNIT(lv)
            extra = {rate_stat: slot_rate_stat(rate_stat, lv)} if rate_stat else {}
            if slot == 7:
                extra["hp_res"] = round(0.2 * unit)
            nxt = equip_id(slot, EQUIP_TIERS[i + 1]) if i + 1 < len(EQUIP_TIERS) else 0
            rows.append(row(
                dict(typeid=equip_id(slot, lv), icon=equip_id(slot, lv), name=TIER_NAMES[lv] + SLOT_NOUNS[slot],
                     type=slot, level=lv, price=round(GOLD_PER_SECOND(lv) * 30), stone=item_stone(lv),
                     ora=item_ora(lv), next=nxt),
                stats(atk=atk * unit, def_=dfn * unit, mhp=mhp * unit, **extra)))
    return rows


# Extra-attribute scale by item level: a flat extra attribute is about a tenth of a weapon's
# attack at the same level and colour.
def table_enchant():
    return [row(level=lv, rate=round(400 * GEAR_UNIT(lv))) for lv in range(1, MAX_LEVEL + 1)]


# =================================================================================================
# MONSTERS AND MAPS
# =================================================================================================

# Twenty regions of ten stages each: name, the three ordinary monsters, the elite, the guardian
# that a stage challenge fights, and the skeleton of the region's figures.
REGIONS = [
    ("青石村", ["野狼", "山猪", "毒蛇"], "狼王", "村口恶霸"),
    ("落霞林", ["林间野狐", "树妖", "花蛛"], "千年树精", "落霞林主"),
    ("清风寨", ["山贼喽啰", "山贼刀手", "山贼弓手"], "山贼头目", "清风寨主"),
    ("黑水泽", ["泽地蟾蜍", "水鬼", "沼泽鳄"], "黑水蛟", "黑水泽妖"),
    ("断魂崖", ["崖边秃鹫", "石像鬼", "山魈"], "断魂鹰王", "断魂崖守"),
    ("赤焰谷", ["火蜥蜴", "熔岩傀儡", "炎魔"], "赤焰狮王", "赤焰谷主"),
    ("寒冰原", ["冰原狼", "雪怪", "冰晶傀儡"], "冰霜巨人", "寒冰女王"),
    ("幽冥洞", ["骷髅兵", "幽魂", "僵尸"], "骷髅将军", "幽冥鬼王"),
    ("万妖岭", ["狐妖", "狼妖", "蛇妖"], "万妖统领", "万妖之王"),
    ("天魔殿", ["魔兵", "魔卫", "魔巫"], "魔殿护法", "天魔殿主"),
    ("龙渊", ["龙鳞卫", "水蛟", "龙裔战士"], "深渊蛟龙", "龙渊守护"),
    ("凤鸣山", ["火鸦", "朱雀使", "炎羽卫"], "火凤", "凤鸣山君"),
    ("星陨海", ["星海鲛人", "陨石怪", "潮汐精灵"], "星海霸主", "星陨海皇"),
    ("昆仑墟", ["昆仑守卫", "玉兽", "仙灵"], "昆仑剑仙", "昆仑墟主"),
    ("九幽地府", ["牛头", "马面", "判官"], "阎罗使者", "九幽冥王"),
    ("太虚幻境", ["幻影", "虚灵", "镜妖"], "太虚幻君", "太虚之主"),
    ("混沌裂隙", ["混沌兽", "虚空行者", "裂隙魔"], "混沌巨兽", "混沌魔尊"),
    ("神魔战场", ["神将", "魔将", "战魂"], "神魔统帅", "神魔战神"),
    ("天界神宫", ["天兵", "天将", "神兽"], "神宫护法", "天界神君"),
    ("雾岚之巅", ["雾岚守卫", "岚影", "雾灵"], "雾岚天尊", "雾岚之主"),
]
STAGE_RES_IDS = [101, 102, 103, 104, 105, 106, 107, 108, 109, 110]

# Field bosses, VIP bosses, dungeons and the mystery dungeon.
BOSS_NAMES = ["黑风寨主", "血狼王", "赤眼魔猿", "巨灵神", "九头蛇", "炎魔领主", "冰霜龙王", "骷髅魔君",
              "妖皇", "天魔", "深渊龙王", "火凤神皇", "星海魔鲸", "昆仑剑魔", "九幽魔尊", "太虚幻魔",
              "混沌古神", "神魔之主", "天帝分身", "雾岚魔神"]
BOSS_PLACES = ["黑风寨", "血狼谷", "魔猿洞", "巨灵峰", "九头蛇沼", "炎魔火山", "冰龙雪域", "白骨魔窟",
               "妖皇宫", "天魔祭坛", "深渊龙窟", "凤凰神巢", "星海深渊", "剑魔冢", "九幽魔域", "太虚幻殿",
               "混沌神坛", "神魔遗迹", "凌霄宝殿", "雾岚魔境"]
BOSS_RES_IDS = [501, 502, 503, 504, 505, 511]
VIP_BOSS_NAMES = ["琉璃天王", "紫金狮王", "玄冥龟皇", "九尾天狐", "金翅大鹏", "烛龙", "饕餮", "穷奇", "混沌", "应龙"]
VIP_PLACES = ["琉璃秘境", "紫金秘境", "玄冥秘境", "天狐秘境", "大鹏秘境", "烛龙秘境", "饕餮秘境", "穷奇秘境", "混沌秘境", "应龙秘境"]
DUNGEONS = {   # type: (name, monster name)
    1: ("经验秘境", "经验守卫"),
    2: ("金币秘境", "金币守财奴"),
    3: ("功法秘境", "藏经阁守护"),
    4: ("血玉秘境", "血玉灵"),
    5: ("护盾秘境", "护盾傀儡"),
}
MYSTERY_MAP_NAMES = ["封魔战场·一重天", "封魔战场·二重天", "封魔战场·三重天", "封魔战场·四重天", "封魔战场·五重天",
                     "封魔战场·六重天", "封魔战场·七重天", "封魔战场·八重天", "封魔战场·九重天"]
MYSTERY_MONSTERS = ["封印魔兵", "封印魔将", "封印魔帅", "封印魔王", "封印魔君", "封印魔尊", "封印魔帝", "封印魔神", "封印天魔"]
TOWER_MONSTER_NAMES = ["塔灵·金", "塔灵·木", "塔灵·水", "塔灵·火", "塔灵·土"]
BRONZE_MONSTER_NAMES = ["青铜武士", "青铜剑客", "青铜弓手", "青铜术士", "青铜力士", "青铜统领", "青铜战神"]

# Experience a kill is worth, in seconds of the idle experience at the monster's level (ordinary
# monsters give none in the fight; their column is kept for completeness).
KILL_EXP_SECONDS = {"ordinary": 2, "elite": 20, "guardian": 60, "boss": 300, "vip": 600}
# The three ordinary monsters of a stage differ in build: (hit points, attack).
ORDINARY_BUILDS = [(1.0, 1.0), (1.25, 0.85), (0.85, 1.15)]
# Monsters with skills: (skill id, its level as a share of the monster's level).
BOSS_SKILL, VIP_SKILL = (3, 0.5), (6, 0.5)
BOSS_SKILL_ATK_DISCOUNT = 1.08   # bosses hit harder with their skill; their attack is lowered by that much


def stage_level(map_id):
    return map_id - FIRST_STAGE + 1


def mon_row(mid, kind, name, desc, level, st, exp, drop=0, skills=(), skin_no=1, extra=None):
    return row(dict(id=mid, type=kind, name=name, desc=desc, icon=mid, assetsdata="Mon/mon_%02d" % skin_no,
                    skin="default", level=level, exp=exp, drop=drop, skill_id_lv=[list(s) for s in skills]),
               stats(atk=st["atk"], def_=st["def_"], mhp=st["mhp"], **(extra or {})))


# A kill pays exp × (boost 1.5 + VIP rate + tower floor × 0.005, at most 3) in 32 bits.
MAX_KILL_EXP = (2 ** 31 - 1) // 3


def kill_exp(level, role):
    return max(1, min(MAX_KILL_EXP, round(STAGE_EXP_PER_SECOND(level) * KILL_EXP_SECONDS[role])))


def monster_skill(skill, level):
    sid, share = skill
    return (sid, max(1, min(MAX_SKILL_LV, round(level * share))))


def scaled(st, k):
    return dict(atk=st["atk"] * k, def_=st["def_"] * k, mhp=st["mhp"] * k)


def stat_scale(a, b):
    """One multiplier that takes the stats a to about b (geometric mean of the three ratios)."""
    return (b["atk"] / a["atk"] * b["def_"] / max(a["def_"], 1) * b["mhp"] / a["mhp"]) ** (1 / 3)


# Challenge ladders scale a base monster by an integer multiplier `diff`; the base is the monster
# of its first level divided by DIFF_UNIT, so that the multiplier keeps a fine step.
DIFF_UNIT = 4


def ladder_base(level, role):
    st = monster_stats(level, role)
    return dict(atk=max(1, round(st["atk"] / DIFF_UNIT)), def_=max(1, round(st["def_"] / DIFF_UNIT)),
                mhp=max(1, round(st["mhp"] / DIFF_UNIT)))


def ladder_diff(base, level, role):
    return max(1, round(stat_scale(base, monster_stats(level, role))))


# Tower and limit monsters: the floor's strength factor multiplies them (built into the code),
# so their base is a weak monster; the five differ in build.
TOWER_BASE_LEVEL = 25
TOWER_BUILDS = [(1.0, 1.0, 1.0), (1.3, 0.8, 1.0), (0.8, 1.2, 1.0), (1.0, 1.0, 1.3), (1.1, 1.1, 0.8)]  # hp, atk, def


def tower_base(i):
    st = monster_stats(TOWER_BASE_LEVEL, "tower")
    hp, atk, dfn = TOWER_BUILDS[i]
    return dict(atk=round(st["atk"] * atk / 1.3), def_=round(st["def_"] * dfn / 1.3), mhp=round(st["mhp"] * hp / 1.3))


def table_mon():
    rows = []
    for m in range(FIRST_STAGE, LAST_STAGE + 1):
        lv = stage_level(m)
        region, ordinary, elite, guardian = REGIONS[(lv - 1) // 10]
        skin = (lv - 1) // 10 + 1
        base = monster_stats(lv, "ordinary")
        for k, (hp, atk) in enumerate(ORDINARY_BUILDS):
            st = dict(atk=round(base["atk"] * atk), def_=base["def_"], mhp=round(base["mhp"] * hp))
            rows.append(mon_row(m * 10 + k + 1, MON_ORDINARY, ordinary[k], "出没于%s的%s。" % (region, ordinary[k]),
                                lv, st, kill_exp(lv, "ordinary"), skin_no=skin))
        rows.append(mon_row(m * 10 + 4, MON_ELITE, elite, "%s的精英，击败后必掉紫色装备。" % region, lv,
                            monster_stats(lv, "elite"), kill_exp(lv, "elite"), drop=elite_box_id(lv), skin_no=skin,
                            extra=dict(crit=300)))
        rows.append(mon_row(m * 10 + 5, MON_ELITE, guardian, "镇守%s第%s关的强敌，击败它才能前往下一关。" % (region, cn_num((lv - 1) % 10 + 1)),
                            lv, monster_stats(lv, "guardian"), kill_exp(lv, "guardian"), drop=elite_box_id(lv),
                            skin_no=skin, extra=dict(crit=500)))
    for i, mid in enumerate(TOWER_MONSTERS):
        rows.append(mon_row(mid, MON_ORDINARY, TOWER_MONSTER_NAMES[i], "永恒之塔与极限挑战的守关塔灵，层数越高越强大。",
                            1, tower_base(i), 0, skin_no=21 + i))
    for i, mid in enumerate(BRONZE_MONSTERS):
        rows.append(mon_row(mid, MON_ORDINARY, BRONZE_MONSTER_NAMES[i], "青铜天梯的守卫，三人一队迎战挑战者。",
                            1, tower_base(i % 5), 0, skin_no=26 + i))
    for i, lv in enumerate(BOSS_LEVELS):
        st = monster_stats(lv, "boss")
        st["atk"] = round(st["atk"] / BOSS_SKILL_ATK_DISCOUNT)
        rows.append(mon_row(5001 + i, MON_BOSS, BOSS_NAMES[i], "盘踞%s的首领，击败后必掉橙色装备。" % BOSS_PLACES[i], lv, st,
                            kill_exp(lv, "boss"), skills=[monster_skill(BOSS_SKILL, lv)], skin_no=40 + i,
                            extra=dict(crit=800, ten=300)))
    for i, lv in enumerate(VIP_BOSS_LEVELS):
        st = monster_stats(lv, "vip")
        st["atk"] = round(st["atk"] / BOSS_SKILL_ATK_DISCOUNT)
        rows.append(mon_row(9001 + i, MON_VIP, VIP_BOSS_NAMES[i], "只向VIP%d以上的勇士现身的上古凶兽。" % (i + 1), lv, st,
                            kill_exp(lv, "vip"), skills=[monster_skill(VIP_SKILL, lv)], skin_no=60 + i,
                            extra=dict(crit=1000, ten=500)))
    for dtype, (dname, mname) in DUNGEONS.items():
        rows.append(mon_row(6000 + dtype, MON_ORDINARY, mname, "%s的守护者，难度越高越强大。" % dname, 99,
                            ladder_base(DUNGEON_TIERS[0], "dungeon"), 0, skin_no=70 + dtype))
    for b in range(len(MYSTERY_MAP_NAMES)):
        first = b * MYSTERY_BAND + 1
        rows.append(mon_row(7001 + b, MON_ORDINARY, MYSTERY_MONSTERS[b], "被封印在%s的魔物。" % MYSTERY_MAP_NAMES[b], 99,
                            ladder_base(mystery_floor_level(first), "mystery"), 0, skin_no=80 + b))
    return rows


def loot_items(level):
    """The idle loot table of a stage: [weight, goods id, least, most] per material."""
    items = []
    for gid, (start, weight, _) in LOOT_MATERIALS.items():
        if level < start:
            continue
        mean = material_income(gid, level) * 5 / (weight / 10000)
        lo = max(1, round(mean * 0.7))
        hi = max(lo, round(mean * 1.3))
        items.append([weight, gid, lo, hi])
    return items


def map_row(mid, kind, name, desc, level, res_id, mons, boss=0, btime=0, nxt=0, gold=0, exp=0, items=()):
    return row(id=mid, type=kind, name=name, desc=desc, level=level, icon=mid, res_id=res_id, mons=list(mons),
               btime=btime, boss=boss, next=nxt, gold=gold, exp=exp, items=[list(i) for i in items])


def table_map():
    rows = []
    for m in range(FIRST_STAGE, LAST_STAGE + 1):
        lv = stage_level(m)
        region = REGIONS[(lv - 1) // 10][0]
        name = "%s%s" % (region, cn_num((lv - 1) % 10 + 1))
        rows.append(map_row(m, MAP_NORMAL, name, "第%d关·%s，击败守关强敌方可前往下一关。" % (lv, region), lv,
                            STAGE_RES_IDS[(lv - 1) % 10], [m * 10 + 1, m * 10 + 2, m * 10 + 3, m * 10 + 4],
                            boss=m * 10 + 5, nxt=m + 1, gold=round(GOLD_PER_SECOND(lv)),
                            exp=max(1, round(STAGE_EXP_PER_SECOND(lv))), items=loot_items(lv)))
    rows.append(map_row(LIMIT_MAP, MAP_LIMIT, "极限挑战", "层层递进的极限试炼，每胜一场都有黑铁矿石奖励。", 20, 401, TOWER_MONSTERS))
    for i, lv in enumerate(BOSS_LEVELS):
        rows.append(map_row(501 + i, MAP_BOSS, BOSS_PLACES[i], "%s的巢穴，首领被击败后%d分钟重生。" % (BOSS_NAMES[i], BOSS_RESPAWN // 60),
                            lv, BOSS_RES_IDS[i % len(BOSS_RES_IDS)], [5001 + i], boss=5001 + i, btime=BOSS_RESPAWN))
    rows.append(map_row(BRONZE_MAP, MAP_ARENA, "青铜天梯", "与青铜守卫三人小队一决高下的天梯。", 30, 201, BRONZE_MONSTERS[:3]))
    for i in range(len(VIP_BOSS_LEVELS)):
        rows.append(map_row(901 + i, MAP_VIP, VIP_PLACES[i], "VIP%d可挑战的秘境首领：%s。" % (i + 1, VIP_BOSS_NAMES[i]), i + 1,
                            901 + i % 9, [9001 + i], boss=9001 + i))
    rows.append(map_row(TOWER_MAP, MAP_TOWER, "永恒之塔", "每一层都有更强的塔灵把守，登塔越高，打怪经验加成越多。", 1, 201, TOWER_MONSTERS))
    for dtype, (dname, mname) in DUNGEONS.items():
        for tier in DUNGEON_TIERS:
            rows.append(map_row(dungeon_map(dtype, tier), MAP_DUNGEON, dname, "%s·难度%d，击败%s获得丰厚奖励。" % (dname, tier, mname),
                                tier, 506 + dtype - 1, [6000 + dtype]))
    for b, name in enumerate(MYSTERY_MAP_NAMES):
        first = b * MYSTERY_BAND + 1
        rows.append(map_row(7001 + b, MAP_MYSTERY, name, "封魔战场第%d至%d关。" % (first, first + MYSTERY_BAND - 1),
                            mystery_floor_level(first), 506 + b % 5, [7001 + b]))
    return rows


def dungeon_map(dtype, tier):
    return 6000 + dtype * 100 + tier // 10


# Dungeon rewards per win: experience and gold in seconds of the idle income at the tier, and
# two weighted goods draws [weight, goods id, least, most] with counts in seconds of loot income.
DUNGEON_REWARDS = {   # type: (exp seconds, gold seconds, [(weight, goods, income seconds)])
    1: (300, 60, [(60, 14, 300), (40, 22, 300)]),
    2: (60, 1800, [(50, 11, 0), (50, 14, 300)]),
    3: (60, 60, [(70, 22, 900), (30, 23, 1500)]),
    4: (60, 60, [(100, 15, 1200)]),
    5: (60, 60, [(100, 16, 1200)]),
}


def count_range(mean):
    lo = max(1, round(mean * 0.8))
    return lo, max(lo, round(mean * 1.2))


def material_amount(gid, level, seconds):
    """Seconds of a material's income at a level (iron ore counts the idle tick's ore)."""
    per_second = IRON_PER_SECOND(level) if gid == 11 else LOOT_MATERIALS[gid][2](level)
    return per_second * seconds


def recommended_power(level):
    """The power shown as recommended for a challenge: the reference hero's at its level."""
    return full_power(REF_HERO(min(MAX_LEVEL, level)))


def table_dungeon():
    rows = []
    base = ladder_base(DUNGEON_TIERS[0], "dungeon")
    for dtype in DUNGEONS:
        exp_s, gold_s, draws = DUNGEON_REWARDS[dtype]
        for tier in DUNGEON_TIERS:
            diff = ladder_diff(base, tier, "dungeon")
            reward = []
            for weight, gid, secs in draws:
                lo, hi = count_range(material_amount(gid, tier, secs if secs else 1200))
                reward.append([weight, gid, lo, hi])
            rows.append(row(id=dtype * 100 + tier // 10, type=dtype, level=tier, maxnum=DUNGEON_ENTRIES,
                            time=DUNGEON_REFILL, mapid=dungeon_map(dtype, tier),
                            power=recommended_power(tier), diff=diff,
                            exp=round(STAGE_EXP_PER_SECOND(tier) * exp_s), gold=round(GOLD_PER_SECOND(tier) * gold_s),
                            mons=[6000 + dtype], reward=reward, prev=[]))
    return rows


def table_dun_mystery():
    rows = []
    for floor in range(1, MYSTERY_FLOORS + 1):
        band = (floor - 1) // MYSTERY_BAND
        base = ladder_base(mystery_floor_level(band * MYSTERY_BAND + 1), "mystery")
        lv = mystery_floor_level(floor)
        diff = ladder_diff(base, lv, "mystery")
        rows.append(row(id=floor, lv=lv, mapid=7001 + band, mons=[7001 + band], diff=diff,
                        pow=recommended_power(lv),
                        snum1=100 + 10 * floor, snum2=5 + floor // 5,
                        fnum1=200 + 20 * floor, fnum2=10 + floor // 3, fnum3=20 + floor // 5 * 5))
    return rows


def table_bossDrop():
    rows = []
    for i, lv in enumerate(BOSS_LEVELS):
        tier = tier_of(lv)
        rows.append(row(id=5001 + i, rand=60, list=[equip_id(s, tier) for s in ATTACK_SLOTS]))
        rows.append(row(id=5001 + i, rand=40, list=[equip_id(s, tier) for s in (5, 6, 7, 8)]))
    for i, lv in enumerate(VIP_BOSS_LEVELS):
        tier = tier_of(lv)
        rows.append(row(id=9001 + i, rand=30, list=[13, 19, 23]))
        rows.append(row(id=9001 + i, rand=25, list=[81, 82, 83, 84]))
        rows.append(row(id=9001 + i, rand=25, list=[101 + min(4, i // 2), 12, 14]))
        rows.append(row(id=9001 + i, rand=20, list=[equip_id(s, tier) for s in range(1, 9)]))
    return rows


# =================================================================================================
# SKILLS AND TALENTS
# =================================================================================================

SKILL_MATERIAL = 22
# id: (name, hero level, base chance, damage share at level 1, share per level, chance at level
# 100 on top of the base, power share, description)
SKILLS = {
    1: ("烈焰斩", 1, 800, 3000, 100, 300, 100, "挥刀斩出烈焰，有{0}%几率发动，造成{1}%攻击力的伤害。"),
    2: ("寒冰刺", 10, 700, 4000, 100, 300, 120, "凝聚寒冰之刺，有{0}%几率发动，造成{1}%攻击力的伤害。"),
    3: ("雷霆一击", 20, 700, 5000, 120, 300, 140, "引天雷加身，有{0}%几率发动，造成{1}%攻击力的伤害。"),
    4: ("疾风连斩", 35, 600, 6000, 120, 300, 160, "身化疾风连环斩击，有{0}%几率发动，造成{1}%攻击力的伤害。"),
    5: ("破军", 50, 600, 7000, 150, 300, 180, "一往无前破敌军阵，有{0}%几率发动，造成{1}%攻击力的伤害。"),
    6: ("天罡剑气", 70, 500, 8000, 150, 300, 200, "剑气纵横三十六天罡，有{0}%几率发动，造成{1}%攻击力的伤害。"),
    7: ("九霄神雷", 100, 500, 10000, 200, 300, 250, "召来九霄神雷，有{0}%几率发动，造成{1}%攻击力的伤害。"),
    8: ("雾岚天舞", 150, 400, 12000, 250, 300, 300, "雾岚秘传绝学，有{0}%几率发动，造成{1}%攻击力的伤害。"),
}
SKILL_AP = 5000   # power per point of a skill's flat damage, 1/10000


def skill_gold(skill_id, lv):
    """Gold to reach a skill level, which the hero can do from hero level max(lv, skill level)."""
    at = max(lv, SKILLS[skill_id][1])
    return max(10, round(GOLD_PER_SECOND(at) * SKILL_STEP_SECONDS * (1 + skill_id / 8)))


def skill_flat(lv):
    return round(0.3 * GEAR_UNIT(lv))


def table_skill():
    return [row(id=sid, level=s[1], rand=s[2], price=skill_gold(sid, 1), gid=SKILL_MATERIAL, pp=s[6], ap=SKILL_AP,
                name=s[0], des=s[7]) for sid, s in SKILLS.items()]


def table_skill_up():
    rows = []
    for sid, s in SKILLS.items():
        for lv in range(1, MAX_SKILL_LV + 1):
            rows.append(row(id=sid, lv=lv, p=s[3] + s[4] * (lv - 1), a=skill_flat(lv),
                            ur=round(s[5] * lv / MAX_SKILL_LV), g=skill_gold(sid, lv)))
    return rows


TALENT_PAGES = [10, 20, 40, 80, 160]   # pages for levels 1 to 5
# id: (name, type, hero level, chance, chance per level, turns, turns added per level, stat, stat
# at level 1, per level, description)
TALENTS = {
    1: ("冰封", 1, 10, 300, 60, 1, [0, 0, 0, 1, 1], "frozen", 1, 0, "攻击时有{0}%几率冰封敌人，使其{1}回合无法行动。"),
    2: ("麻痹", 1, 20, 300, 60, 1, [0, 0, 0, 1, 1], "palsy", 1, 0, "攻击时有{0}%几率麻痹敌人，使其{1}回合无法行动。"),
    3: ("致盲", 1, 30, 400, 60, 2, [0, 1, 1, 2, 2], "blind", 1, 0, "攻击时有{0}%几率致盲敌人，使其{1}回合内攻击落空。"),
    4: ("虚弱", 1, 50, 500, 60, 2, [0, 1, 1, 2, 2], "weak", 1, 0, "攻击时有{0}%几率使敌人虚弱，{1}回合内攻击减半。"),
    5: ("破甲", 1, 70, 500, 60, 2, [0, 1, 1, 2, 2], "cripple", 1, 0, "攻击时有{0}%几率击破敌人护甲，{1}回合内防御减半。"),
    6: ("催眠", 1, 90, 300, 60, 2, [0, 0, 1, 1, 2], "sleep", 1, 0, "攻击时有{0}%几率催眠敌人，使其{1}回合无法行动。"),
    7: ("狂暴", 2, 10, 600, 80, 3, [0, 0, 1, 1, 2], "hurt_add", 1200, 400, "攻击时有{0}%几率进入狂暴，{1}回合内伤害提高。"),
    8: ("坚韧", 2, 20, 600, 80, 3, [0, 0, 1, 1, 2], "hurt_rec", 1200, 400, "攻击时有{0}%几率变得坚韧，{1}回合内受到的伤害降低。"),
    9: ("鹰眼", 2, 40, 600, 80, 3, [0, 0, 1, 1, 2], "crit", 1500, 500, "攻击时有{0}%几率开启鹰眼，{1}回合内暴击率提高。"),
    10: ("疾影", 2, 60, 500, 80, 3, [0, 0, 1, 1, 2], "dge", 2000, 700, "攻击时有{0}%几率化身疾影，{1}回合内闪避提高。"),
    11: ("致命", 2, 80, 500, 80, 3, [0, 0, 1, 1, 2], "crit_atk", 4000, 2000, "攻击时有{0}%几率洞悉要害，{1}回合内暴击伤害提高。"),
    12: ("洞察", 2, 100, 500, 80, 3, [0, 0, 1, 1, 2], "hit", 1500, 500, "攻击时有{0}%几率洞察破绽，{1}回合内命中提高。"),
}


def talent_need(talent_id, lv):
    return TALENTS[talent_id][2] + 20 * (lv - 1)


def table_talent():
    return [row(dict(id=tid, level=t[2], icon=tid, type=t[1], rand=t[3], price=TALENT_PAGES[0], turn=t[5], name=t[0],
                     des=t[10])) for tid, t in TALENTS.items()]


def table_talent_up():
    rows = []
    for tid, t in TALENTS.items():
        for lv in range(1, MAX_TALENT_LV + 1):
            value = t[8] + t[9] * (lv - 1)
            rows.append(row(dict(id=tid, lv=lv, need=talent_need(tid, lv), ut=t[6][lv - 1], ur=t[4] * (lv - 1),
                                 g=TALENT_PAGES[lv - 1]), stats(**{t[7]: value})))
    return rows


# =================================================================================================
# FORGING: strengthen, gem, refine, soul, stars
# =================================================================================================

def slot_flat(slot, unit, share):
    atk, dfn, mhp, _ = SLOT_STATS[slot]
    return dict(atk=round(atk * unit * share), def_=round(dfn * unit * share), mhp=round(mhp * unit * share))


def forge_cost(per_second, hero_level, share, slots=8):
    return max(1, round(share * per_second * LEVEL_SECONDS(hero_level) / slots))


def table_stren():
    rows = []
    for slot in range(1, 9):
        for k in range(1, STREN_LEVELS + 1):
            L = stren_hero_level(k)
            st = slot_flat(slot, GEAR_UNIT(L), STREN_STATS)
            rows.append(row(type=slot, level=k, stid=11, snum=forge_cost(IRON_PER_SECOND(L), L, STREN_SHARE),
                            atk=st["atk"], **{"def": st["def_"]}, mhp=st["mhp"]))
    return rows


GEM_KIND = {1: "atk", 2: "atk", 3: "atk", 4: "atk", 5: "def", 6: "def", 7: "mhp", 8: "mhp"}
GEM_SHARE_OF_UNIT = {"atk": 0.5, "def": 0.45, "mhp": 5.0}


def table_gem():
    rows = []
    for slot in range(1, 9):
        kind = GEM_KIND[slot]
        for k in range(1, GEM_LEVELS + 1):
            L = gem_hero_level(k)
            value = round(GEAR_UNIT(L) * GEM_STATS * GEM_SHARE_OF_UNIT[kind])
            cols = {"atk": 0, "def": 0, "mhp": 0}
            cols[kind] = value
            rows.append(row(type=slot, level=k, icon=1400 + slot, stid=14,
                            snum=forge_cost(material_income(14, L), L, GEM_SHARE), **cols))
    return rows


def table_refine():
    rows = []
    for slot in range(1, 9):
        for k in range(1, REFINE_LEVELS + 1):
            L = refine_hero_level(k)
            st = slot_flat(slot, GEAR_UNIT(L), REFINE_STATS)
            rows.append(row(type=slot, level=k, stid=12, snum=forge_cost(material_income(12, L), L, REFINE_SHARE),
                            atk=st["atk"], **{"def": st["def_"]}, mhp=st["mhp"]))
    return rows


SOUL_STONES_PER_STEP = [1, 1, 1, 1, 2, 2, 2, 2, 3, 3]   # within each band of ten levels
SOUL_PERCENT = {1: "atk_per", 2: "atk_per", 3: "atk_per", 4: "atk_per", 5: "def_per", 6: "def_per", 7: "hp_per", 8: "dge"}


def table_soul():
    rows = []
    for k in range(1, MAX_SOUL + 1):
        band, step = divmod(k - 1, 10)
        L = min(MAX_LEVEL, 4 * k)
        for slot in range(1, 9):
            st = slot_flat(slot, GEAR_UNIT(L), 0.2)
            rows.append(row(dict(id=k, type=slot, star=step + 1, stid=101 + band, snum=SOUL_STONES_PER_STEP[step]),
                            stats(atk=st["atk"], def_=st["def_"], mhp=st["mhp"], **{SOUL_PERCENT[slot]: 12 * k})))
    return rows


STAR_STONES = [1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 5, 5, 6, 7, 8, 9, 10, 12, 15]   # red-star stones per star
STAR_RATE = 500          # 1/10000 added to an item's colour rate per star
STAR_STAT = {1: "hurt_add", 2: "crit", 3: "hit", 4: "crit_atk", 5: "ten", 6: "hurt_rec", 7: "hp_per", 8: "dge"}


def table_star():
    rows = []
    for slot in range(1, 9):
        for s in range(1, STAR_LIMIT_MAX + 1):
            rows.append(row(dict(type=slot, star=s, rate=STAR_RATE * s, stid=13, snum=STAR_STONES[s - 1]),
                            stats(**{STAR_STAT[slot]: 30 * s})))
    return rows


# =================================================================================================
# STONES, GOLD BADGE, MYSTERY ITEMS, REBIRTH
# =================================================================================================

STONE_LEVELS = MAX_LEVEL    # a stone level needs the same hero level


def stone_cost(gid, k):
    L = max(k, LOOT_MATERIALS[gid][0])
    return max(1, round(STONE_SHARE * material_income(gid, L) * LEVEL_SECONDS(L)))


def table_lifeStone():
    rows = [row(level=0, icon=15, stid=0, snum=0)]
    for k in range(1, STONE_LEVELS + 1):
        ref = REF_HERO(k)
        rows.append(row(dict(level=k, icon=15, stid=15, snum=stone_cost(15, k)),
                        stats(mhp=0.06 * ref["mhp"], hp_per=5 * k, hp_res=0.01 * ref["mhp"])))
    return rows


def table_defStone():
    rows = [row(level=0, icon=16, stid=0, snum=0)]
    for k in range(1, STONE_LEVELS + 1):
        ref = REF_HERO(k)
        rows.append(row(dict(level=k, icon=16, stid=16, snum=stone_cost(16, k)),
                        stats(def_=0.08 * ref["def_"], def_per=5 * k)))
    return rows


# The four attack stones: name and what each level gives (as a share of the reference hero's
# stat, and a rate per level). Every tenth level is a breakthrough paid with the type's relic.
ATK_STONES = {
    1: ("破军石", lambda r, k: stats(atk=0.05 * r["atk"], atk_per=4 * k)),
    2: ("玄武石", lambda r, k: stats(def_=0.04 * r["def_"], def_per=4 * k)),
    3: ("长生石", lambda r, k: stats(mhp=0.04 * r["mhp"], hp_per=4 * k)),
    4: ("天罡石", lambda r, k: stats(atk=0.03 * r["atk"], crit=3 * k)),
}


def table_atkStone():
    rows = []
    for t, (name, gives) in ATK_STONES.items():
        rows.append(row(level=0, icon=80 + t, name=name, type=t, stid=0, snum=0))
        for k in range(1, STONE_LEVELS + 1):
            if k % 10 == 0:
                stid, snum = 80 + t, 1 + k // 50
            else:
                stid, snum = 20, stone_cost(20, k)
            rows.append(row(dict(level=k, icon=80 + t, name=name, type=t, stid=stid, snum=snum), gives(REF_HERO(k), k)))
    return rows


BADGE_LEVELS = MAX_LEVEL
BADGE_POWER_SHARE = 0.12     # a badge level's power as a share of the reference hero's power at that level


def table_gbadge():
    rows = []
    for b in range(BADGE_LEVELS + 1):
        cost = round(GOLD_PER_SECOND(max(1, b)) * BADGE_STEP_SECONDS) if b < BADGE_LEVELS else 0
        power = round(BADGE_POWER_SHARE * full_power(REF_HERO(b))) if b > 0 else 0
        rows.append(row(id=b, exp=cost, pow=power))
    return rows


MYSTERY_QUALITY = {1: ("灵纹", GREEN, 1), 2: ("玄纹", BLUE, 2), 3: ("地纹", PURPLE, 3), 4: ("天纹", ORANGE, 5), 5: ("神纹", RED, 8)}
MYSTERY_NOUNS = {1: "秘刃", 2: "秘坠", 3: "秘腕", 4: "秘戒", 5: "秘冠", 6: "秘衣", 7: "秘带", 8: "秘履"}
# Shares of a mystery item's power budget: attack, defence, life, regeneration.
MYSTERY_SHARES = {1: (0.7, 0.0, 0.3, 0.0), 2: (0.5, 0.1, 0.4, 0.0), 3: (0.6, 0.1, 0.3, 0.0), 4: (0.5, 0.0, 0.4, 0.1),
                  5: (0.0, 0.4, 0.5, 0.1), 6: (0.0, 0.5, 0.5, 0.0), 7: (0.0, 0.2, 0.6, 0.2), 8: (0.1, 0.4, 0.5, 0.0)}
MYSTERY_LEVELS = 300


def mystery_pow(lv):
    return 20 * 1.06 ** (lv - 1)


def mystery_exp(lv):
    return round(60 + 6 * lv + 10 * 1.035 ** lv)


def table_mystery():
    rows = []
    for t in range(1, 9):
        for q, (prefix, colour, rate) in MYSTERY_QUALITY.items():
            a, d, m, r = MYSTERY_SHARES[t]
            rows.append(row(type=t, qua=q, color=colour, name="%s%s" % (prefix, MYSTERY_NOUNS[t]), icon=3000 + t * 10 + q,
                            rate=rate, atk_x=r4(a), def_x=r4(d), mhp_x=r4(m), res_x=r4(r)))
    return rows


def table_mystery_lv():
    rows = []
    spent = 0
    for lv in range(1, MYSTERY_LEVELS + 1):
        rows.append(row(id=lv, exp=mystery_exp(lv), exa=spent // 2, pow=r4(mystery_pow(lv))))
        spent += mystery_exp(lv)
    return rows


def table_rein():
    rows = []
    top = REF_HERO(MAX_LEVEL)
    for lv in range(REIN_MAX_LV + 1):
        k = lv / REIN_MAX_LV
        rows.append(row(dict(lv=lv, exp_lim=100000 * (lv + 1) ** 2 if lv < REIN_MAX_LV else 0),
                        stats(atk=0.5 * k * top["atk"], def_=0.5 * k * top["def_"], mhp=0.5 * k * top["mhp"],
                              crit=20 * lv, ten=20 * lv)))
    return rows


REIN_EQUIP_NAMES = {1: "轮回之刃", 2: "轮回之坠", 3: "轮回之腕", 4: "轮回之戒", 5: "轮回之冠", 6: "轮回之衣", 7: "轮回之带", 8: "轮回之履"}


def table_rein_equip():
    rows = []
    for t in range(1, 9):
        a, d, m, r = MYSTERY_SHARES[t]
        rows.append(row(type=t, qua=5, color=RED, name=REIN_EQUIP_NAMES[t], icon=4000 + t, open=(t - 1) * 2, rate=1,
                        stid=12, snum=0, atk_x=r4(a), def_x=r4(d), mhp_x=r4(m), res_x=r4(r)))
    return rows


def table_rein_equip_lv():
    top = full_power(REF_HERO(MAX_LEVEL))
    rows = []
    spent = 0
    for lv in range(REIN_EQUIP_MAX_LV + 1):
        cost = round(200 + 20 * lv + 1.04 ** lv * 10)
        rows.append(row(id=lv, exp=cost, exa=spent // 2, pow=r4(0.004 * top * lv)))
        spent += cost
    return rows


# =================================================================================================
# BOXES, SHOP, CRAFTING
# =================================================================================================

# Contents of an elite box of a band, in seconds of loot income at the band's level; the bonus
# rolls: (goods, chance).
ELITE_BOX_SECONDS = 30


def box_reward(gid, level, seconds):
    lo, hi = count_range(material_amount(gid, level, seconds))
    return [gid, lo, hi]


def table_fantasy_box():
    rows = [row(id=STARTER_PACK, level=1, time=0, num=0, stid=0, snum=0, next=0,
                rewards=[[2, 3000, 3000], [11, 50, 50], [14, 20, 20], [22, 10, 10]],
                gold=0, soul=0, rate=0, soul2=0, rate2=0, voucher=0, vrate=0, voucher2=902, vrate2=10000)]
    for i, lv in enumerate(ELITE_BOX_BANDS):
        rewards = [box_reward(11, lv, ELITE_BOX_SECONDS * 4), box_reward(14, max(lv, 1), ELITE_BOX_SECONDS)]
        if lv >= 10:
            rewards.append(box_reward(12, lv, ELITE_BOX_SECONDS))
        if lv >= 30:
            rewards.append(box_reward(15, lv, ELITE_BOX_SECONDS))
            rewards.append(box_reward(16, lv, ELITE_BOX_SECONDS))
        soul = 101 + min(4, i)
        rows.append(row(id=211 + i, level=lv, time=0, num=0, stid=0, snum=0, next=0, rewards=rewards,
                        gold=round(GOLD_PER_SECOND(lv) * 60), soul=soul, rate=600, soul2=min(105, soul + 1), rate2=100,
                        voucher=901, vrate=100, voucher2=902, vrate2=20))
    return rows


# Loot-box rows per band of ten hero levels: (type, weight, goods or equipment, count or colour).
# Type 3 is an ordinary purple item near the hero's level; rare rows hold orange items and
# the scarce materials.
def table_box():
    rows = []
    index = 1
    bands = [(1, 9)] + [(lv, lv + 9) for lv in range(10, MAX_LEVEL, 10)]
    for lo, hi in bands:
        L = lo
        tier = tier_of(lo)
        normal = [(3, 2500, 0, PURPLE), (2, 1500, 14, round(material_amount(14, L, 600)) or 5),
                  (2, 1200, 11, round(material_amount(11, L, 1200)) or 20), (2, 1000, 22, max(2, round(material_amount(22, L, 900)))),
                  (2, 800, 12, max(2, round(material_amount(12, L, 900)))), (2, 600, 101, 1), (2, 500, 17, 10),
                  (2, 400, 23, 5), (2, 400, 19, 1), (2, 300, 15, max(2, round(material_amount(15, max(L, 30), 900)))),
                  (2, 300, 16, max(2, round(material_amount(16, max(L, 30), 900))))]
        rare = [(1, 400, equip_id(1, tier), ORANGE), (1, 400, equip_id(6, tier), ORANGE), (2, 300, 13, 3),
                (2, 300, 19, 3), (2, 200, 301, 1), (2, 100, 81 + (lo // 10) % 4, 1)]
        for kind, weight, mid, num in normal:
            rows.append(row(index=index, type=kind, pro=weight, mid=mid, num=num, prc=0, min=lo, max=hi))
            index += 1
        for kind, weight, mid, num in rare:
            rows.append(row(index=index, type=kind, pro=weight, mid=mid, num=num, prc=1, min=lo, max=hi))
            index += 1
    return rows


PRICE_GEM, PRICE_GOLD, PRICE_LUCKY, PRICE_GBOX = 1, 2, 4, 5


def table_shop():
    """The discount shop (type 1) by level band, and the privilege shop (type 2)."""
    rows = []
    sid = 1
    for lo in range(15, MAX_LEVEL + 1, 20):
        hi = min(MAX_LEVEL, lo + 19)
        L = lo + 10
        gold_min = GOLD_PER_SECOND(L) * 60
        offers = [(14, round(material_amount(14, L, 1800)), PRICE_GOLD, 20, 1000),
                  (11, round(material_amount(11, L, 3600)), PRICE_GOLD, 20, 1000),
                  (22, max(5, round(material_amount(22, L, 1800))), PRICE_GOLD, 30, 800),
                  (12, max(5, round(material_amount(12, L, 1800))), PRICE_GOLD, 30, 800),
                  (15, max(5, round(material_amount(15, max(L, 30), 1800))), PRICE_GOLD, 30, 600),
                  (16, max(5, round(material_amount(16, max(L, 30), 1800))), PRICE_GOLD, 30, 600),
                  (20, max(5, round(material_amount(20, max(L, 41), 1800))), PRICE_GOLD, 30, 600),
                  (23, 10, PRICE_GEM, 0, 500), (17, 20, PRICE_GEM, 0, 500), (18, 500, PRICE_GEM, 0, 500),
                  (13, 2, PRICE_GEM, 0, 300), (19, 1, PRICE_GEM, 0, 300), (101, 3, PRICE_GEM, 0, 300),
                  (301, 1, PRICE_GEM, 0, 100), (81, 1, PRICE_GEM, 0, 100), (82, 1, PRICE_GEM, 0, 100),
                  (83, 1, PRICE_GEM, 0, 100), (84, 1, PRICE_GEM, 0, 100)]
        gem_prices = {23: 300, 17: 200, 18: 300, 13: 500, 19: 600, 101: 300, 301: 1500, 81: 800, 82: 800, 83: 800, 84: 800}
        for gid, num, ptype, gold_minutes, weight in offers:
            price = round(gold_min * gold_minutes) if ptype == PRICE_GOLD else gem_prices[gid]
            rows.append(row(id=sid, type=1, gid=gid, num=num, ptype=ptype, price=price, rand=weight, minlv=lo, maxlv=hi))
            sid += 1
    for gid, num, ptype, price, weight in [(13, 5, PRICE_LUCKY, 100, 1000), (19, 3, PRICE_LUCKY, 120, 1000),
                                           (301, 1, PRICE_LUCKY, 200, 500), (23, 20, PRICE_LUCKY, 80, 1000),
                                           (81, 1, PRICE_GBOX, 5, 500), (82, 1, PRICE_GBOX, 5, 500),
                                           (83, 1, PRICE_GBOX, 5, 500), (84, 1, PRICE_GBOX, 5, 500)]:
        rows.append(row(id=sid, type=2, gid=gid, num=num, ptype=ptype, price=price, rand=weight, minlv=15, maxlv=MAX_LEVEL))
        sid += 1
    return rows


# Crafting recipes, in the order the window lists them (the id is the position).
CRAFTS = [  # product, (material, count), (second material, count), hero level
    (102, (101, 3), (14, 20), 20),
    (103, (102, 3), (14, 60), 40),
    (104, (103, 3), (14, 150), 70),
    (105, (104, 3), (14, 400), 100),
    (13, (12, 200), (14, 100), 41),
    (19, (17, 50), (18, 500), 40),
    (23, (22, 30), (14, 30), 20),
    (20, (15, 10), (16, 10), 41),
    (81, (20, 50), (13, 2), 50),
    (82, (20, 50), (13, 2), 50),
    (83, (20, 50), (13, 2), 50),
    (84, (20, 50), (13, 2), 50),
]


def table_craft():
    return [row(id=i + 1, tid=a[0], num=a[1], stid=b[0], snum=b[1], level=lv, next=product)
            for i, (product, a, b, lv) in enumerate(CRAFTS)]


# =================================================================================================
# TASKS
# =================================================================================================

# (condition code, guide, title, description with {0} the target)
TASK_KINDS = {
    C_KILL1: (G_NONE, "猎杀", "击败{0}只普通怪物"),
    C_KILL2: (G_NONE, "精英猎手", "击败{0}只精英怪物"),
    C_KILL3: (G_BOSS, "首领克星", "击败{0}次首领"),
    C_KILL: (G_NONE, "斩妖除魔", "击败{0}只怪物"),
    C_SKILL: (G_SKILL, "勤修苦练", "技能总等级达到{0}级"),
    C_SELL: (G_BAG, "以旧换新", "分解{0}件装备"),
    C_STREN: (G_FORGE, "千锤百炼", "强化装备{0}次"),
    C_BUY: (G_SHOP, "精打细算", "在折扣商店购买{0}次"),
    C_ADV: (G_NONE, "广而告之", "观看{0}次广告"),
    C_PUTON: (G_HERO, "披坚执锐", "穿戴{0}次装备"),
    C_LEVEL: (G_NONE, "日益精进", "英雄等级达到{0}级"),
    C_TOWER: (G_DUNGEON, "登塔", "永恒之塔闯关积分达到{0}（每通关一层，积分增加新的层数）"),
    C_BOX: (G_LOOTBOX, "寻宝达人", "进行{0}次寻宝"),
    C_EBOX: (G_BAG, "开箱达人", "打开{0}个宝箱"),
    C_PASS: (G_NONE, "闯关", "通关第{0}关"),
    C_MAP: (G_NONE, "探索", "进入地图{0}"),
    C_GEM: (G_NONE, "挥金如土", "累计消耗{0}钻石"),
    C_XUANTIE: (G_HERO, "神兵打造", "消耗{0}个银矿石"),
    C_MYSTERYZHANG: (G_HERO, "神秘升星", "消耗{0}个真银矿石"),
    C_VOUCHER: (G_NONE, "会员特权", "今日兑换代金券达到{0}"),
}


def task_row(tid, list_type, code, target, level, nxt=(), init=0, hide=0, gem=0, goods=(), equip=(), lv=0,
             guide=None, des=None, name=None, exp_seconds=60, gold_seconds=120):
    g, title, text = TASK_KINDS[code]
    return row(id=tid, type=list_type, name=name or title, des=des or text.format(target), next_tasks=list(nxt),
               condType=code, condNum=target, gold=round(GOLD_PER_SECOND(level) * gold_seconds),
               gem=gem, exp=round(STAGE_EXP_PER_SECOND(level) * exp_seconds), goods=[list(x) for x in goods],
               equip=[list(x) for x in equip], guide=g if guide is None else guide, init=init, hide=hide, lv=lv)


def main_quest_steps():
    """The main quest: (code, target, hero level it is expected at, goods, equipment)."""
    steps = [(C_KILL, 5, 1, [], []), (C_PASS, 2, 2, [], []), (C_PUTON, 1, 2, [], []), (C_SKILL, 1, 3, [[22, 5]], []),
             (C_PASS, 5, 5, [], []), (C_STREN, 1, 5, [[11, 20]], []), (C_LEVEL, 10, 10, [], [[equip_id(1, 10), BLUE]]),
             (C_PASS, 10, 10, [], []), (C_SELL, 5, 10, [[11, 50]], []), (C_KILL2, 10, 12, [[211, 2]], []),
             (C_BOX, 1, 12, [], []), (C_PASS, 15, 15, [], []), (C_KILL3, 1, 16, [], []),
             (C_EBOX, 3, 16, [[14, 30]], []), (C_BUY, 1, 18, [], [])]
    side = [(C_SKILL, lambda L: 2 * L), (C_STREN, lambda L: L // 2), (C_KILL2, lambda L: 10 + L // 2),
            (C_LEVEL, lambda L: L), (C_KILL3, lambda L: 1 + L // 40), (C_SELL, lambda L: 20 + L // 2)]
    for i, L in enumerate(range(20, MAX_LEVEL + 1, 5)):
        equip = [[equip_id(1 + (L // 10) % 8, tier_of(L)), ORANGE]] if L % 50 == 0 else []
        steps.append((C_PASS, L, L, [[elite_box_id(L), 2]], equip))
        code, target = side[i % len(side)]
        steps.append((code, target(L), L, [], []))
    return steps


ACHIEVEMENTS = [  # code, targets
    (C_KILL, [100, 500, 2000, 10000, 50000, 200000, 1000000]),
    (C_KILL1, [100, 1000, 10000, 100000]),
    (C_KILL2, [20, 100, 500, 2000, 10000]),
    (C_KILL3, [5, 20, 100, 500, 2000]),
    (C_LEVEL, list(range(10, MAX_LEVEL + 1, 10))),
    (C_PASS, list(range(10, MAX_LEVEL + 1, 10))),
    (C_SKILL, [10, 50, 100, 200, 400, 800]),
    (C_STREN, [10, 50, 200, 500, 1000, 2000]),
    (C_SELL, [50, 200, 1000, 5000]),
    (C_PUTON, [10, 50, 200]),
    (C_ADV, [10, 50, 200, 1000]),
    (C_BOX, [10, 50, 200, 1000]),
    (C_EBOX, [10, 100, 500, 2000]),
    (C_BUY, [5, 20, 100]),
    (C_GEM, [1000, 10000, 50000, 200000]),
    (C_XUANTIE, [50, 500, 2000]),
    (C_MYSTERYZHANG, [10, 50, 200]),
    (C_TOWER, [50, 500, 2000, 10000]),
]
ACHIEVEMENT_MAPS = [(LIMIT_MAP, "极限挑战", 20, G_DUNGEON), (501, "黑风寨", 15, G_BOSS), (901, "琉璃秘境", 20, G_NONE)]

DAILIES = [(C_KILL, 100), (C_KILL2, 10), (C_ADV, 2), (C_STREN, 3), (C_SELL, 10), (C_SKILL, 1), (C_PUTON, 1)]
VIP_DAILIES = [(C_VOUCHER, 6, 1), (C_VOUCHER, 30, 2), (C_VOUCHER, 128, 3), (C_ADV, 5, 1), (C_KILL3, 3, 1), (C_KILL, 300, 1)]
CONSUME_TARGETS = [500, 1000, 2000, 5000, 10000, 20000, 50000, 100000]


def table_task():
    rows = []
    steps = main_quest_steps()
    for i, (code, target, L, goods, equip) in enumerate(steps):
        tid = FIRST_MAIN_TASK + i
        nxt = [tid + 1] if i + 1 < len(steps) else []
        rows.append(task_row(tid, TASK_MAIN, code, target, L, nxt, gem=20 if code == C_PASS else 10, goods=goods, equip=equip))
    for c, (code, targets) in enumerate(ACHIEVEMENTS):
        for s, target in enumerate(targets):
            tid = 10000 + c * 100 + s + 1
            L = min(MAX_LEVEL, 10 + 10 * s) if code not in (C_LEVEL, C_PASS) else target
            nxt = [tid + 1] if s + 1 < len(targets) else []
            rows.append(task_row(tid, TASK_ACHIEVEMENT, code, target, L, nxt, init=1 if s == 0 else 0,
                                 gem=30 + 20 * s))
    for s, (map_id, place, L, guide) in enumerate(ACHIEVEMENT_MAPS):
        rows.append(task_row(10000 + len(ACHIEVEMENTS) * 100 + s + 1, TASK_ACHIEVEMENT, C_MAP, map_id, L, init=1, gem=50,
                             guide=guide, name="初探" + place,
                             des="进入%s" % place))
    for s, (code, target) in enumerate(DAILIES):
        rows.append(task_row(2001 + s, TASK_DAILY, code, target, 10, gem=20, goods=[[14, 10]], exp_seconds=0,
                             gold_seconds=0))
    for s, (code, target, boxes) in enumerate(VIP_DAILIES):
        rows.append(task_row(3001 + s, TASK_VIP_DAILY, code, target, 10, gem=50 * boxes, goods=[[13, boxes], [19, 1]],
                             exp_seconds=0, gold_seconds=0))
    for s, target in enumerate(CONSUME_TARGETS):
        rows.append(task_row(4001 + s, TASK_CONSUME, C_GEM, target, 10, gem=target // 10,
                             goods=[[301, 1 + s // 3], [13, 2 + s]], exp_seconds=0, gold_seconds=0,
                             name="消费返利", des="活动期间累计消耗%d钻石" % target))
    return rows


# Welcome activity: seven days; (condition code, target) per task.
WELCOME_DAYS = {
    1: [(W_SIGN, 1), (W_STAGE, 20), (W_ADV, 3), (W_POWER, 800)],
    2: [(W_SIGN, 2), (W_STAGE, 40), (W_LBOX, 10), (W_POWER, 3000)],
    3: [(W_SIGN, 3), (W_STAGE, 60), (W_LIMIT, 3), (W_ADV, 10)],
    4: [(W_SIGN, 4), (W_STAGE, 80), (W_POWER, 15000), (W_VIP, 30)],
    5: [(W_SIGN, 5), (W_STAGE, 100), (W_LIMIT, 6), (W_LBOX, 30)],
    6: [(W_SIGN, 6), (W_STAGE, 120), (W_POWER, 60000), (W_VIP, 128)],
    7: [(W_SIGN, 7), (W_STAGE, 140), (W_LIMIT, 10), (W_ADV, 30), (W_POWER, 150000)],
}
WELCOME_TITLES = {W_SIGN: "第{0}天登录签到", W_STAGE: "通关第{0}关", W_LBOX: "寻宝{0}次", W_LIMIT: "极限挑战通过第{0}关",
                  W_POWER: "战力达到{0}", W_ADV: "观看{0}次广告", W_VIP: "活动期间兑换{0}代金券"}


def table_activity_task():
    rows = []
    tid = 1
    for day, tasks in WELCOME_DAYS.items():
        for code, target in tasks:
            goods = [[14, 20 * day], [22, 5 * day]] if code in (W_SIGN, W_STAGE) else [[13, day], [19, 1]]
            rows.append(row(id=tid, type=code, title=WELCOME_TITLES[code].format(target), day=day, num=target,
                            gem=50 * day if code != W_VIP else 200 * day, goods=goods, hide=1 if code == W_VIP else 0))
            tid += 1
    return rows


# =================================================================================================
# VIP, EXCHANGES, GIFT CODES, ARENA
# =================================================================================================

VIP_POINTS = [0, 6, 30, 100, 200, 500, 1000, 2000, 3000, 5000, 8000, 12000, 18000, 25000, 35000, 50000,
              70000, 100000, 150000, 200000, 300000]
VIP_EXP_PER_LEVEL = 250      # 2.5 % kill and idle experience per VIP level


def table_vip_benefits():
    rows = []
    for lv, points in enumerate(VIP_POINTS):
        rewards = [] if lv == 0 else [1, 100 * lv, 0, 13, lv, 0, 19, 1 + lv // 5, 0]
        rows.append(row(id=lv + 1, level=lv, rmb=points, gift=[], rewards=rewards, exp=VIP_EXP_PER_LEVEL * lv))
    return rows


VIP_RECHARGES = [  # vouchers, gems, hero level from which it is free, needs an advert, cooldown seconds
    (6, 60, 1, 1, 4 * 3600), (30, 320, 20, 1, 12 * 3600), (68, 750, 40, 1, 24 * 3600), (128, 1450, 60, 1, 48 * 3600),
    (198, 2300, 80, 1, 72 * 3600), (328, 3900, 100, 1, 96 * 3600), (648, 7800, 150, 1, 168 * 3600), (1000, 12500, 200, 1, 168 * 3600),
]


def table_vip_recharge():
    return [row(id=i + 1, name="%d钻石" % gem, level=lv, icon=i + 1, gem=gem, rmb=rmb, ad=ad, time=cd)
            for i, (rmb, gem, lv, ad, cd) in enumerate(VIP_RECHARGES)]


FESTIVAL_EXCHANGES = [  # item, items per exchange, name, reward triples, times
    (24, 10, "劳动最光荣", [13, 2, 0, 19, 1, 0], 10), (25, 10, "粽叶飘香", [23, 10, 0, 14, 100, 0], 10),
    (31, 10, "甜蜜心意", [1, 200, 0, 301, 1, 0], 5), (32, 10, "团团圆圆", [101, 5, 0, 22, 50, 0], 10),
    (33, 10, "花好月圆", [19, 2, 0, 18, 1000, 0], 10), (34, 20, "桂子飘香", [17, 50, 0, 15, 50, 0], 10),
    (41, 5, "江湖信物", [81, 1, 0, 82, 1, 0], 5), (42, 10, "爆竹辞旧", [83, 1, 0, 84, 1, 0], 5),
    (305, 20, "玄铁锻造", [12, 200, 0], 20), (335, 20, "伐木为薪", [11, 2000, 0], 20), (365, 20, "鞣革制甲", [16, 100, 0], 20),
]


def table_activity_exchange():
    return [row(dict(id=i + 1, name=name, type=1, mid=mid, mnum=mnum, reward=reward, rnum=rnum))
            for i, (mid, mnum, name, reward, rnum) in enumerate(FESTIVAL_EXCHANGES)]


CONSUME_EXCHANGES = [(100, [14, 100, 0]), (500, [13, 3, 0, 22, 50, 0]), (1000, [19, 2, 0, 23, 20, 0]),
                     (3000, [301, 1, 0, 13, 5, 0]), (6000, [301, 2, 0, 19, 5, 0]), (10000, [301, 3, 0, 81, 1, 0, 82, 1, 0])]


def table_consume_exchange():
    return [row(dict(id=i + 1, name="消费满%d积分" % num, goods=goods, num=num)) for i, (num, goods) in enumerate(CONSUME_EXCHANGES)]


GIFT_CODES = [("WULAN666", 1, 200, 0, 1), ("XINSHOU888", 1, 500, 30, 5), ("GUAJI2024", 1, 300, 68, 10),
              ("TIANMING99", 1, 1000, 128, 30), ("WUYUE520", 1, 520, 0, 20)]


def table_gift():
    return [row(id=i + 1, key=key, type=kind, gem=gem, voucher=voucher, lv=lv, lskey="")
            for i, (key, kind, gem, voucher, lv) in enumerate(GIFT_CODES)]


ARENA_RANKS = ["青铜", "白银", "黄金", "铂金", "钻石", "星耀", "王者", "荣耀王者", "传奇", "雾岚至尊"]


def table_arena_lv():
    return [row(id=i + 1, lv=1 + i * 20, name=n, gold=round(GOLD_PER_SECOND(1 + i * 20) * 600)) for i, n in enumerate(ARENA_RANKS)]


# =================================================================================================
# WRITING
# =================================================================================================

# One builder per table: table_<stem> writes jx_<stem>.json. The game's table list is the one list
# of the files; a test checks that the builders write exactly those files.
TABLES = sorted((name[len("table_"):], f) for name, f in globals().items() if name.startswith("table_"))


def check_ints(table, rows):
    """Every integer must fit the column it goes into (32 bits, 64 for mhp and cut_hp)."""
    def ok(v, wide):
        limit = 2 ** 63 if wide else 2 ** 31
        return -limit <= v < limit

    for i, r in enumerate(rows):
        for k, v in r.items():
            values = v if isinstance(v, list) else [v]
            for x in values:
                for y in (x if isinstance(x, list) else [x]):
                    if isinstance(y, bool) or (isinstance(y, int) and not ok(y, k in INT64_COLUMNS)):
                        raise ValueError("jx_%s.json row %d column %s: %r does not fit" % (table, i, k, y))


def render(rows):
    lines = [json.dumps(r, ensure_ascii=False, separators=(", ", ": ")) for r in rows]
    return "[\n" + ",\n".join(lines) + "\n]\n"


def build():
    out = {}
    for stem, builder in TABLES:
        rows = builder()
        check_ints(stem, rows)
        out["jx_%s.json" % stem] = render(rows)
    return out


def write(data_dir):
    config = os.path.join(data_dir, "Config")
    os.makedirs(config, exist_ok=True)
    for name, text in build().items():
        with open(os.path.join(config, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)


# =================================================================================================
# BALANCE REPORT
# =================================================================================================

def report(out=sys.stdout):
    p = lambda *a: print(*a, file=out)
    p("== First stages: a naked hero (no equipment) at the level a challenge needs ==")
    for stage in range(1, 7):
        lv = stage + 1
        hero = hero_naked(lv)
        kill, die = duel(hero, dict(monster_stats(stage, "ordinary"), hp_res=0))
        gk, gd = duel(hero, monster_stats(stage, "guardian"))
        p("stage %d (map %d): ordinary dies in %.1f s, hero would last %.0f s; guardian dies in %.1f s, hero lasts %.1f s -> %s"
          % (stage, 100 + stage, kill, die, gk, gd, "win" if gk < gd else "LOSS"))
    p()
    p("== Stages 6 to 12 with the loot of the stages before them (half a set of blue items of the current tier) ==")
    for stage in range(6, 13):
        lv = stage + 1
        hero = hero_naked(lv)
        unit = GEAR_UNIT(tier_of(stage)) * 0.5 * COLOR_RATE[BLUE]
        for i, key in enumerate(["atk", "def_", "mhp"]):
            hero[key] += unit * sum(st[i] for st in SLOT_STATS.values())
        gk, gd = duel(hero, monster_stats(stage, "guardian"))
        nk, nd = duel(hero_naked(lv), monster_stats(stage, "guardian"))
        p("stage %2d guardian: dies in %.1f s, hero lasts %.1f s -> %s (without equipment: %s)"
          % (stage, gk, gd, "win" if gk < gd else "LOSS", "win" if nk < nd else "loss"))
    p()
    p("== The reference hero (gear behind its level) against each kind of monster ==")
    p("level  ref atk/def/hp           ordinary     elite        guardian(+1)  boss         power")
    for lv in [1, 5, 10, 20, 30, 50, 80, 100, 150, 200]:
        ref = REF_HERO(lv)
        cells = []
        for role in ["ordinary", "elite", "guardian", "boss"]:
            L = lv
            hero = REF_HERO(min(MAX_LEVEL, L + MONSTER_ROLES[role]["ahead"]))
            k, d = duel(hero, monster_stats(L, role))
            cells.append("%4.0fs/%4.0fs" % (k, d))
        p("%5d  %7d/%7d/%9d  %s  %d" % (lv, ref["atk"], ref["def_"], ref["mhp"], "  ".join(cells), full_power(ref)))
    p()
    p("== Leveling from the idle tick alone (stage exp per second, seconds per level, hours so far) ==")
    total = 0
    for lv in range(1, MAX_LEVEL):
        total += LEVEL_SECONDS(lv)
        if lv in (1, 10, 20, 30, 50, 80, 100, 120, 150, 170, 199):
            p("level %3d: %9d exp/s, %8s per level, %6.1f h in total" % (lv, round(STAGE_EXP_PER_SECOND(lv)),
                                                                     seconds_text(LEVEL_SECONDS(lv)), total / 3600))
    p()
    p("== Gold and materials per hour at a level ==")
    for lv in [10, 50, 100, 150, 200]:
        mats = ", ".join("%d:%d" % (g, material_income(g, lv) * 3600) for g in LOOT_MATERIALS if material_income(g, lv))
        p("level %3d: gold %d, iron %d, loot %s" % (lv, GOLD_PER_SECOND(lv) * 3600, IRON_PER_SECOND(lv) * 3600, mats))
    p()
    p("== Tower: the floor the reference hero reaches (power parity with the floor's monster) ==")
    for lv in [20, 40, 60, 100, 150, 200]:
        power = full_power(REF_HERO(lv))
        floor = 0
        while floor < 199 and full_power(scaled(tower_base(0), tower_rate(floor + 1))) < power:
            floor += 1
        p("level %3d (power %d): floor %d" % (lv, power, floor))


# The tower floor's strength factor (not in the game yet).
def tower_rate(level):
    if level < 20:
        return 1.3 ** level
    if level < 40:
        return 1.1 ** (level - 20) * 190.0495
    if level < 60:
        return 1.05 ** (level - 40) * 1278.5586
    if level < 80:
        return 1.03 ** (level - 60) * 3392.3936
    if level < 100:
        return 1.02 ** (level - 80) * 6127.0366
    if level < 150:
        return 1.008 ** (level - 150) * 14973.463
    return 1.006 ** (level - 200) * 22302.277


# The levels at which the level-dependent rules are compared with the game.
RULE_SAMPLE_LEVELS = [1, 2, 7, 50, 51, 59, 60, 123, 199, 200]


def game_rules():
    """Every rule of the section RULES BUILT INTO THE GAME CODE that the game's code holds, as
    JSON-ready values, for the test that compares them with the game's own."""
    def by_level(f):
        return {str(L): f(L) for L in RULE_SAMPLE_LEVELS}

    def stat_names(block):
        return {("def" if k == "def_" else k): v for k, v in block.items()}

    return {
        "max_level": MAX_LEVEL,
        "level_exp": LEVEL_EXP,
        "color_rate": COLOR_RATE,
        "colors": dict(white=WHITE, green=GREEN, blue=BLUE, purple=PURPLE, orange=ORANGE, red=RED),
        "crit_hurt": CRIT_HURT,
        "map_types": dict(normal=MAP_NORMAL, boss=MAP_BOSS, limit=MAP_LIMIT, dungeon=MAP_DUNGEON, arena=MAP_ARENA,
                          dun_mystery=MAP_MYSTERY, vip=MAP_VIP, tower=MAP_TOWER),
        "first_stage": FIRST_STAGE,
        "last_stage": LAST_STAGE,
        "starter_items": STARTER_ITEMS,
        "starter_pack": STARTER_PACK,
        "max_skill_lv": MAX_SKILL_LV,
        "max_talent_lv": MAX_TALENT_LV,
        "max_soul": MAX_SOUL,
        "rein_max_lv": REIN_MAX_LV,
        "rein_equip_max_lv": REIN_EQUIP_MAX_LV,
        "refine_cap": by_level(refine_cap),
        "hero_naked": by_level(lambda L: stat_names(hero_naked(L))),
        "power_weights": stat_names(POWER_WEIGHTS),
        "stat_fields": STAT_FIELDS,
        "int64_columns": sorted(INT64_COLUMNS),
        "goods_types": dict(soul=GOODS_SOUL, box=GOODS_BOX, mystery_box=GOODS_MYSTERY_BOX, voucher_pack=GOODS_VOUCHER_PACK),
        "voucher_packs": {str(g): v for g, v in VOUCHER_PACKS.items()},
        "idle_tick": IDLE_TICK,
        "iron_ore": IRON_ORE,
        "task_conditions": {"kill": C_KILL, "skill": C_SKILL, "sell": C_SELL, "stren": C_STREN, "map": C_MAP,
                            "adv": C_ADV, "puton": C_PUTON, "level": C_LEVEL, "tower": C_TOWER, "ebox": C_EBOX,
                            "pass": C_PASS, "gem": C_GEM, "xuantie": C_XUANTIE, "mysteryzhang": C_MYSTERYZHANG,
                            "voucher": C_VOUCHER},
        "welcome_conditions": dict(sign=W_SIGN, stage=W_STAGE, lbox=W_LBOX, limit=W_LIMIT, power=W_POWER, adv=W_ADV,
                                   vip=W_VIP),
    }


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--out", default=os.path.join(here, "..", "assets"), help="data folder (Config/ is written in it)")
    parser.add_argument("--report", action="store_true", help="print the balance summary")
    parser.add_argument("--rules", action="store_true", help="print the rules mirrored from the game as JSON; write nothing")
    args = parser.parse_args(argv)
    if args.rules:
        json.dump(game_rules(), sys.stdout, ensure_ascii=False)
        print()
        return 0
    write(args.out)
    if args.report:
        report()
    return 0


if __name__ == "__main__":
    sys.exit(main())
