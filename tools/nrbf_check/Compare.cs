// Field-by-field comparison of a deserialized record with its expected value.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Linq;
using System.Reflection;
using System.Runtime.CompilerServices;

namespace Railwright.Check
{
    public static class Compare
    {
        sealed class SameObject : IEqualityComparer<object>
        {
            public new bool Equals(object a, object b) { return ReferenceEquals(a, b); }
            public int GetHashCode(object o) { return RuntimeHelpers.GetHashCode(o); }
        }

        // Null when equal, else the path of the first difference. An expected object met twice
        // must come back as one object too, so shared references are checked as well as values.
        public static string Diff(object expected, object actual)
        {
            return Walk(expected, actual, "root", new Dictionary<object, object>(new SameObject()));
        }

        static string Show(object o) { return o == null ? "null" : "'" + o + "' (" + o.GetType().Name + ")"; }

        static string Walk(object e, object a, string path, Dictionary<object, object> seen)
        {
            if (e == null || a == null)
                return e == null && a == null ? null : path + ": expected " + Show(e) + ", got " + Show(a);
            Type t = e.GetType();
            if (a.GetType() != t)
                return path + ": expected a " + t.FullName + ", got a " + a.GetType().FullName;
            string differ = path + ": expected " + Show(e) + ", got " + Show(a);

            if (t == typeof(float))
                return BitConverter.ToInt32(BitConverter.GetBytes((float)e), 0) ==
                       BitConverter.ToInt32(BitConverter.GetBytes((float)a), 0) ? null : differ;
            if (t == typeof(double))
                return BitConverter.DoubleToInt64Bits((double)e) == BitConverter.DoubleToInt64Bits((double)a)
                    ? null : differ;
            if (t == typeof(decimal))  // the scale too: 1.50 is not 1.5 here
                return decimal.GetBits((decimal)e).SequenceEqual(decimal.GetBits((decimal)a)) ? null : differ;
            if (t == typeof(DateTime))
                return ((DateTime)e).Ticks == ((DateTime)a).Ticks && ((DateTime)e).Kind == ((DateTime)a).Kind
                    ? null : differ + " " + ((DateTime)e).Kind + "/" + ((DateTime)a).Kind;
            if (t.IsPrimitive || t.IsEnum || t == typeof(string) || t == typeof(TimeSpan))
                return e.Equals(a) ? null : differ;

            if (!t.IsValueType)
            {
                object before;
                if (seen.TryGetValue(e, out before))
                    return ReferenceEquals(before, a) ? null : path + ": expected the same object as before, got a copy";
                seen[e] = a;
            }

            var ed = e as IDictionary;
            if (ed != null)
            {
                var ad = (IDictionary)a;
                if (ed.Count != ad.Count) return path + ": expected " + ed.Count + " entries, got " + ad.Count;
                foreach (DictionaryEntry entry in ed)
                {
                    if (!ad.Contains(entry.Key)) return path + ": key '" + entry.Key + "' missing";
                    string d = Walk(entry.Value, ad[entry.Key], path + "[" + entry.Key + "]", seen);
                    if (d != null) return d;
                }
                // Comparers by type and fields only: .NET shares its default comparer between
                // dictionaries, a file need not.
                PropertyInfo comparer = t.GetProperty("Comparer");
                return comparer == null ? null
                    : Walk(comparer.GetValue(e, null), comparer.GetValue(a, null), path + ".Comparer",
                           new Dictionary<object, object>(new SameObject()));
            }
            var el = e as IList;
            if (el != null)
            {
                var al = (IList)a;
                if (el.Count != al.Count) return path + ": expected " + el.Count + " items, got " + al.Count;
                for (int i = 0; i < el.Count; ++i)
                {
                    string d = Walk(el[i], al[i], path + "[" + i + "]", seen);
                    if (d != null) return d;
                }
                return null;
            }
            foreach (FieldInfo f in t.GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic))
            {
                string d = Walk(f.GetValue(e), f.GetValue(a), path + "." + f.Name, seen);
                if (d != null) return d;
            }
            return null;
        }
    }
}
