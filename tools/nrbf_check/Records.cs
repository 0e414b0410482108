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
