// The utilities: gzip, MD5 and SHA-1 vectors, hex, byte sizes, formatting, lists, the local address walk.
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "assets/util/GZip.h"
#include "assets/util/HashTool.h"
#include "assets/util/MD5Tool.h"
#include "assets/util/StringHelper.h"
#include "platform/engine/testing/EngineTestSupport.h"

namespace {

using Platform::ScriptBytes;

std::vector<uint8_t> Gzip(const std::string& text) {
  z_stream z{};
  // Adding 16 to the window bits selects the gzip wrapper, the same setting Inflate uses to read
  // it.
  deflateInit2(&z, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // The bound lets one Z_FINISH call take the whole text; total_out then gives the real length.
  std::vector<uint8_t> out(deflateBound(&z, text.size()) + 32);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

ScriptBytes Of(const std::vector<uint8_t>& v) { return ScriptBytes(v); }
ScriptBytes Of(const std::string& s) { return ScriptBytes(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }

TEST(GZipTest, InflatesMembersAndFailsOnBadTruncatedOrOversizedData) {
  // Compressed empty text is still a complete member, so it yields no bytes and no error, unlike
  // the zero-length input among the bad cases.
  EXPECT_EQ(GZip::Inflate(Gzip("").data(), Gzip("").size()), std::vector<uint8_t>{});
  std::vector<uint8_t> two = Gzip("中文 and ");
  std::vector<uint8_t> b = Gzip("more");
  // Two members back to back must come out as one text.
  two.insert(two.end(), b.begin(), b.end());
  std::vector<uint8_t> out = GZip::Inflate(two.data(), two.size());
  EXPECT_EQ(std::string(out.begin(), out.end()), "中文 and more");

  std::vector<uint8_t> whole = Gzip(std::string(100000, 'x'));
  // "truncated" loses the 8-byte trailer and the end of the compressed data, while "header only"
  // keeps just the 10 header bytes. "garbage behind" adds two bytes, so it is the magic number
  // check that fails and not the count. "corrupt" flips a middle byte and also a byte of the
  // stored CRC, so the checksum fails even if the data still decodes.
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
  } bad[] = {
      {"not gzip", {'h', 'e', 'l', 'l', 'o'}},
      {"empty", {}},
      {"truncated", std::vector<uint8_t>(whole.begin(), whole.end() - 10)},
      {"header only", std::vector<uint8_t>(whole.begin(), whole.begin() + 10)},
      {"garbage behind", [&] { auto v = whole; v.push_back('!'); v.push_back('!'); return v; }()},
      {"corrupt", [&] { auto v = whole; v[v.size() / 2] ^= 0xff; v[v.size() - 5] ^= 0xff; return v; }()},
  };
  for (const Case& c : bad) EXPECT_THROW(GZip::Inflate(c.data.data(), c.data.size()), std::runtime_error) << c.name;
  // The cap: 100000 bytes of output refused under a 99999-byte limit.
  EXPECT_THROW(GZip::Inflate(whole.data(), whole.size(), 99999), std::runtime_error);
  // The limit is inclusive: output of exactly maxOutput bytes is accepted.
  EXPECT_EQ(GZip::Inflate(whole.data(), whole.size(), 100000).size(), 100000u);
}

TEST(GZipTest, TheTaskCompletesOnTheMainThreadWithTextOrTheError) {
  Platform::Testing::SteppedEngine se;
  auto ok = GZip::DecompressBytesAsync(Of(Gzip("héllo")));
  auto empty = GZip::DecompressBytesAsync(Of(Gzip("")));
  auto bad = GZip::DecompressBytesAsync(Of(std::string("plain text")));
  // The deadline turns a completion that never arrives into a failed assertion instead of an
  // endless loop.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!(ok.IsCompleted() && empty.IsCompleted() && bad.IsCompleted()) && std::chrono::steady_clock::now() < deadline) {
    se.Step(0.001);  // the worker's completion reaches the main thread's queue
    std::this_thread::yield();
  }
  ASSERT_TRUE(ok.IsCompleted() && empty.IsCompleted() && bad.IsCompleted());
  EXPECT_EQ(ok.GetResult(), "héllo");
  EXPECT_EQ(empty.GetResult(), "");
  // The exception caught on the worker thread is thrown again when the result is read.
  EXPECT_THROW(bad.GetResult(), std::runtime_error);
}

TEST(DigestTest, Md5OfTextsAndFilesAgreeWithTheRfcVectors) {
  Platform::Testing::ScratchDir dir;
  // The 80-character text is longer than MD5's 64-byte block. The empty one covers an Update of
  // size 0 and a file whose first read already reports the end.
  struct Vector {
    std::string text, md5;
  } vectors[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Vector& v : vectors) {
    EXPECT_EQ(StringHelper::EncryptString(v.text), v.md5);
    auto path = dir.Path() / "f.bin";
    // The unnamed stream is closed at the end of this statement, so the hash reads the complete
    // file. Opening it again in the next round replaces the old contents.
    std::ofstream(path, std::ios::binary) << v.text;
    EXPECT_EQ(MD5Tool::MD5File(path.string()), v.md5);
  }
  // Read-only opening: a file without write permission hashes too.
  auto ro = dir.Path() / "ro.bin";
  std::ofstream(ro, std::ios::binary) << "abc";
  std::filesystem::permissions(ro, std::filesystem::perms::owner_read);
  EXPECT_EQ(MD5Tool::MD5File(ro.string()), "900150983cd24fb0d6963f7d28e17f72");
  std::string missing = (dir.Path() / "missing.bin").string();
  try {
    MD5Tool::MD5File(missing);
    // Reached when nothing was thrown; without it a missing exception would pass unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "md5file() fail, error:Could not find file '" + missing + "'");
  }
}

TEST(DigestTest, Sha1DropsLeadingZerosPerByte) {
  // The usual SHA-1 text of "abc" contains 4706816A. The byte 06 loses its zero, so 476816A and 39
  // characters remain.
  EXPECT_EQ(HashTool::GetSha1(Of(std::string("abc"))), "A9993E36476816ABA3E25717850C26C9CD0D89D");
  // The bytes 0D, 07 and 09 each lose a zero, which leaves 37 characters.
  EXPECT_EQ(HashTool::GetSha1(Of(std::string(""))), "DA39A3EE5E6B4BD3255BFEF95601890AFD879");
  // An absent input gives "", while the empty input above has a digest of its own.
  EXPECT_EQ(HashTool::GetSha1(std::nullopt), "");
}

TEST(StringHelperTest, HexToBytes) {
  EXPECT_EQ(*StringHelper::HexToBytes("0aFF").data, (std::vector<uint8_t>{0x0a, 0xff}));
  // The text is split into the pairs " A" and "0 ", so the blanks pad single digits and do not
  // separate bytes.
  EXPECT_EQ(*StringHelper::HexToBytes(" A0 ").data, (std::vector<uint8_t>{0x0a, 0x00}));
  EXPECT_EQ(StringHelper::HexToBytes("").Size(), 0u);
  try {
    StringHelper::HexToBytes("abc");
    ADD_FAILURE();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "The binary key cannot have an odd number of digits: abc");
  }
  // All four have even length, so it is the digit check that rejects them: signs, an "x" and a
  // pair of blanks are not hex numbers.
  for (const char* bad : {"zz", "  ", "+a", "0x"}) EXPECT_THROW(StringHelper::HexToBytes(bad), std::invalid_argument) << bad;
}

TEST(StringHelperTest, ByteLengthTexts) {
  // The cases sit on both sides of each unit's limit. 1048575 stays in KB although it rounds to
  // 1024.00, and 2^40 stays in G because no larger unit exists.
  struct Case {
    int64_t n;
    const char* text;
  } cases[] = {{0, "0.00B"},           {512, "512.00B"},        {1023, "1023.00B"},       {-5, "-5.00B"},
               {1024, "1.00KB"},       {1536, "1.50KB"},        {1048575, "1024.00KB"},   {1048576, "1.00M"},
               {3407872, "3.25M"},     {1073741824, "1.00G"},   {int64_t{1} << 40, "1024.00G"}};
  for (const Case& c : cases) EXPECT_EQ(StringHelper::ConvertByteLength(c.n), c.text) << c.n;
}

TEST(StringHelperTest, FmtListsAndBytes) {
  using Platform::ScriptValue;
  // Covers a repeated index, escaped braces, and two placeholders with nothing between them.
  EXPECT_EQ(StringHelper::Fmt("{0}/{1} {0} {{x}} {2}{3}", {ScriptValue(3), ScriptValue("a"), ScriptValue(true), ScriptValue(1.5)}),
            "3/a 3 {x} True1.5");
  EXPECT_EQ(StringHelper::Fmt("{0}", {ScriptValue(nullptr)}), "");
  // With one argument, "{1}" is the first index out of range; the others fail as malformed
  // patterns.
  for (const char* bad : {"{1}", "{", "}", "{x}", "{-1}"}) {
    EXPECT_THROW(StringHelper::Fmt(bad, {ScriptValue(1)}), std::invalid_argument) << bad;
  }
  // The comma follows every item, the last included, so an empty list gives an empty text.
  EXPECT_EQ(StringHelper::ListToString(std::vector<int>{1, 2, 3}), "1,2,3,");
  EXPECT_EQ(StringHelper::ListToString(std::vector<std::string>{}), "");
  // One character becomes two bytes, which shows that the UTF-8 form is returned.
  EXPECT_EQ(*StringHelper::ToUtf8("é").data, (std::vector<uint8_t>{0xc3, 0xa9}));
  EXPECT_EQ(*StringHelper::ToBytes("é").data, *StringHelper::ToByteArray("é").data);
}

TEST(StringHelperTest, FirstIpv4LogsIpv6AndSkipsIt) {
  Platform::Testing::LogCapture log;
  // The second IPv4 address must not be chosen: list order decides.
  EXPECT_EQ(StringHelper::FirstIpv4({{true, "fe80::1"}, {false, "192.168.1.7"}, {false, "10.0.0.2"}}), "192.168.1.7");
  EXPECT_TRUE(log.Contains("fe80::1"));
  // With IPv6 alone the walk runs to its end and returns "", as it does for an empty list.
  EXPECT_EQ(StringHelper::FirstIpv4({{true, "::1"}}), "");
  EXPECT_EQ(StringHelper::FirstIpv4({}), "");
}

}  // namespace
