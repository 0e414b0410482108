// The records the save-file cross-check exchanges with the game's C++ code, one class per record.
// Field names and types must match tests/game/platform/nrbf/check_cases.cpp; a new record is a
// class here, its expected value in Cases.cs, and the same two things on the C++ side.
using System;
using System.Collections.Generic;

namespace Railwright.Check
{
    [Serializable]
    public enum Difficulty { Easy, Normal, Hard }

    [Serializable]
    public class Small
    {
        public string id;
        public int count;
    }

    [Serializable]
    public class Flat
    {
        public bool flag;
        public byte u8;
        public sbyte i8;
        public char ch;
        public short i16;
        public ushort u16;
        public int i32;
        public uint u32;
        public long i64;
        public ulong u64;
        public float f32;
        public double f64;
        public decimal money;
        public decimal debt;
        public DateTime when;
        public TimeSpan span;
        public string missing;
        public string name;
        public string unicode;
        public Difficulty difficulty;
    }

    [Serializable]
    public class Holder
    {
        public string label;
        public List<int> scores;
        public int[] raw;
        public Small part;
        public List<Small> parts;
    }

    [Serializable]
    public class Roster
    {
        public List<string> names;
        public List<string> empty;
    }

    [Serializable]
    public class Shop
    {
        public Dictionary<string, Small> items;
        public Dictionary<string, int> counts;
    }

    // A comparer of the game's own, so the file records a comparer class .NET does not know.
    [Serializable]
    public class KeyComparer : IEqualityComparer<string>
    {
        public bool Equals(string a, string b)
        {
            return string.Equals(a, b, StringComparison.OrdinalIgnoreCase);
        }

        public int GetHashCode(string s)
        {
            return s.ToUpperInvariant().GetHashCode();
        }
    }
}

// The game's progress record "save.dat": the class is GameMoney in no namespace, its 24 fields
// in the order the game declares them.
[Serializable]
public class GameMoney
{
    public int money = 100;
    public int count;
    public int year = 1800;
    public int level = 1;
    public int level_known = 33;
    public int goal_money = -1;
    public int goal_count = -1;
    public int goal_year = -1;
    public int goal_parameter1 = -1;
    public int parameter1;
    public int count_restart_level;
    public int over_money;
    public int over_year = 2020;
    public int secondsIncreasedSpeed;
    public int countAdditionalTrains;
    public int countSpeedUp;
    public int playerLevel;
    public int money_in_beg_level;
    public int train_in_beg_level;
    public int levelRepeatStatus;
    public int[] rails_build_restrictions;
    public int bonusAdditionalTime;
    public long timeWhenFirstAd;
    public int countAd;
}

// The locomotive's colour enum, one byte, as the level save names it.
public class LocomotiveScript
{
    [Serializable]
    public enum ColorOfTrain : byte
    {
        Red = 1, Yellow = 2, Green = 3, Blue = 4, Brown = 5, Gray = 6,
        repair = 50, multicolor = 75, unknown = 100,
    }
}

// The level save "save_level.dat": the records nested in LevelSerializer, in no namespace, with
// their fields in the order the game declares them.
public class LevelSerializer
{
    [Serializable]
    public class RailInfo
    {
        public int ceilx, ceilz, rotation;
        public bool isQuarter;
        public int iType = 1;
    }

    [Serializable]
    public class ActiveSwitchInfo
    {
        public int iIndex;
        public bool bQuarter, bBeg;
    }

    [Serializable]
    public class CityInfo
    {
        public bool bLeft, bIsQuarter;
        public int bRotation, ceilx, ceilz;
        public bool blocked;
        public byte countTrains;
        public float fTimeTrain;
    }

    [Serializable]
    public class CrashInfo
    {
        public float x, y, z;
        public int[] blocked_rails_remove;
    }

    [Serializable]
    public class CarriageInfo
    {
        public int iPrefabNum;
        public float prev_distance_locomotive, position_on_rail;
        public int cur_rail;
        public sbyte direction_onrail = 1;
        public float length_of_end_point, x, y, z, rx, ry, rz;
    }

    [Serializable]
    public class LocomotiveInfo
    {
        public float fCurSpeed, fMaxSpeed, fForce;
        public int iPrefabNum;
        public float full_distance, position_on_rail;
        public int cur_rail;
        public sbyte direction_onrail = 1, direction = 1;
        public CarriageInfo[] listCarriages;
        public int[] blocked_rails_beg, blocked_rails_end, blocked_rails_remove;
        public float length_of_end_point;
        public LocomotiveScript.ColorOfTrain m_curColor, curRailColor;
        public float x, y, z, rx, ry, rz;
    }

    [Serializable]
    public class Serial
    {
        public List<RailInfo> railInfo = new List<RailInfo>();
        public List<ActiveSwitchInfo> activeSwitchInfo = new List<ActiveSwitchInfo>();
        public List<CityInfo> cityInfo = new List<CityInfo>();
        public List<CrashInfo> crashInfo = new List<CrashInfo>();
        public List<LocomotiveInfo> locoInfo = new List<LocomotiveInfo>();
        public int[] listOfBisyTrains;
        public float whenNextTrain;
        public int stageNextTrain;
        public int paramMulticolorExpress;
    }
}

// The hangar's progress "quest_progress.dat": QuestProgress with two dictionaries of
// oneGroupProgress, all in no namespace, fields in the order the game declares them.
[Serializable]
public class oneGroupProgress
{
    public List<string> listOfDetail = new List<string>();
    public bool isFinished;
    public string mainMedal = "";
}

[Serializable]
public class QuestProgress
{
    public Dictionary<string, oneGroupProgress> currentProgress =
        new Dictionary<string, oneGroupProgress>();
    public Dictionary<string, oneGroupProgress> prevProgress =
        new Dictionary<string, oneGroupProgress>();
}

// Stands for the key comparison an older build recorded under another type name.
[Serializable]
public class LegacyStringComparer : IEqualityComparer<string>
{
    public bool Equals(string a, string b) { return string.Equals(a, b, StringComparison.Ordinal); }
    public int GetHashCode(string s) { return s.GetHashCode(); }
}
