// The JSON object mapper: records to text in field order and back, exact floats, strict kinds, files.
#include "platform/engine/JsonMapper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/engine/testing/EngineTestSupport.h"

namespace Platform {
namespace {

// The gap between the two values makes the text show the enumerator's value and not its position:
// Fast is written as 2.
enum class Mode : int32_t { Off = 0, Fast = 2 };

struct Inner {
  int32_t count = 0;
  std::vector<float> samples;
  bool operator==(const Inner&) const = default;
  static void DescribeJson(JsonFields<Inner>& f) { f.Field("count", &Inner::count).Field("samples", &Inner::samples); }
};

// Holds one field for each kind of value the tests send through the mapper. A new field also has
// to go into operator==, DescribeJson and the text expected by the first test, or the round trip
// does not cover it.
struct Record {
  float speed = 1;
  double precise = 0;
  bool on = false;
  std::string name = "n";
  Mode mode = Mode::Off;
  Vector3 where;
  std::shared_ptr<Inner> inner;
  std::optional<int32_t> maybe;
  std::vector<Inner> list;
  uint8_t small = 0;
  bool operator==(const Record& o) const {
    // Compares the objects behind the two inner pointers, since reading a non-null value makes a
    // new Inner, so the pointers of a record and its round trip differ even when their contents
    // match.
    return speed == o.speed && precise == o.precise && on == o.on && name == o.name && mode == o.mode &&
           where == o.where && ((!inner && !o.inner) || (inner && o.inner && *inner == *o.inner)) && maybe == o.maybe &&
           list == o.list && small == o.small;
  }
  static void DescribeJson(JsonFields<Record>& f) {
    // This order is both the order of the keys in the text and the order in which fields are read,
    // whatever order the input has.
    f.Field("speed", &Record::speed)
        .Field("precise", &Record::precise)
        .Field("on", &Record::on)
        .Field("name", &Record::name)
        .Field("mode", &Record::mode)
        .Field("where", &Record::where)
        .Field("inner", &Record::inner)
        .Field("maybe", &Record::maybe)
        .Field("list", &Record::list)
        .Field("small", &Record::small);
  }
};

TEST(JsonMapperTest, WritesFieldsInDeclarationOrderWithShortestExactFloats) {
  Record r;
  r.speed = 0.1f;
  // Widened to double, 0.1f is about 0.10000000149, so the expected "0.1" shows that the digits
  // are chosen for a float.
  r.precise = 1.0 / 3;
  r.on = true;
  r.name = "雾 \"fog\"";
  r.mode = Mode::Fast;
  r.where = {1.5f, -2, 0.3f};
  r.list = {{3, {0.25f, 1e-7f}}};
  std::string text;
  ASSERT_TRUE(JsonMapper::ToJson(r, text));
  // An empty pointer and an empty optional are written as null rather than left out, and a whole
  // float keeps its fraction, as in -2.0.
  EXPECT_EQ(text,
            "{\"speed\":0.1,\"precise\":0.3333333333333333,\"on\":true,\"name\":\"雾 \\\"fog\\\"\",\"mode\":2,"
            "\"where\":{\"x\":1.5,\"y\":-2.0,\"z\":0.3},\"inner\":null,\"maybe\":null,"
            "\"list\":[{\"count\":3,\"samples\":[0.25,1e-07]}],\"small\":0}");
  Record back;
  ASSERT_TRUE(JsonMapper::FromJson(text, back));
  EXPECT_EQ(back, r);

  // Every float reads back to itself, across magnitudes.
  for (float f : {0.1f, 1.2f, 3.4028235e38f, 1.17549435e-38f, 1e-45f, -0.0f, 16777217.0f, 0.3f * 3}) {
    Record one;
    // The list holds the largest float, the smallest normal one and a subnormal. The literal
    // 16777217 is 2^24 + 1, which a float cannot hold, so the value tested there is 16777216.
    one.speed = f;
    ASSERT_TRUE(JsonMapper::ToJson(one, text));
    Record read;
    ASSERT_TRUE(JsonMapper::FromJson(text, read));
    // Compares bits because -0.0f == 0.0f is true, so a lost sign would pass a plain comparison.
    EXPECT_EQ(std::bit_cast<uint32_t>(read.speed), std::bit_cast<uint32_t>(f)) << text;
  }
  std::string pretty;
  ASSERT_TRUE(JsonMapper::ToJson(Inner{1, {}}, pretty, true));
  EXPECT_EQ(pretty, "{\n    \"count\": 1,\n    \"samples\": []\n}");
}

TEST(JsonMapperTest, ReadsKnownKeysKeepsMissingOnesAndChangesNothingOnAnyError) {
  Record r;
  r.name = "kept";
  r.speed = 7;
  // The input starts with a byte-order mark, which Parse skips. r.inner is null here, so its Inner
  // starts from defaults before count is read, and 255 is the largest value small accepts.
  ASSERT_TRUE(JsonMapper::FromJsonOverwrite(
      "\xEF\xBB\xBF{\"speed\":2,\"unknown\":[1,2],\"inner\":{\"count\":4},\"maybe\":9,\"small\":255}", r));
  EXPECT_EQ(r.speed, 2);
  EXPECT_EQ(r.name, "kept") << "a missing key leaves its field";
  ASSERT_NE(r.inner, nullptr);
  EXPECT_EQ(r.inner->count, 4);
  EXPECT_EQ(r.maybe, 9);
  EXPECT_EQ(r.small, 255);

  const Record before = r;
  struct Row {
    const char* text;
    const char* message;
  };
  // The three bad values for small take the three number branches of the integer reader: 256 is
  // unsigned, -1 is signed, and 256.0 is a double that must be below 2^8. In the same way
  // 2147483648.0 equals 2^31, the first value past int32_t. Paths grow from the inside out as each
  // level adds its field name or index, while a failure at the top, as for [1], has no path.
  const Row rows[] = {
      {"{\"speed\":\"fast\"}", "speed: expected a number, got a string"},
      {"{\"speed\":1e300}", "speed: number out of a float's range"},
      {"{\"on\":1}", "on: expected true or false, got a number"},
      {"{\"small\":256}", "small: integer out of range"},
      {"{\"small\":-1}", "small: integer out of range"},
      {"{\"small\":256.0}", "small: integer out of range"},
      {"{\"inner\":{\"count\":2147483648.0}}", "inner.count: integer out of range"},
      {"{\"mode\":1.5}", "mode: expected an integer, got a fraction"},
      {"{\"list\":[{\"count\":1},{\"samples\":[1,\"x\"]}]}", "list[1].samples[1]: expected a number, got a string"},
      {"{\"where\":{\"y\":null}}", "where.y: expected a number, got null"},
      {"{\"speed\":3,\"name\":7}", "name: expected a string, got a number"},
      {"[1]", "expected an object, got an array"},
      {"{\"speed\":", "not JSON"},
      {"", "not JSON"},
  };
  for (const Row& row : rows) {
    JsonStatus s = JsonMapper::FromJsonOverwrite(row.text, r);
    EXPECT_FALSE(s) << row.text;
    // Only the start of the message is compared, so text that follows "not JSON" may vary.
    EXPECT_EQ(s.Message().substr(0, std::string(row.message).size()), row.message) << row.text;
    // The row with speed 3 and name 7 matters most here: speed is read before name fails, but into
    // the copy, so r.speed stays 2.
    EXPECT_EQ(r, before) << "the record is untouched: " << row.text;
  }
}

TEST(JsonMapperTest, RefusesNumbersJsonCannotCarry) {
  Record r;
  r.where.y = std::nanf("");
  std::string text = "unchanged";
  JsonStatus s = JsonMapper::ToJson(r, text);
  EXPECT_FALSE(s);
  EXPECT_EQ(s.Message(), "where.y: not a finite number (JSON has no NaN or infinity)");
  // ToJson assigns the text only after the whole record has been written, so a failure leaves the
  // caller's string alone.
  EXPECT_EQ(text, "unchanged");
  // where is written before list, so a NaN left here would end the write before it reached the
  // infinity below.
  r.where.y = 0;
  r.list = {{1, {INFINITY}}};
  EXPECT_EQ(JsonMapper::ToJson(r, text).Message(), "list[0].samples[0]: not a finite number (JSON has no NaN or infinity)");
}

TEST(JsonMapperTest, FilesAreWrittenWholeWithOrWithoutAByteOrderMark) {
  Testing::ScratchDir dir;
  const auto path = dir.Path() / "settings.json";
  ASSERT_TRUE(JsonMapper::WriteFile(path, "{\"a\":1}", true));
  std::ifstream raw(path, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration. The stream is
  // binary so that the bytes are compared as stored.
  std::string bytes((std::istreambuf_iterator<char>(raw)), {});
  EXPECT_EQ(bytes, "\xEF\xBB\xBF{\"a\":1}");
  std::string text;
  ASSERT_TRUE(JsonMapper::ReadFile(path, text));
  EXPECT_EQ(text, "{\"a\":1}");
  // Writes over the existing file, so the old mark and the longer old text must both be gone.
  ASSERT_TRUE(JsonMapper::WriteFile(path, "{}", false));
  ASSERT_TRUE(JsonMapper::ReadFile(path, text));
  EXPECT_EQ(text, "{}");
  // Only the file itself is left behind (no temporary).
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.Path())) ++entries;
  EXPECT_EQ(entries, 1);

  JsonStatus missingFolder = JsonMapper::WriteFile(dir.Path() / "no" / "such.json", "{}", true);
  EXPECT_FALSE(missingFolder);
  EXPECT_NE(missingFolder.Message().find("No such file or directory"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "no")) << "the folder is not created";
  EXPECT_FALSE(JsonMapper::ReadFile(dir.Path() / "absent.json", text));
}

}  // namespace
}  // namespace Platform
