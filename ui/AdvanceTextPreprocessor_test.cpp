/*
 * Checks the stripping of delay tags in two ways. A table of worked texts covers the tag grammar,
 * the keys and numbers outside a float's range, comparing the whole pause map each time. Random
 * texts then go through both the preprocessor and a plain reference that searches from the start
 * after every removal; text and map must agree, which guards the preprocessor's shortcut of
 * resuming near the removed tag.
 */
#include "ui/AdvanceTextPreprocessor.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct Case {
  std::string input;
  std::string output;
  std::map<int, float> pauses;
};

TEST(AdvanceTextPreprocessorTest, StripsTagsAndRecordsPausesByPosition) {
  // Fifty nines are about 1e50, above the float maximum of about 3.4e38; tiny is 1e-61, below the
  // smallest float.
  const std::string nines(50, '9');
  const std::string tiny = "0." + std::string(60, '0') + "1";
  // In "a<<1>2>b" the inner tag starts at index 2 and gets key 1. That leaves "a<2>b", whose tag
  // starts at index 1 and gets key 0.
  const Case cases[] = {
      {"Hello<1.5> world", "Hello world", {{4, 1.5f}}},
      {"<2>abc", "abc", {{-1, 2.0f}}},
      {"ab<1><2>c", "abc", {{1, 2.0f}}},  // the later tag after the same character wins
      {"<.5>x<5.>", "<.5>x<5.>", {}},
      {"<b>Hi</b><1>", "<b>Hi</b>", {{8, 1.0f}}},  // other markup counts
      {"你好<0.5>世界", "你好世界", {{1, 0.5f}}},  // characters, not bytes
      {"a<1>b<0.25>c", "abc", {{0, 1.0f}, {1, 0.25f}}},
      {"a<<1>2>b", "ab", {{1, 1.0f}, {0, 2.0f}}},  // removing a tag can form a new one
      {"<1.25>", "", {{-1, 1.25f}}},
      {"x<3>", "x", {{0, 3.0f}}},
      {"<12a> <1 > <-1> <1.5.2>", "<12a> <1 > <-1> <1.5.2>", {}},
      {"a<" + nines + ">b", "ab", {}},  // not a finite float: removed, no pause
      {"a<" + nines + "><1>b", "ab", {{0, 1.0f}}},
      {"a<" + nines + ".5>b<2>", "ab", {{1, 2.0f}}},
      {"a<1><" + nines + ">b", "ab", {{0, 1.0f}}},  // no pause: the earlier one stands
      {"a<" + tiny + ">b", "ab", {{0, 0.0f}}},
      {"", "", {}},
  };
  for (const Case& c : cases) {
    AdvanceTextPreprocessor p;
    p.IntervalDic[99] = 9;  // refilled, not merged
    EXPECT_EQ(p.PreprocessText(c.input), c.output) << c.input;
    EXPECT_EQ(p.IntervalDic, c.pauses) << c.input;
  }
}

// The same rules, restarting every search at the start of the text.
std::string NaivePreprocess(std::string s, std::map<int, float>& pauses) {
  pauses.clear();
  for (;;) {
    bool found = false;
    for (size_t i = 0; i < s.size() && !found; ++i) {
      if (s[i] != '<') continue;
      size_t j = i + 1;
      while (j < s.size() && isdigit(static_cast<unsigned char>(s[j]))) ++j;
      if (j == i + 1) continue;
      if (j + 1 < s.size() && s[j] == '.' && isdigit(static_cast<unsigned char>(s[j + 1]))) {
        ++j;
        while (j < s.size() && isdigit(static_cast<unsigned char>(s[j]))) ++j;
      }
      if (j >= s.size() || s[j] != '>') continue;
      // std::stof throws on a number too large for a float. The random texts have at most 23
      // characters, so at most 21 digits, and stay far below that limit.
      float v = std::stof(s.substr(i + 1, j - i - 1));
      pauses[static_cast<int>(i) - 1] = v;
      s.erase(i, j + 1 - i);
      found = true;
    }
    if (!found) return s;
  }
}

TEST(AdvanceTextPreprocessorTest, MatchesRestartFromTheBeginningOnRandomText) {
  std::mt19937 rng(12345);
  // Characters listed twice are drawn twice as often as a and b, so whole and nested tags turn up
  // even in short texts.
  const char alphabet[] = "<<>>1122..ab";
  for (int iteration = 0; iteration < 3000; ++iteration) {
    std::string s;
    int len = static_cast<int>(rng() % 24);
    // The 1 taken off leaves out the literal's terminating zero.
    for (int k = 0; k < len; ++k) s.push_back(alphabet[rng() % (sizeof(alphabet) - 1)]);
    std::map<int, float> expected;
    std::string want = NaivePreprocess(s, expected);
    AdvanceTextPreprocessor p;
    ASSERT_EQ(p.PreprocessText(s), want) << s;
    ASSERT_EQ(p.IntervalDic, expected) << s;
  }
}

}  // namespace
