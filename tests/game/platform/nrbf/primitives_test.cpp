// Every primitive width in the three places a file holds primitives: an untyped class member, a
// typed primitive in an Object member, and a primitive array.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "nrbf_test_util.h"
#include "platform/nrbf/collections.h"
#include "platform/nrbf/document.h"

namespace {

using nrbf::MemberType;
using nrbf::PrimitiveType;
using nrbf::Value;
using nrbf_test::Bytes;
using nrbf_test::kLib;
using nrbf_test::RoundTrip;
using nrbf_test::SameBits;

// One primitive type with the values that stretch it. The same rows fill the document and later
// serve as the expected values, so a new row is covered in all three places without other changes.
struct Row {
    PrimitiveType type;
    std::vector<Value> values;
};

std::vector<Row> Rows() {
    // Built from raw bits because an ordinary NaN constant has no chosen payload. A reader or
    // writer that passed the value through arithmetic or text could lose the low bits 0x1234 and
    // still return a NaN.
    const float nanF = std::bit_cast<float>(0x7FC01234u);  // NaN with a payload
    const double nanD = std::bit_cast<double>(0x7FF8000000ABCDEFull);
    // Mostly the ends of each range, where a wrong width or sign shows. The largest DateTime here,
    // 3155378975999999999 ticks, is the last one accepted: one tick more is refused in the writer
    // test below. The Decimal "12.500" checks that trailing zeros survive, and -0.0 that the sign
    // of zero does.
    return {
        {PrimitiveType::Boolean, {true, false}},
        {PrimitiveType::Byte, {uint8_t{0}, uint8_t{255}}},
        {PrimitiveType::SByte, {int8_t{-128}, int8_t{127}}},
        // One, two and three UTF-8 bytes.
        {PrimitiveType::Char, {nrbf::Char{u'A'}, nrbf::Char{u'\u00E9'}, nrbf::Char{u'\u20AC'}}},
        {PrimitiveType::Int16, {int16_t{-32768}, int16_t{32767}}},
        {PrimitiveType::UInt16, {uint16_t{65535}}},
        {PrimitiveType::Int32, {std::numeric_limits<int32_t>::min(), -1}},
        {PrimitiveType::UInt32, {std::numeric_limits<uint32_t>::max()}},
        {PrimitiveType::Int64, {std::numeric_limits<int64_t>::min(), int64_t{1} << 40}},
        {PrimitiveType::UInt64, {std::numeric_limits<uint64_t>::max()}},
        {PrimitiveType::Single,
         {-0.0f, std::numeric_limits<float>::denorm_min(), nanF,
          -std::numeric_limits<float>::infinity()}},
        {PrimitiveType::Double, {-0.0, std::numeric_limits<double>::denorm_min(), nanD, 1e300}},
        {PrimitiveType::Decimal,
         {nrbf::Decimal{"-0.5"}, nrbf::Decimal{"79228162514264337593543950335"},
          nrbf::Decimal{"12.500"}}},
        {PrimitiveType::DateTime,
         {nrbf::DateTime{0, 0}, nrbf::DateTime{3155378975999999999ull, 2},
          nrbf::DateTime{638447631101234567ull, 1}}},
        {PrimitiveType::TimeSpan,
         {nrbf::TimeSpan{std::numeric_limits<int64_t>::min()}, nrbf::TimeSpan{1}}},
    };
}

// Puts each value into one object twice, plain and boxed, and each row into an array, then writes
// and reads the whole document once. The second half walks the rows in the same way and looks
// everything up by the names built in the first half, so the two naming schemes must stay alike.
TEST(NrbfPrimitives, EveryWidthRoundTripsAsMemberTypedValueAndArrayItem) {
    nrbf::Document doc;
    nrbf::Object obj("Railwright.Check.AllWidths", kLib);
    for (const Row& row : Rows()) {
        const std::string name(nrbf::PrimitiveName(row.type));
        for (size_t i = 0; i < row.values.size(); ++i) {
            const std::string suffix = std::to_string(i);
            obj.Add(name + suffix, row.values[i]);
            // Declared as Object, the member's type no longer tells the width, so the file has to
            // carry the primitive's type beside the value.
            obj.Add("boxed" + name + suffix, MemberType::Object(), row.values[i]);
        }
        // The array is a node of its own in the document, and the member holds only a reference to
        // it. That is why the document is passed in here, before it has a root.
        obj.Add("array" + name, nrbf::MakeArray(doc, MemberType::Primitive(row.type), row.values));
    }
    // The object is moved into the document here, so all its members must be added before this
    // line.
    doc.SetRoot(doc.Add(std::move(obj)));

    nrbf::Document back = RoundTrip(doc);
    // The id comes from the document that was read back, not from the one built above, because the
    // writer numbers the nodes itself.
    const nrbf::Object* got = back.FindObject(back.root.AsRef()->id);
    ASSERT_NE(got, nullptr);
    for (const Row& row : Rows()) {
        const std::string name(nrbf::PrimitiveName(row.type));
        for (size_t i = 0; i < row.values.size(); ++i) {
            const std::string suffix = std::to_string(i);
            const nrbf::Member* plain = got->Find(name + suffix);
            const nrbf::Member* boxed = got->Find("boxed" + name + suffix);
            // Stops the test here, since the checks below go through both pointers.
            ASSERT_TRUE(plain && boxed) << name << suffix;
            // No type was given when this member was added, so this also checks that Add takes it
            // from the value.
            EXPECT_EQ(plain->type, MemberType::Primitive(row.type)) << name;
            EXPECT_EQ(boxed->type, MemberType::Object()) << name;
            // Bits are compared because == would fail for a NaN that came back intact and would
            // pass for a -0.0 that lost its sign.
            EXPECT_TRUE(SameBits(plain->value, row.values[i])) << name << suffix;
            EXPECT_TRUE(SameBits(boxed->value, row.values[i])) << "boxed " << name << suffix;
        }
        const nrbf::Member* array = got->Find("array" + name);
        ASSERT_TRUE(array && array->value.AsRef()) << name;
        const nrbf::Array* items = back.FindArray(array->value.AsRef()->id);
        ASSERT_NE(items, nullptr) << name;
        EXPECT_EQ(items->element, MemberType::Primitive(row.type));
        // Must stop on a mismatch: the loop below indexes the read items by the length of the row.
        ASSERT_EQ(items->items.size(), row.values.size()) << name;
        for (size_t i = 0; i < row.values.size(); ++i) {
            EXPECT_TRUE(SameBits(items->items[i], row.values[i])) << "array " << name << i;
        }
    }
}

// The bytes of each encoding, for values whose layout is easy to get subtly wrong.
TEST(NrbfPrimitives, EncodingsAreLittleEndianUtf8AndPacked) {
    struct Case {
        Value value;
        std::vector<uint8_t> bytes;  // after the MemberPrimitiveTyped code and type
    };
    // Each row can be worked out by hand. The number 0x1234 has its low byte 0x34 first, and 1.0f
    // has the bits 0x3F800000, so 0x3F comes last. A Decimal is text after a length byte, here 4
    // for "-1.5". In the DateTime, kind 1 shifted up by 62 bits leaves 0x40 in the last byte.
    const Case cases[] = {
        {int32_t{-2}, {0xFE, 0xFF, 0xFF, 0xFF}},
        {uint16_t{0x1234}, {0x34, 0x12}},
        {nrbf::Char{u'\u20AC'}, {0xE2, 0x82, 0xAC}},
        {nrbf::Decimal{"-1.5"}, {4, '-', '1', '.', '5'}},
        // UTC kind in the top two bits.
        {nrbf::DateTime{5, 1}, {5, 0, 0, 0, 0, 0, 0, 0x40}},
        {1.0f, {0x00, 0x00, 0x80, 0x3F}},
        {true, {1}},
    };
    for (const Case& c : cases) {
        nrbf::Document doc;
        nrbf::Object obj("Box");
        // Declaring the member as Object makes the writer put out a typed record, whose first two
        // bytes are expected below.
        obj.Add("v", MemberType::Object(), c.value);
        doc.SetRoot(doc.Add(std::move(obj)));
        auto bytes = nrbf::Write(doc);
        ASSERT_TRUE(bytes.ok()) << bytes.error();
        // Code 8 opens the record and the primitive's type follows. For int32_t -2 the whole tail
        // is 8, 8, FE FF FF FF, 11, the second 8 being the type code of Int32.
        std::vector<uint8_t> want{8, static_cast<uint8_t>(*c.value.Primitive())};
        want.insert(want.end(), c.bytes.begin(), c.bytes.end());
        want.push_back(11);  // end of stream right after the only member
        // Without this, a file shorter than the expected tail would make the subtraction below
        // step back past its first byte.
        ASSERT_GE(bytes->size(), want.size());
        // Only the tail is compared. The header and class record before it are the business of the
        // record tests.
        EXPECT_TRUE(std::equal(want.begin(), want.end(), bytes->end() - want.size()))
            << c.value.KindName();
    }
}

// A char array is UTF-8 text of UTF-16 units, so a surrogate pair is one 4-byte character.
TEST(NrbfPrimitives, CharArraysCarrySurrogatePairs) {
    nrbf::Document doc;
    // The first two units are one character: 0xD83D and 0xDE82 combine to U+1F682, which is F0 9F
    // 9A 82 in UTF-8. Encoding each unit by itself would give three bytes for each instead.
    const std::vector<Value> chars{nrbf::Char{0xD83D}, nrbf::Char{0xDE82}, nrbf::Char{u'x'}};
    doc.SetRoot(nrbf::MakeArray(doc, MemberType::Primitive(PrimitiveType::Char), chars));
    auto bytes = nrbf::Write(doc);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    const std::vector<uint8_t> text{0xF0, 0x9F, 0x9A, 0x82, 'x', 11};
    EXPECT_TRUE(std::equal(text.begin(), text.end(), bytes->end() - text.size()));

    nrbf::Document back = RoundTrip(doc);
    // Three items must come back, not two, so the reader has to split the 4-byte character into
    // its two units again.
    EXPECT_EQ(back.FindArray(back.root.AsRef()->id)->items, chars);

    // A low surrogate with no high one before it has no UTF-8 form, so the write must fail and say
    // why.
    nrbf::Document lone;
    lone.SetRoot(nrbf::MakeArray(lone, MemberType::Primitive(PrimitiveType::Char),
                                 {nrbf::Char{0xDC00}, nrbf::Char{u'x'}}));
    EXPECT_NE(nrbf::Write(lone).error().find("lone surrogate"), std::string::npos);
}

// Values .NET would refuse or misread are refused at write time, naming the member.
TEST(NrbfPrimitives, WriterRefusesValuesThatDoNotFitTheirDeclaredType) {
    struct Case {
        const char* what;
        MemberType type;
        Value value;
        const char* error;
    };
    // Each error is only a part of the expected message; the first row also pins the member and
    // class names. The date is one tick past the largest that round-trips above. A lone Char
    // member has no neighbour to complete a surrogate pair, so half of one is refused. The last
    // row holds null, which shows that the declared type alone is enough to refuse the write.
    const Case cases[] = {
        {"width", MemberType::Primitive(PrimitiveType::Int32), int64_t{1},
         "member 'm' of Bad is declared Int32 but holds Int64"},
        {"string", MemberType::String(), int32_t{1}, "declared String but holds Int32"},
        {"null primitive", MemberType::Primitive(PrimitiveType::Byte), Value(),
         "declared Byte but holds null"},
        {"array", MemberType::PrimitiveArray(PrimitiveType::Int32), "text",
         "declared Int32[] but holds String"},
        {"date", MemberType::Primitive(PrimitiveType::DateTime),
         nrbf::DateTime{3155378976000000000ull, 0}, "DateTime out of range"},
        {"decimal", MemberType::Primitive(PrimitiveType::Decimal), nrbf::Decimal{"1e5"},
         "'1e5' is not a decimal"},
        {"char", MemberType::Primitive(PrimitiveType::Char), nrbf::Char{0xD800}, "lone surrogate"},
        {"library", MemberType::Class("Railwright.Orphan", ""), Value(), "has no library"},
    };
    for (const Case& c : cases) {
        nrbf::Document doc;
        nrbf::Object obj("Bad");
        obj.Add("m", c.type, c.value);
        doc.SetRoot(doc.Add(std::move(obj)));
        auto bytes = nrbf::Write(doc);
        ASSERT_FALSE(bytes.ok()) << c.what;
        EXPECT_NE(bytes.error().find(c.error), std::string::npos)
            << c.what << ": " << bytes.error();
    }
}

// Reading is lenient where .NET is: any non-zero byte is true.
TEST(NrbfPrimitives, AnyNonZeroBooleanByteReadsAsTrue) {
    // Written by hand because the writer puts out 1 for true and could not produce 0x7F. The
    // record is a class "Box" with id 1 and one member "b"; the bytes 0 and 1 declare it a
    // primitive Boolean, and 0x7F is its value.
    Bytes s;
    s.Header().U8(4).I32(1).Str("Box").I32(1).Str("b").U8(0).U8(1).U8(0x7F).End();
    auto doc = nrbf::Read(s.b);
    ASSERT_TRUE(doc.ok()) << doc.error();
    EXPECT_EQ(doc->FindObject(1)->members[0].value, Value(true));
}

}  // namespace
