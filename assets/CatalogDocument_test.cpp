// The catalog document: numbers survive a read and a write with their values (the reader's own
// full-precision conversion got some wrong), and unreadable numbers are errors naming their place.
#include "assets/CatalogDocument.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

std::string RoundTrip(const std::string& number) {
  auto doc = CatalogDocument::Parse("{\"n\":" + number + "}");
  const std::string out = doc->Write();
  const std::string head = "{\n  \"n\": ";
  return out.substr(head.size(), out.size() - head.size() - 2);
}

TEST(CatalogDocument, NumbersKeepTheirValues) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"0e46", "0.0"},  // was -1.8928834978668397e-270
      {"0.000e12", "0.0"},
      {"-0.0", "-0.0"},
      {"0.1", "0.1"},
      {"1.5", "1.5"},
      {"2.2250738585072014e-308", "2.2250738585072014e-308"},
      {"5e-324", "5e-324"},
      {"1e-400", "0.0"},
      {"1.7976931348623157e308", "1.7976931348623157e308"},
      {"123", "123"},
      {"-2147483648", "-2147483648"},
      {"-2147483649", "-2147483649"},
      {"4294967296", "4294967296"},
      {"18446744073709551615", "18446744073709551615"},
      {"18446744073709551616", "18446744073709553000.0"},
      {"-9223372036854775809", "-9223372036854776000.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundTrip(c.in), c.out) << c.in;
}

TEST(CatalogDocument, UnreadableNumbersAreErrorsWithTheirOffset) {
  for (const char* text : {"{\"n\":1e400}", "{\"n\":-1e309}", "{\"n\":01}", "{\"n\":1.}"}) {
    try {
      CatalogDocument::Parse(text);
      ADD_FAILURE() << text << " was accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(" at offset "), std::string::npos) << e.what();
    }
  }
}

}  // namespace
