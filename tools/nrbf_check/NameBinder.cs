// Maps the game's library name to this program's assembly and back, so the same files name
// "Railwright, Version=..." whichever side wrote them.
using System;
using System.Runtime.Serialization;
using System.Text.RegularExpressions;

namespace Railwright.Check
{
    public sealed class NameBinder : SerializationBinder
    {
        public const string Library = "Railwright, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

        static readonly string Here = typeof(NameBinder).Assembly.FullName;
        static readonly Regex OurLibrary =
            new Regex(@"\bRailwright, Version=[^,\]]+, Culture=[^,\]]+, PublicKeyToken=[^,\]]+");

        public override Type BindToType(string assemblyName, string typeName)
        {
            string assembly = OurLibrary.Replace(assemblyName, Here);
            string type = OurLibrary.Replace(typeName, Here);
            Type t = Type.GetType(type + ", " + assembly);
            if (t == null)
                throw new SerializationException("no type " + typeName + " in " + assemblyName);
            return t;
        }

        public override void BindToName(Type type, out string assemblyName, out string typeName)
        {
            assemblyName = type.Assembly.FullName.Replace(Here, Library);
            typeName = type.FullName.Replace(Here, Library);
        }
    }
}
