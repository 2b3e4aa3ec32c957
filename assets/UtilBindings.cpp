// Bindings of the utilities (global namespace) and the catalog rewriter.
#include "assets/AssetCatalog.h"
#include "assets/BindingParts.h"
#include "assets/util/GZip.h"
#include "assets/util/HashTool.h"
#include "assets/util/MD5Tool.h"
#include "assets/util/QXObjectExtension.h"
#include "assets/util/ScreenShot.h"
#include "assets/util/StringHelper.h"
#include "platform/script/Binder.h"
#include "platform/script/PlatformBindings.h"

namespace {

using Platform::ScriptClass;

// Scripts hand over the class as a value at run time, so the component type is looked up by its
// typeId instead of being a template argument. Returns the first component that casts to the type,
// or adds a new one. The object is checked for null before anything else.
Platform::Component* GetOrAddOfType(Platform::GameObject* go, const ScriptClass& cls) {
  if (!go) throw std::invalid_argument("QXObjectExtension.GetOrAddComponent: the object is null");
  const Platform::detail::ComponentType* type = Platform::detail::FindComponentType(cls.typeId);
  // A class can be bound to scripts without being a component, and such a class ends here with a
  // script type error.
  if (!type) throw Platform::ScriptTypeError(cls.name + " is not a component type");
  for (const auto& c : go->Components())
    if (type->cast(c.get())) return c.get();
  // Tested only after the search, so a type that scripts cannot add is still returned when the
  // object already has one.
  if (!type->add) throw Platform::ScriptTypeError(cls.name + " cannot be added by scripts");
  return type->add(*go);
}

}  // namespace

// Most classes here only carry static functions. ScreenShot is a component with an instance
// method, so it goes through BindComponent. GetOrAddComponent is bound to the local helper above,
// which takes the class as an argument.
void BindUtilities(Platform::Binder& b) {
  b.Class<GZip>("GZip").Constructor<>().StaticMethod("DecompressBytesAsync", &GZip::DecompressBytesAsync);
  b.Class<MD5Tool>("MD5Tool").Constructor<>().StaticMethod("MD5File", &MD5Tool::MD5File);
  b.Class<HashTool>("HashTool").Constructor<>().StaticMethod("GetSha1", &HashTool::GetSha1);
  b.Class<StringHelper>("StringHelper")
      .Constructor<>()
      .StaticMethod("ToBytes", &StringHelper::ToBytes)
      .StaticMethod("ToByteArray", &StringHelper::ToByteArray)
      .StaticMethod("ToUtf8", &StringHelper::ToUtf8)
      .StaticMethod("HexToBytes", &StringHelper::HexToBytes)
      .StaticMethod("Fmt", &StringHelper::Fmt)
      .StaticMethod("ConvertByteLength", &StringHelper::ConvertByteLength)
      .StaticMethod("EncryptString", &StringHelper::EncryptString)
      .StaticMethod("GetIp", &StringHelper::GetIp);
  Platform::BindComponent<ScreenShot>(b, "ScreenShot").Method("ScreenShotAndSave", &ScreenShot::ScreenShotAndSave);
  b.Class<QXObjectExtension>("QXObjectExtension")
      .Constructor<>()
      .StaticMethod("GetOrAddComponent", &GetOrAddOfType)
      .StaticMethod("SetUIActiveFast", &QXObjectExtension::SetUIActiveFast)
      .StaticMethod("IsNull", [](Platform::Object* o) { return o == nullptr; });
}

// Binds the catalog functions and the record type BundlePathData, which scripts see under the
// dotted name "AssetCatalog.BundlePathData". Renaming a string here breaks scripts that use the
// name, even though the C++ still builds.
void BindAssetCatalog(Platform::Binder& b) {
  using Data = AssetCatalog::BundlePathData;
  b.Class<AssetCatalog>("AssetCatalog")
      .Constructor<>()
      .StaticMethod("SetLocalCatalog", &AssetCatalog::SetLocalCatalog)
      .StaticMethod("SetRemoteCatalog", &AssetCatalog::SetRemoteCatalog)
      .StaticMethod("CheckUpdateCatalog", &AssetCatalog::CheckUpdateCatalog)
      .StaticMethod("ReplaceRemoteRuntimePath", &AssetCatalog::ReplaceRemoteRuntimePath)
      .StaticMethod("InitResourcePath", &AssetCatalog::InitResourcePath)
      .StaticMethod("GetHDResourcePaths", []() -> std::optional<std::vector<std::string>> {
        // A missing list becomes nullopt, which stays distinct from a list that is present but
        // empty. Otherwise the vector is copied, so changes to the result do not reach the
        // catalog's own list.
        auto list = AssetCatalog::GetHDResourcePaths();
        if (!list) return std::nullopt;
        return *list;
      });
  b.Class<Data>("AssetCatalog.BundlePathData")
      .Constructor<>()
      .Field("index", &Data::index)
      .Field("path", &Data::path)
      .Field("platform", &Data::platform)
      .Field("hash", &Data::hash)
      .Field("runtimeRoot", &Data::runtimeRoot)
      .Field("resPath", &Data::resPath)
      .Field("name", &Data::name)
      .Field("isRemote", &Data::isRemote);
}
