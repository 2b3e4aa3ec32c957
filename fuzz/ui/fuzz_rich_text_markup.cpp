// Rich-text markup, delay tags and layout from arbitrary bytes: no crash, and the parse result is
// self-consistent (links inside the character list, source positions increasing and inside the text).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/uikit/RichTextMarkup.h"
#include "platform/uikit/TextLayout.h"
#include "platform/engine/TextCodec.h"
#include "ui/AdvanceTextPreprocessor.h"

// Takes the bytes through the stages in order: delay tags, code points, markup, layout. Each stage
// works on the previous one's result, and its output is checked before the next begins.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string raw(reinterpret_cast<const char*>(data), size);
  AdvanceTextPreprocessor preprocessor;
  std::string text = preprocessor.PreprocessText(raw);
  for (const auto& [position, seconds] : preprocessor.IntervalDic) {
    // Written as !(seconds >= 0) so that NaN is caught too. Position -1 is allowed.
    if (position < -1 || !(seconds >= 0) || seconds == HUGE_VALF) std::abort();
  }
  std::u32string points = Platform::Utf8ToCodePoints(text);
  Platform::MarkupResult parsed = Platform::ParseRichTextMarkup(points, 20);
  // Starting at -1 lets the first character come from index 0; after that an equal index fails as
  // well as a smaller one.
  int last = -1;
  for (const auto& c : parsed.characters) {
    if (c.sourceIndex <= last || c.sourceIndex >= static_cast<int>(points.size())) std::abort();
    // Just the upper bound is checked, so a negative index passes.
    if (c.linkIndex >= static_cast<int>(parsed.links.size())) std::abort();
    last = c.sourceIndex;
  }
  const int count = static_cast<int>(parsed.characters.size());
  for (const auto& link : parsed.links) {
    if (link.firstCharacterIndex < 0 || link.characterCount < 0 ||
        link.firstCharacterIndex + link.characterCount > count)
      std::abort();
  }
  std::vector<Platform::LayoutInput> input;
  for (const auto& c : parsed.characters) input.push_back({c.character, c.fontSize});
  Platform::LayoutSettings settings;
  settings.rect = {0, 0, 300, 200};
  Platform::LayoutResult layout = Platform::LayoutText(input, settings);
  // Layout must return one entry for each input character.
  if (static_cast<int>(layout.characters.size()) != count) std::abort();
  return 0;
}
