// The JSON object mapper over arbitrary text, into a record with every kind it supports (easing curves
// included): no crash, a failed read leaves the record as it was, and whatever reads writes back and
// reads again to the same record.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/JsonMapper.h"
#include "platform/uikit/AnimationCurveJson.h"

namespace {

struct Item {
  int16_t small = 0;
  std::vector<double> values;
  bool operator==(const Item&) const = default;
  static void DescribeJson(Platform::JsonFields<Item>& f) { f.Field("small", &Item::small).Field("values", &Item::values); }
};

struct Everything {
  bool flag = false;
  int32_t count = 0;
  uint64_t big = 0;
  float ratio = 1;
  std::string text;
  Platform::Vector3 where;
  Platform::AnimationCurve curve;
  std::shared_ptr<Platform::AnimationCurve> maybeCurve;
  std::optional<Item> item;
  std::vector<Item> items;
  bool operator==(const Everything& o) const {
    auto same = [](const auto& a, const auto& b) { return (!a && !b) || (a && b && *a == *b); };
    return flag == o.flag && count == o.count && big == o.big && Bits(ratio) == Bits(o.ratio) && text == o.text &&
           where == o.where && curve == o.curve && same(maybeCurve, o.maybeCurve) && item == o.item &&
           items == o.items;
  }
  static uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }
  static void DescribeJson(Platform::JsonFields<Everything>& f) {
    f.Field("flag", &Everything::flag)
        .Field("count", &Everything::count)
        .Field("big", &Everything::big)
        .Field("ratio", &Everything::ratio)
        .Field("text", &Everything::text)
        .Field("where", &Everything::where)
        .Field("curve", &Everything::curve)
        .Field("maybeCurve", &Everything::maybeCurve)
        .Field("item", &Everything::item)
        .Field("items", &Everything::items);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Everything record;
  record.text = "before";
  const Everything before = record;
  if (!Platform::JsonMapper::FromJsonOverwrite(text, record)) {
    if (!(record == before)) std::abort();
    return 0;
  }
  std::string written;
  if (!Platform::JsonMapper::ToJson(record, written)) std::abort();  // whatever reads is writable
  Everything again;
  if (!Platform::JsonMapper::FromJson(written, again)) std::abort();
  // -0.0 and 0.0 compare equal as values but differ in bits; curves keep exact values.
  std::string rewritten;
  if (!Platform::JsonMapper::ToJson(again, rewritten) || rewritten != written) std::abort();
  return 0;
}
