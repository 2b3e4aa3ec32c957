#pragma once
// Strips inline delay tags ("<1.5>": a pause of 1.5 s) from a typewriter text and records each pause by
// the position of the character before it. Main thread only.
//
// A tag is '<', ASCII digits, optionally '.' and digits, '>'. The key is the code point index, in the text
// with the earlier tags already removed, of the character just before the tag (other markup counts; a tag
// at the start gives -1); a later tag at the same position overwrites. A tag whose number does not parse
// as a finite float (too many digits) is removed from the text like any other and records no pause; one
// too small for a float is a pause of 0.
#include <map>
#include <string>

#include "platform/uikit/ITextPreprocessor.h"

class AdvanceTextPreprocessor : public Platform::ITextPreprocessor {
 public:
  // Position -> pause in seconds; refilled by every PreprocessText.
  std::map<int, float> IntervalDic;

  std::string PreprocessText(const std::string& text) override;
};
