/*
 * Publishes a small class family to scripts and implements the members that are not inline in the
 * header. RegisterTestBindings hands its binder to BindTestWidget, which describes an enum, a base
 * class and a derived class in chained calls. Construction and destruction maintain static
 * counters that the same table exposes, so a script can observe how many objects live. Failures
 * leave the methods as C++ exceptions, except in TryParse, which turns them into a false result.
 */
#include "platform/script/testing/TestWidget.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "platform/script/Binder.h"

namespace Sample {

int Widget::liveCount = 0;
std::atomic<int64_t> Widget::total{0};
std::string Widget::label = "widgets";

// The two shorter constructors delegate here, so an object is counted once whichever of them is
// used. The serial is the value after the increment: with total at 0 the first widget gets 1, the
// next 2.
Widget::Widget(std::string name_, int32_t id_) : id(id_), name(std::move(name_)), serial(++total) { ++liveCount; }
// Leaves total alone, so destroying a widget does not free its serial for reuse.
Widget::~Widget() { --liveCount; }

// Returns false for text that is no int or does not fit one, because std::stoi reports both by
// throwing. outValue is written on success only.
bool Widget::TryParse(const std::string& text, int32_t& outValue) const {
  try {
    size_t used = 0;
    int v = std::stoi(text, &used);
    // std::stoi stops at the first character it cannot use: for "12x" it yields 12 with used = 2,
    // and the size of 3 exposes the leftover.
    if (used != text.size()) return false;
    outValue = v;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Works on what the parameters hold on entry: empty text, no bytes and 0 come back as "filled",
// the bytes 1 and 2, and 5.
void Widget::Fill(std::string& text, std::optional<Platform::ScriptBytes>& bytes, int64_t& big) const {
  // Out parameters start from the type's default whatever the script's box held.
  text += "filled";
  // Bytes that are already present stay untouched.
  if (!bytes) bytes.emplace(std::vector<uint8_t>{1, 2});
  big += 5;
}

// Reverses a copy, so the caller's bytes keep their order.
Platform::ScriptBytes Widget::Reverse(const Platform::ScriptBytes& bytes) const {
  std::vector<uint8_t> out(bytes.Bytes(), bytes.Bytes() + bytes.Size());
  std::reverse(out.begin(), out.end());
  return Platform::ScriptBytes(std::move(out));
}

std::vector<int32_t> Widget::Range(int32_t n) const {
  // A negative n is raised to 0 before the cast, since -1 as size_t would ask for an enormous
  // vector. Range(3) gives 0, 1, 2.
  std::vector<int32_t> out(static_cast<size_t>(std::max(n, 0)));
  std::iota(out.begin(), out.end(), 0);
  return out;
}

int32_t Widget::Sum(const std::vector<int32_t>& values) const {
  return std::accumulate(values.begin(), values.end(), 0);
}

void Widget::Throw(const std::string& message) const { throw std::runtime_error(message); }

int32_t Widget::Counted(int32_t x) const {
  // Counted before the check, so the call that throws is included in countedCalls.
  ++countedCalls;
  if (x == 777) throw std::runtime_error("counted 777");
  return x;
}

void Widget::SetSize(int32_t size) {
  // Checked before the assignment, so a refused size leaves the previous one in place.
  if (size < 0) throw std::out_of_range("size must not be negative");
  m_size = size;
}

// The list is created on the first call and shared by later ones. Its shared pointers keep the
// widgets alive for as long as they stay in it.
std::vector<std::shared_ptr<Widget>>& Widget::Kept() {
  static std::vector<std::shared_ptr<Widget>> kept;
  return kept;
}

void BindTestWidget(Platform::Binder& binder) {
  binder.Enum<Color>("Sample.Color").Value("Red", Color::Red).Value("Green", Color::Green).Value("Blue", Color::Blue);
  binder.Class<Base>("Sample.Base")
      .Method("Kind", &Base::Kind)
      .Method("BaseName", &Base::BaseName)
      .Field("baseValue", &Base::baseValue);
  // The casts on Describe and Put pick one overload each, as the bare member name would be
  // ambiguous. Out positions count from 1: Out{2} marks outValue of TryParse, and Out{1, 2, 3}
  // covers the three parameters of Fill. Liveness reads the flag that Destroy sets. KeptAt relies
  // on at() to throw for a bad index; a negative one becomes a huge size_t and is refused the same
  // way.
  binder.Class<Widget>("Sample.Widget")
      .Base<Base>()
      .Liveness([](const Widget& w) { return !w.destroyed; })
      .Constructor<>()
      .Constructor<int32_t>()
      .Constructor<std::string, int32_t>()
      .Method("Add", &Widget::Add)
      .Method("Counted", &Widget::Counted)
      .ReadonlyStaticProperty("countedCalls", [] { return Widget::countedCalls; })
      .Method("Describe", static_cast<std::string (Widget::*)(int32_t) const>(&Widget::Describe))
      .Method("Describe", static_cast<std::string (Widget::*)(const std::string&) const>(&Widget::Describe))
      .Method("Describe", static_cast<std::string (Widget::*)(const Widget&) const>(&Widget::Describe))
      .Method("Put", static_cast<std::string (Widget::*)(int32_t)>(&Widget::Put))
      .Method("Put", static_cast<std::string (Widget::*)(int64_t)>(&Widget::Put))
      .Method("Put", static_cast<std::string (Widget::*)(float)>(&Widget::Put))
      .Method("Put", static_cast<std::string (Widget::*)(double)>(&Widget::Put))
      .Method("TryParse", &Widget::TryParse, Platform::Out{2})
      .Method("Swap", &Widget::Swap)
      .Method("Fill", &Widget::Fill, Platform::Out{1, 2, 3})
      .Method("Twice64", &Widget::Twice64)
      .Method("Max64", &Widget::Max64)
      .Method("Reverse", &Widget::Reverse)
      .Method("Range", &Widget::Range)
      .Method("Sum", &Widget::Sum)
      .Method("Echo", &Widget::Echo)
      .Method("Mix", &Widget::Mix)
      .Method("Self", &Widget::Self)
      .Method("AsBase", &Widget::AsBase)
      .Method("GetChild", &Widget::GetChild)
      .Method("Throw", &Widget::Throw)
      .Method("CallBack", &Widget::CallBack)
      .Method("Fire", &Widget::Fire)
      .Method("Done", &Widget::Done)
      .Method("ApplyTransform", &Widget::ApplyTransform)
      .Method("Destroy", &Widget::Destroy)
      .Method("Scaled", [](const Widget& w, int32_t factor) { return w.id * factor; })
      .StaticMethod("Make", &Widget::Make)
      .StaticMethod("Keep", &Widget::Keep)
      .StaticMethod("KeptAt", [](int32_t i) { return Widget::Kept().at(static_cast<size_t>(i)); })
      .Field("id", &Widget::id)
      .Field("name", &Widget::name)
      .ReadonlyField("serial", &Widget::serial)
      .Field("child", &Widget::child)
      .Property("size", &Widget::GetSize, &Widget::SetSize)
      .ReadonlyProperty("kind", [](const Widget& w) { return w.Kind(); })
      .StaticField("label", &Widget::label)
      .StaticField("total", &Widget::total)
      .ReadonlyStaticField("limit", &Widget::kLimit)
      .ReadonlyStaticProperty("live", [] { return Widget::liveCount; })
      .Field("Changed", &Widget::Changed)
      .Field("OnDone", &Widget::OnDone)
      .Field("Transform", &Widget::Transform);
}

void RegisterTestBindings(Platform::Binder& binder) { BindTestWidget(binder); }

}  // namespace Sample
