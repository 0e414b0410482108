// Mono's side of the save-file cross-check (tests/crosscheck/nrbf_mono.sh).
//   write <dir>    serializes every case with BinaryFormatter into <dir>/<case>.bin
//   verify <dir>   deserializes every <dir>/<case>.bin and compares it with the case's value
using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Runtime.Serialization.Formatters.Binary;

namespace Railwright.Check
{
    public static class Program
    {
        public static int Main(string[] args)
        {
            if (args.Length != 2 || (args[0] != "write" && args[0] != "verify"))
            {
                Console.Error.WriteLine("usage: NrbfCheck.exe write|verify <dir>");
                return 2;
            }
            var formatter = new BinaryFormatter { Binder = new NameBinder() };
            string dir = args[1];
            int failures = 0;
            if (args[0] == "write") Directory.CreateDirectory(dir);
            IEnumerable<KeyValuePair<string, Func<object>>> cases = Cases.All;
            if (args[0] == "write") cases = cases.Concat(Cases.MonoOnly);
            foreach (var c in cases)
            {
                string path = Path.Combine(dir, c.Key + ".bin");
                try
                {
                    if (args[0] == "write")
                    {
                        using (var s = File.Create(path)) formatter.Serialize(s, c.Value());
                        Console.WriteLine("mono wrote " + path);
                        continue;
                    }
                    object actual;
                    using (var s = File.OpenRead(path)) actual = formatter.Deserialize(s);
                    string diff = Compare.Diff(c.Value(), actual);
                    if (diff != null) throw new Exception(diff);
                    Console.WriteLine("mono read  " + path + ": every field equal");
                }
                catch (Exception e)
                {
                    Console.Error.WriteLine("FAIL " + path + ": " + e.GetType().Name + ": " + e.Message);
                    ++failures;
                }
            }
            return failures == 0 ? 0 : 1;
        }
    }
}
