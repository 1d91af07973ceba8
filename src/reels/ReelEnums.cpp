/*
 * Describes the reel enumerations as tables of names and numbers, with one describeEnum overload
 * for each. The parameter has no name because its value is unused: its type alone selects the
 * overload. Each table is a local static, built on the first call and returned by reference
 * afterwards, and a registration line follows each function. The numbers are literals and not
 * taken from the enumerators, so the compiler will not notice when a table and its enumeration
 * drift apart; change both together.
 */
#include "reels/ReelEnums.h"

#include "platform/engine/ClassDesc.h"

using platform::engine::EnumDesc;

namespace Spinora {

// The numbers are neither dense nor in table order, so they cannot serve as positions in this
// list. Apart from 1001, 1002 and 100001, they run from 0 to 44 without 10, 11 and 19. For the
// names with a three-digit number, the value is that number plus 19: 001 is 20 and 025 is 44.
const EnumDesc& describeEnum(enumLEVELTYPE) {
  static const EnumDesc d{"Spinora.enumLEVELTYPE",
                          {
                              {"enumLevelType_Null", -1},
                              {"enumLevelType_GodOfWealth", 0},
                              {"enumLevelType_Farm", 1},
                              {"enumLevelType_FarmTestVideo", 100001},
                              {"enumLevelType_Pharaoh", 2},
                              {"enumLevelType_Zeus", 3},
                              {"enumLevelType_LittleAnimals", 4},
                              {"enumLevelType_Arab", 5},
                              {"enumLevelType_WildAfrica", 6},
                              {"enumLevelType_Pixie", 7},
                              {"enumLevelType_India", 8},
                              {"enumLevelType_Ocean", 9},
                              {"enumLevelType_3X3_Irish", 1001},
                              {"enumLevelType_3X3_Mardigras", 1002},
                              {"enumLevelType_Witch", 12},
                              {"enumLevelType_TigerDragon", 13},
                              {"enumLevelType_LuckyVegas", 14},
                              {"enumLevelType_RedHat", 15},
                              {"enumLevelType_ThreePigs", 16},
                              {"enumLevelType_Alice", 17},
                              {"enumLevelType_Troy", 18},
                              {"enumLevelType_001_WildRespin", 20},
                              {"enumLevelType_002_WildSliding", 21},
                              {"enumLevelType_003_LuckyStar", 22},
                              {"enumLevelType_004_CollectLucky", 23},
                              {"enumLevelType_005_WildLock", 24},
                              {"enumLevelType_006_Stack777", 25},
                              {"enumLevelType_007_UntilFull", 26},
                              {"enumLevelType_008_SlidingAndReSpin", 27},
                              {"enumLevelType_009_WildLockOneLine", 28},
                              {"enumLevelType_010_WildReWind", 29},
                              {"enumLevelType_011_UntilFullWild", 30},
                              {"enumLevelType_012_IncredibleXWild", 31},
                              {"enumLevelType_013_MagicCastle", 32},
                              {"enumLevelType_014_ColumbusDay", 33},
                              {"enumLevelType_015_SuperComboRespin", 34},
                              {"enumLevelType_016_NewLock", 35},
                              {"enumLevelType_017_WildLucky", 36},
                              {"enumLevelType_018_WildChess", 37},
                              {"enumLevelType_019_BuffaloWild", 38},
                              {"enumLevelType_020_SuperFootball", 39},
                              {"enumLevelType_021_DragonTreasureRespin", 40},
                              {"enumLevelType_022_MegaWheelSuperFruits", 41},
                              {"enumLevelType_023_ThanksgivingDay", 42},
                              {"enumLevelType_024_Christmas", 43},
                              {"enumLevelType_025_Aflame", 44},
                          }};
  return d;
}
SPINORA_REGISTER_ENUM(enumLEVELTYPE, enumLEVELTYPE);

// NullType (-100) and NullSymbol (3) are separate values, and 0 is Normal, so a zeroed variable
// does not mean "no symbol". The Big4 values are a thousand per letter plus the final digit, and
// BigA4 adds 10000: Big4C_2 is 3002 and BigA4C_2 is 13002. BigA3 instead counts straight on from A
// to B, so BigA3A_3 is 23003 and BigA3B_1 is 23004. A new value must stay clear of these blocks.
const EnumDesc& describeEnum(SymbolType) {
  static const EnumDesc d{
      "Spinora.SymbolType",
      {
          {"NullType", -100},     {"Normal", 0},          {"NormalDouble", 1},
          {"NullSymbol", 3},      {"Irish4Leaf", 4},      {"Wild", 6},
          {"Wild2X", 7},          {"Wild3X", 8},          {"WildDouble", 9},
          {"Scatter", 10},        {"Bonus", 11},          {"WildFC", 12},
          {"JackpotSymbols", 13}, {"WitchMagicBall", 14}, {"TigerDragonDoor", 15},
          {"BigA3A_1", 23001},    {"BigA3A_2", 23002},    {"BigA3A_3", 23003},
          {"BigA3B_1", 23004},    {"BigA3B_2", 23005},    {"BigA3B_3", 23006},
          {"Big4A_1", 1001},      {"Big4A_2", 1002},      {"Big4A_3", 1003},
          {"Big4A_4", 1004},      {"Big4B_1", 2001},      {"Big4B_2", 2002},
          {"Big4B_3", 2003},      {"Big4B_4", 2004},      {"Big4C_1", 3001},
          {"Big4C_2", 3002},      {"Big4C_3", 3003},      {"Big4C_4", 3004},
          {"Big4D_1", 4001},      {"Big4D_2", 4002},      {"Big4D_3", 4003},
          {"Big4D_4", 4004},      {"BigA4A_1", 11001},    {"BigA4A_2", 11002},
          {"BigA4A_3", 11003},    {"BigA4A_4", 11004},    {"BigA4B_1", 12001},
          {"BigA4B_2", 12002},    {"BigA4B_3", 12003},    {"BigA4B_4", 12004},
          {"BigA4C_1", 13001},    {"BigA4C_2", 13002},    {"BigA4C_3", 13003},
          {"BigA4C_4", 13004},    {"BigA4D_1", 14001},    {"BigA4D_2", 14002},
          {"BigA4D_3", 14003},    {"BigA4D_4", 14004},    {"Big3_1_1", 311},
          {"Big3_other", 333},
      }};
  return d;
}
SPINORA_REGISTER_ENUM(SymbolType, SymbolType);

// Dense from 0 to 5 with no empty entry, so a zeroed variable reads as Normal. SymbolType has a
// Normal too; the names do not clash because each enumeration has its own table.
const EnumDesc& describeEnum(SymbolSizeType) {
  static const EnumDesc d{"Spinora.SymbolSizeType",
                          {
                              {"Normal", 0},
                              {"Small", 1},
                              {"Middle", 2},
                              {"Big", 3},
                              {"Size1X3", 4},
                              {"Size1X4", 5},
                          }};
  return d;
}
SPINORA_REGISTER_ENUM(SymbolSizeType, SymbolSizeType);

// The real types fill 0 to 20 without a gap, so enumJackpot_Count, at 21, equals their number. A
// new type belongs before it, and the count must then rise by one. The value -1 lies outside that
// range and is what GameResult resets to. The Symbol names are offset by 11: Symbol0 is 11 and
// Symbol9 is 20.
const EnumDesc& describeEnum(enumJackpotTYPE) {
  static const EnumDesc d{"Spinora.enumJackpotTYPE",
                          {
                              {"enumJackpotType_NULL", -1},     {"enumJackpotType_MINI", 0},
                              {"enumJackpotType_MINOR", 1},     {"enumJackpotType_MAJOR", 2},
                              {"enumJackpotType_MEGA", 3},      {"enumJackpotType_IrishGem4", 4},
                              {"enumJackpotType_IrishGem5", 5}, {"enumJackpotType_IrishGem6", 6},
                              {"enumJackpotType_IrishGem7", 7}, {"enumJackpotType_IrishGem8", 8},
                              {"enumJackpotType_IrishGem9", 9}, {"enumJackpotType_WitchGrand", 10},
                              {"enumJackpotType_Symbol0", 11},  {"enumJackpotType_Symbol1", 12},
                              {"enumJackpotType_Symbol2", 13},  {"enumJackpotType_Symbol3", 14},
                              {"enumJackpotType_Symbol4", 15},  {"enumJackpotType_Symbol5", 16},
                              {"enumJackpotType_Symbol6", 17},  {"enumJackpotType_Symbol7", 18},
                              {"enumJackpotType_Symbol8", 19},  {"enumJackpotType_Symbol9", 20},
                              {"enumJackpot_Count", 21},
                          }};
  return d;
}
SPINORA_REGISTER_ENUM(enumJackpotTYPE, enumJackpotTYPE);

// The values are positions and not the rates in the names: Rate140 is 3, for example. Normal is 2,
// in the middle, so a zeroed variable reads as Rate50 and not as Normal or Null.
const EnumDesc& describeEnum(enumReturnRateTYPE) {
  static const EnumDesc d{"Spinora.enumReturnRateTYPE",
                          {
                              {"enumReturnType_Null", -1},
                              {"enumReturnType_Rate50", 0},
                              {"enumReturnType_Rate70", 1},
                              {"enumReturnType_Normal", 2},
                              {"enumReturnType_Rate140", 3},
                              {"enumReturnType_Rate300", 4},
                          }};
  return d;
}
SPINORA_REGISTER_ENUM(enumReturnRateTYPE, enumReturnRateTYPE);

// Max is 10, the number of kinds from 0 to 9, and has to stay one above the last of them. None is
// -1, so it must be ruled out before a value is used as an index.
const EnumDesc& describeEnum(SplashType) {
  static const EnumDesc d{"Spinora.SplashType",
                          {
                              {"None", -1},
                              {"FiveInRow", 0},
                              {"BigWin", 1},
                              {"MegaWin", 2},
                              {"Line", 3},
                              {"ReSpin", 4},
                              {"ReSpinEnd", 5},
                              {"Bonus", 6},
                              {"BonusGameEnd", 7},
                              {"FreeSpin", 8},
                              {"FreeSpinEnd", 9},
                              {"Max", 10},
                          }};
  return d;
}
SPINORA_REGISTER_ENUM(SplashType, SplashType);

// Success is 0, so a code used as a C++ truth value is false when all went well. Compare with the
// named value instead.
const EnumDesc& describeEnum(SlotReturnCode) {
  static const EnumDesc d{"Spinora.SlotReturnCode",
                          {
                              {"Success", 0},
                              {"InSpin", 1},
                              {"NoGold", 2},
                          }};
  return d;
}
SPINORA_REGISTER_ENUM(SlotReturnCode, SlotReturnCode);

}  // namespace Spinora

// Stands outside the Spinora namespace, and its registered name has no "Spinora." prefix. The
// enumeration is global, and argument-dependent lookup searches the namespace of the argument's
// type, so an overload moved into Spinora would not be found that way.
const EnumDesc& describeEnum(enumSpinAnimationType) {
  static const EnumDesc d{"enumSpinAnimationType",
                          {
                              {"EnumSpinType_Normal", 0},
                              {"EnumSpinType_GodOfWealthClap", 1},
                              {"EnumSpinType_MagicBallWin", 2},
                          }};
  return d;
}
// Kept at global scope together with the function above, where both the enumeration and its
// overload can be named without a prefix.
SPINORA_REGISTER_ENUM(enumSpinAnimationType, enumSpinAnimationType);
