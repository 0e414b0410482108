// Expected value of each cross-check file, by file stem; the same values as check_cases.cpp.
using System;
using System.Collections.Generic;

namespace Railwright.Check
{
    public static class Cases
    {
        public static readonly SortedDictionary<string, Func<object>> All =
            new SortedDictionary<string, Func<object>>
            {
                { "flat", Flat },
                { "holder_nulls", HolderNulls },
                { "holder_full", HolderFull },
                { "roster", Roster },
                { "shop", Shop },
                { "shop_custom", ShopCustom },
                { "save_dat_null_restrictions", () => SaveDat(false) },
                { "save_dat_restrictions", () => SaveDat(true) },
                { "save_level_dat", () => LevelSave(true) },
                { "save_level_dat_null_waiting", () => LevelSave(false) },
                { "quest_progress", () => QuestProgressCase(false) },
            };

        // Files only Mono writes: our reader must take them, but Mono itself cannot read them
        // back (its ordinal comparers lack the constructor deserializing needs).
        public static readonly SortedDictionary<string, Func<object>> MonoOnly =
            new SortedDictionary<string, Func<object>>
            {
                { "shop_ordinal", ShopOrdinal },
                { "quest_progress_legacy_comparer", () => QuestProgressCase(true) },
            };

        static object Flat()
        {
            return new Flat
            {
                flag = true,
                u8 = 255,
                i8 = -128,
                ch = '\u20AC',
                i16 = short.MinValue,
                u16 = ushort.MaxValue,
                i32 = int.MinValue,
                u32 = 4000000000u,
                i64 = long.MinValue + 1,
                u64 = ulong.MaxValue,
                f32 = float.MinValue,
                f64 = double.Epsilon,
                money = 1234.5600m,
                debt = decimal.MinValue,
                when = new DateTime(638447631101234567L, DateTimeKind.Utc),
                span = TimeSpan.FromTicks(-123456789012345L),
                missing = null,
                name = "Ada",
                unicode = "Z\u00FCrich \u2192 \U0001F682",
                difficulty = Difficulty.Hard,
            };
        }

        static object HolderNulls()
        {
            return new Holder { label = "nothing here" };
        }

        static object HolderFull()
        {
            var shared = new Small { id = "a", count = 7 };
            return new Holder
            {
                scores = new List<int> { 3, -1, int.MaxValue },
                raw = new int[0],
                part = new Small { id = "solo", count = 1 },
                parts = new List<Small> { shared, null, shared },
            };
        }

        static object Roster()
        {
            return new Roster
            {
                names = new List<string> { "north", "south", null, "north", "Z\u00FCrich" },
                empty = new List<string>(),
            };
        }

        static object Shop()
        {
            var shop = new Shop
            {
                items = new Dictionary<string, Small>(),
                counts = new Dictionary<string, int>(),
            };
            shop.items["tender"] = new Small { id = "coal", count = 12 };
            shop.items["caboose"] = new Small { id = "red", count = 1 };
            return shop;
        }

        static object ShopCustom()
        {
            var shop = new Shop
            {
                items = new Dictionary<string, Small>(new KeyComparer()),
                counts = new Dictionary<string, int>(),
            };
            shop.items["Tender"] = new Small { id = "coal", count = 12 };
            shop.counts["a"] = 1;
            shop.counts["B"] = 2;
            return shop;
        }

        // The same values as ExpectedGameMoney in check_cases.cpp.
        static object SaveDat(bool withRestrictions)
        {
            return new GameMoney
            {
                money = -37,
                count = 412,
                year = 1893,
                level = 17,
                goal_money = 520,
                goal_count = -1,
                goal_year = 1900,
                over_money = -1,
                over_year = 1927,
                countSpeedUp = 3,
                playerLevel = 1,
                money_in_beg_level = 150,
                train_in_beg_level = 400,
                levelRepeatStatus = 2,
                rails_build_restrictions = withRestrictions ? new[] { 3, -1, 0, 2, 5, 1 } : null,
                timeWhenFirstAd = 13412345678L,
                countAd = 4,
            };
        }

        // The same values as ExpectedLevelSave in check_cases.cpp.
        static object LevelSave(bool withWaiting)
        {
            var first = new LevelSerializer.CarriageInfo
            {
                iPrefabNum = 13, position_on_rail = 0.5f, cur_rail = 315034, direction_onrail = -1,
                length_of_end_point = 2.25f, x = 40.5f, ry = 315,
            };
            var second = new LevelSerializer.CarriageInfo
            {
                iPrefabNum = 0, position_on_rail = 0.5f, cur_rail = 1135056, direction_onrail = 1,
                length_of_end_point = 2.25f, x = 40.5f, ry = 315,
            };
            var s = new LevelSerializer.Serial
            {
                listOfBisyTrains = withWaiting ? new[] { 0, 1, 0, 2, 0, 0, 0 } : null,
                whenNextTrain = 12.5f,
                stageNextTrain = withWaiting ? 0 : 3,
                paramMulticolorExpress = 1,
            };
            s.railInfo.Add(new LevelSerializer.RailInfo { ceilx = 3, ceilz = 4, rotation = 315, iType = 1 });
            s.railInfo.Add(new LevelSerializer.RailInfo
                { ceilx = 5, ceilz = 6, rotation = 135, isQuarter = true, iType = 2 });
            s.activeSwitchInfo.Add(new LevelSerializer.ActiveSwitchInfo { iIndex = 45032, bQuarter = true });
            s.cityInfo.Add(new LevelSerializer.CityInfo
                { bLeft = true, bIsQuarter = true, bRotation = 45, ceilx = 2, ceilz = 7, countTrains = 1, fTimeTrain = 1.25f });
            s.cityInfo.Add(new LevelSerializer.CityInfo
                { bRotation = 315, ceilx = 8, ceilz = 1, blocked = true });
            s.crashInfo.Add(new LevelSerializer.CrashInfo
                { x = 150.5f, z = -12.25f, blocked_rails_remove = new[] { 1135056, 315034 } });
            s.locoInfo.Add(new LevelSerializer.LocomotiveInfo
            {
                fCurSpeed = 17.5f, fMaxSpeed = 20, fForce = 120, iPrefabNum = 3, full_distance = 1234.5f,
                position_on_rail = 8.75f, cur_rail = 315034, direction_onrail = -1, direction = 1,
                listCarriages = new[] { first, second },
                blocked_rails_beg = new[] { 315034 },
                blocked_rails_end = new[] { 1135056, 315034 },
                blocked_rails_remove = new int[0],
                length_of_end_point = -1.5f,
                m_curColor = LocomotiveScript.ColorOfTrain.multicolor,
                curRailColor = LocomotiveScript.ColorOfTrain.unknown,
                x = 44.25f, y = 0.5f, z = -3, ry = 135,
            });
            s.locoInfo.Add(new LevelSerializer.LocomotiveInfo
            {
                iPrefabNum = 50, cur_rail = 45920,
                listCarriages = new LevelSerializer.CarriageInfo[0],
                blocked_rails_beg = new int[0], blocked_rails_end = new int[0], blocked_rails_remove = new int[0],
                m_curColor = LocomotiveScript.ColorOfTrain.repair,
                curRailColor = LocomotiveScript.ColorOfTrain.Yellow,
            });
            return s;
        }

        // The same values as ExpectedQuestProgress in check_cases.cpp.
        static object QuestProgressCase(bool legacyComparer)
        {
            var p = new QuestProgress();
            if (legacyComparer)
            {
                p.currentProgress = new Dictionary<string, oneGroupProgress>(new LegacyStringComparer());
                p.prevProgress = new Dictionary<string, oneGroupProgress>(new LegacyStringComparer());
            }
            p.currentProgress["Quest2"] = new oneGroupProgress { isFinished = true, mainMedal = "MedalQuest2" };
            p.currentProgress["Quest3"] = new oneGroupProgress
            {
                listOfDetail = new List<string> { "Q3_Boiler", "Q3_Cab", "Q3_Boiler" },
            };
            p.currentProgress["Quest4"] = new oneGroupProgress();
            p.currentProgress["Quest5"] = new oneGroupProgress();
            p.prevProgress["Quest2"] = new oneGroupProgress { isFinished = true, mainMedal = "MedalQuest2" };
            p.prevProgress["Quest3"] = new oneGroupProgress { listOfDetail = new List<string> { "Q3_Boiler" } };
            p.prevProgress["Quest4"] = new oneGroupProgress();
            p.prevProgress["Quest5"] = new oneGroupProgress();
            return p;
        }

        static object ShopOrdinal()
        {
            var shop = new Shop
            {
                items = new Dictionary<string, Small>(),
                counts = new Dictionary<string, int>(StringComparer.Ordinal),
            };
            shop.counts["x"] = 5;
            return shop;
        }
    }
}
