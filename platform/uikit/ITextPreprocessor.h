#pragma once
// The rich text's preprocessor hook: takes the raw text and returns the text to be parsed. The rich text
// runs it on every parse. Main thread only.
#include <string>

namespace Platform {

class ITextPreprocessor {
 public:
  virtual ~ITextPreprocessor() = default;
  virtual std::string PreprocessText(const std::string& text) = 0;
};

}  // namespace Platform
