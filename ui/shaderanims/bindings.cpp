/*
 * Exposes the shader animation components, their nested enums and records, and the fog tween to
 * scripts under dotted type names. RegisterShaderAnimBindings runs four helpers in turn, each
 * adding its types to the binder the caller passes in. Plain members are bound by member pointer,
 * while handles go through small getters that unwrap them to raw pointers. The name strings are
 * what scripts depend on: they are written by hand, so renaming a C++ member does not change its
 * script name, and changing a string breaks the scripts that use it.
 */
#include "ui/shaderanims/bindings.h"

#include "platform/script/PlatformBindings.h"
#include "ui/shaderanims/AnimProperty.h"
#include "ui/shaderanims/FogPlayerNodeAni.h"
#include "ui/shaderanims/ImageWithUIFadeTail.h"
#include "ui/shaderanims/SAPFlowLight.h"
#include "ui/shaderanims/SAPMixAnim.h"
#include "ui/shaderanims/SAPParticlePosControl.h"
#include "ui/shaderanims/SAPSoftDissolve.h"
#include "ui/shaderanims/SAPUIFadeTail.h"
#include "ui/shaderanims/SAPUIWithFog.h"
#include "ui/shaderanims/SAPUVNoise.h"
#include "ui/shaderanims/UITextStyleDisplay.h"
#include "ui/shaderanims/UIUVAnimation.h"

namespace {

using Platform::BindComponent;
using Platform::Handle;
using Platform::Transform;
namespace SA = UIShaderFuncExtend::ShaderAnims;

// In this group the m_ShaderPropID_ numbers are read-only, so a script can change the values to be
// written but not redirect them to another property.
void BindMaterialComponents(Platform::Binder& b) {
  // Components are bound without a constructor here, unlike the records further down, which
  // scripts can create themselves.
  BindComponent<SA::SAPFlowLight>(b, "UIShaderFuncExtend.ShaderAnims.SAPFlowLight")
      .Field("_UVFlowTex_ST", &SA::SAPFlowLight::_UVFlowTex_ST)
      .ReadonlyField("m_ShaderPropID_UVFlowTex_ST", &SA::SAPFlowLight::m_ShaderPropID_UVFlowTex_ST)
      .Field("_UVFlowCtrl", &SA::SAPFlowLight::_UVFlowCtrl)
      .ReadonlyField("m_ShaderPropID_UVFlowCtrl", &SA::SAPFlowLight::m_ShaderPropID_UVFlowCtrl)
      .Field("m_Mat", &SA::SAPFlowLight::m_Mat)
      .Method("Awake", &SA::SAPFlowLight::Awake);

  using D = SA::SAPSoftDissolve;
  // Five values are bound in threes: an m_IsUse_ switch, the value and its read-only id.
  // m_IsUse_Mask stands alone, with no value or id bound beside it.
  BindComponent<D>(b, "UIShaderFuncExtend.ShaderAnims.SAPSoftDissolve")
      .Field("m_IsUse_DissolveFactor", &D::m_IsUse_DissolveFactor)
      .Field("_DissolveFactor", &D::_DissolveFactor)
      .ReadonlyField("m_ShaderPropID_DissolveFactor", &D::m_ShaderPropID_DissolveFactor)
      .Field("m_IsUse_NoiseSpeed", &D::m_IsUse_NoiseSpeed)
      .Field("_NoiseSpeed", &D::_NoiseSpeed)
      .ReadonlyField("m_ShaderPropID_NoiseSpeed", &D::m_ShaderPropID_NoiseSpeed)
      .Field("m_IsUse_Width", &D::m_IsUse_Width)
      .Field("_Width", &D::_Width)
      .ReadonlyField("m_ShaderPropID_Width", &D::m_ShaderPropID_Width)
      .Field("m_IsUse_softness", &D::m_IsUse_softness)
      .Field("_softness", &D::_softness)
      .ReadonlyField("m_ShaderPropID_softness", &D::m_ShaderPropID_softness)
      .Field("m_IsUse_EageColor", &D::m_IsUse_EageColor)
      .Field("_EageColor", &D::_EageColor)
      .ReadonlyField("m_ShaderPropID_EageColor", &D::m_ShaderPropID_EageColor)
      .Field("m_IsUse_Mask", &D::m_IsUse_Mask)
      .Field("m_Mat", &D::m_Mat)
      .Method("Awake", &D::Awake);

  using F = SA::SAPUIFadeTail;
  // The control field is FadeTailCtrl here but _FadeTailCtrl on ImageWithUIFadeTail below, so a
  // script cannot use one name for both types.
  BindComponent<F>(b, "UIShaderFuncExtend.ShaderAnims.SAPUIFadeTail")
      .Field("IsCreateMatInst", &F::IsCreateMatInst)
      .Field("FadeTailCtrl", &F::FadeTailCtrl)
      .ReadonlyField("m_ShaderPropID_FadeTailCtrl", &F::m_ShaderPropID_FadeTailCtrl)
      .Field("m_Mat", &F::m_Mat)
      .Method("Awake", &F::Awake)
      .Method("Start", &F::Start);

  using I = SA::ImageWithUIFadeTail;
  // Passes Platform::Image as an extra type argument, which no other BindComponent call in this
  // file does. It also binds GetModifiedMaterial in place of Awake.
  BindComponent<I, Platform::Image>(b, "UIShaderFuncExtend.ShaderAnims.ImageWithUIFadeTail")
      .Field("IsCreateMatInst", &I::IsCreateMatInst)
      .Field("_FadeTailCtrl", &I::_FadeTailCtrl)
      .ReadonlyField("m_ShaderPropID_FadeTailCtrl", &I::m_ShaderPropID_FadeTailCtrl)
      .Field("m_Mat", &I::m_Mat)
      .Method("GetModifiedMaterial", &I::GetModifiedMaterial);

  using W = SA::SAPUIWithFog;
  // UpdateSingleMaterialProperties takes the material as an argument, so a script can write the
  // current fog values into a material other than m_Mat.
  BindComponent<W>(b, "UIShaderFuncExtend.ShaderAnims.SAPUIWithFog")
      .Field("_FogTex_ST", &W::_FogTex_ST)
      .ReadonlyField("m_ShaderPropID_FogTex_ST", &W::m_ShaderPropID_FogTex_ST)
      .Field("_FogDensityScale", &W::_FogDensityScale)
      .ReadonlyField("m_ShaderPropID_FogDensityScale", &W::m_ShaderPropID_FogDensityScale)
      .Field("_FogColor", &W::_FogColor)
      .ReadonlyField("m_ShaderPropID_FogColor", &W::m_ShaderPropID_FogColor)
      .Field("_FogMaskTex_ST", &W::_FogMaskTex_ST)
      .ReadonlyField("m_ShaderPropID_FogMaskTex_ST", &W::m_ShaderPropID_FogMaskTex_ST)
      .Field("m_Mat", &W::m_Mat)
      .Method("Awake", &W::Awake)
      .Method("UpdateSingleMaterialProperties", &W::UpdateSingleMaterialProperties);

  using N = SA::SAPUVNoise;
  // Assigning m_Mat changes the material that LateUpdate writes to; the guard then checks the new
  // one because its instance id differs. Calling Awake replaces m_Mat with the image's material
  // again. LateUpdate is protected and stays unbound, so a changed field reaches the material at
  // the next late update, not on assignment.
  BindComponent<N>(b, "UIShaderFuncExtend.ShaderAnims.SAPUVNoise")
      .Field("_UVnoiseCtrl", &N::_UVnoiseCtrl)
      .ReadonlyField("m_ShaderPropID_UVnoiseCtrl", &N::m_ShaderPropID_UVnoiseCtrl)
      .Field("_UVnoiseMaskTex_ST", &N::_UVnoiseMaskTex_ST)
      .ReadonlyField("m_ShaderPropID_UVnoiseMaskTex_ST", &N::m_ShaderPropID_UVnoiseMaskTex_ST)
      .Field("_WSOffsetValue", &N::_WSOffsetValue)
      .ReadonlyField("m_ShaderPropID_WSOffsetValue", &N::m_ShaderPropID_WSOffsetValue)
      .Field("m_Mat", &N::m_Mat)
      .Method("Awake", &N::Awake);
}

// Nested enums and records are registered ahead of the component they belong to. Handle members
// need a getter, and TargetTransform also a setter that stores the raw pointer back into the
// handle; the handles without a setter are read-only for scripts.
void BindMixAndParticles(Platform::Binder& b) {
  using M = SA::SAPMixAnim;
  using P = M::AnimatableProperty;
  // A script can create an entry empty or from a name and a type. The id is read-only in both
  // cases.
  b.Class<P>("UIShaderFuncExtend.ShaderAnims.SAPMixAnim.AnimatableProperty")
      .Constructor<>()
      .Constructor<std::string, Platform::ShaderPropertyType>()
      .Field("name", &P::name)
      .Field("type", &P::type)
      .ReadonlyField("id", &P::id)
      .Method("OnAfterDeserialize", &P::OnAfterDeserialize);
  // The renderer is unwrapped from its handle at each read, so a script gets what the handle holds
  // at that moment.
  BindComponent<M>(b, "UIShaderFuncExtend.ShaderAnims.SAPMixAnim")
      .Field("m_AnimatableProperties", &M::m_AnimatableProperties)
      .Field("m_Materials", &M::m_Materials)
      .Field("m_Mpb", &M::m_Mpb)
      .ReadonlyProperty("m_SelfcanvasRenderer", [](const M& m) { return m.m_SelfcanvasRenderer.Get(); })
      .Method("Awake", &M::Awake)
      .Method("UpdateAllMaterialProperties", &M::UpdateAllMaterialProperties)
      .Method("UpdateSingleMaterialProperties", &M::UpdateSingleMaterialProperties);

  using C = SA::SAPParticlePosControl;
  b.Enum<C::FollowType>("UIShaderFuncExtend.ShaderAnims.SAPParticlePosControl.FollowType")
      .Value("Lerp", C::FollowType::Lerp)
      .Value("Immediately", C::FollowType::Immediately)
      .Value("None", C::FollowType::None);
  // FreeGravitationParam and LifeTimeParam both have NoEffect and DistanceFade but are separate
  // types under separate script names; CloseToZero exists only in LifeTimeParam.
  b.Enum<C::FreeGravitationParam>("UIShaderFuncExtend.ShaderAnims.SAPParticlePosControl.FreeGravitationParam")
      .Value("NoEffect", C::FreeGravitationParam::NoEffect)
      .Value("DistanceFade", C::FreeGravitationParam::DistanceFade);
  b.Enum<C::LifeTimeParam>("UIShaderFuncExtend.ShaderAnims.SAPParticlePosControl.LifeTimeParam")
      .Value("NoEffect", C::LifeTimeParam::NoEffect)
      .Value("DistanceFade", C::LifeTimeParam::DistanceFade)
      .Value("CloseToZero", C::LifeTimeParam::CloseToZero);
  b.Class<C::UseFreeGravitation>("UIShaderFuncExtend.ShaderAnims.SAPParticlePosControl.UseFreeGravitation")
      .Constructor<>()
      .Field("ParamType", &C::UseFreeGravitation::ParamType)
      .Field("GRadius", &C::UseFreeGravitation::GRadius)
      .Field("ForceValue", &C::UseFreeGravitation::ForceValue);
  b.Class<C::UseLifeTime>("UIShaderFuncExtend.ShaderAnims.SAPParticlePosControl.UseLifeTime")
      .Constructor<>()
      .Field("ParamType", &C::UseLifeTime::ParamType)
      .Field("LifeTimeFadeDistace", &C::UseLifeTime::LifeTimeFadeDistace);
  // The two records are values: read one, change it, assign it back.
  BindComponent<C>(b, "UIShaderFuncExtend.ShaderAnims.SAPParticlePosControl")
      .Property(
          "TargetTransform", [](const C& c) { return c.TargetTransform.Get(); },
          [](C& c, Transform* t) { c.TargetTransform = t; })
      .Field("MoveFollowType", &C::MoveFollowType)
      .Field("FollowSpeed", &C::FollowSpeed)
      .Field("UseFreeGravitationParam", &C::UseFreeGravitationParam)
      .Field("UseLifeTimeParam", &C::UseLifeTimeParam)
      .ReadonlyProperty("m_ParticleSys", [](const C& c) { return c.m_ParticleSys.Get(); })
      .ReadonlyField("m_Particles", &C::m_Particles)
      .Method("Start", &C::Start)
      .Method("Update", &C::Update);
}

void BindRecordsAndText(Platform::Binder& b) {
  using A = UIShaderFuncExtend::AnimProperty;
  // This enum is nested in AnimProperty and is distinct from Platform::ShaderPropertyType, which
  // the SAPMixAnim entry constructor takes.
  b.Enum<A::ShaderPropertyType>("UIShaderFuncExtend.AnimProperty.ShaderPropertyType")
      .Value("Color", A::ShaderPropertyType::Color)
      .Value("Vector", A::ShaderPropertyType::Vector)
      .Value("Float", A::ShaderPropertyType::Float)
      .Value("Range", A::ShaderPropertyType::Range);
  // id and type are bound as read-only properties, while the m_ members are writable fields; a
  // script changes the type through m_Type.
  b.Class<A>("UIShaderFuncExtend.AnimProperty")
      .Constructor<>()
      .Field("m_Name", &A::m_Name)
      .Field("m_Type", &A::m_Type)
      .Field("m_PropertyValue", &A::m_PropertyValue)
      .ReadonlyProperty("id", &A::id)
      .ReadonlyProperty("type", &A::type)
      .Method("UpdateMaterialProperties", &A::UpdateMaterialProperties)
      .Method("OnAfterDeserialize", &A::OnAfterDeserialize)
      .Method("OnBeforeSerialize", &A::OnBeforeSerialize);
  using MI = UIShaderFuncExtend::MatAnimInfo;
  // PropertyID is writable here, unlike the other property ids bound in this file, and nothing in
  // the binding ties it to PropertyName.
  b.Class<MI>("UIShaderFuncExtend.MatAnimInfo")
      .Constructor<>()
      .Field("PropertyName", &MI::PropertyName)
      .Field("Value", &MI::Value)
      .Field("PropertyID", &MI::PropertyID);
  using AA = UIShaderFuncExtend::UIShaderAnimAssist;
  // Only data is bound for this component; scripts get no method to call on it.
  BindComponent<AA>(b, "UIShaderFuncExtend.UIShaderAnimAssist")
      .Field("AnimInfos", &AA::AnimInfos)
      .Field("TestA", &AA::TestA)
      .Field("TestB", &AA::TestB);

  using T = UIShaderFuncExtend::UITextStyleDisplay;
  // Scripts steer the typing through TypeProgress, Worlds and IsTyping; m_CurLen is read-only
  // because LateUpdate derives it from them. Setting IsTyping to false merely freezes the shown
  // prefix, whereas OnFinshTyping also resets the progress and shows the whole text.
  BindComponent<T>(b, "UIShaderFuncExtend.UITextStyleDisplay")
      .Field("TypeProgress", &T::TypeProgress)
      .Field("Worlds", &T::Worlds)
      .Field("IsTyping", &T::IsTyping)
      .ReadonlyProperty("m_Text", [](const T& t) { return t.m_Text.Get(); })
      .ReadonlyProperty("m_RichTextUI", [](const T& t) { return t.m_RichTextUI.Get(); })
      .ReadonlyField("m_CurLen", &T::m_CurLen)
      .Method("Awake", &T::Awake)
      .Method("OnFinshTyping", &T::OnFinshTyping);

  // The material and the two captured values are read-only because OnDestroy writes those values
  // back into that material. Awake captures whatever the material holds when called: after an
  // Update that is the animated tiling and offset, which OnDestroy would then restore as the
  // initial ones.
  BindComponent<UIUVAnimation>(b, "UIUVAnimation")
      .Field("tiling", &UIUVAnimation::tiling)
      .Field("offset", &UIUVAnimation::offset)
      .ReadonlyField("m_Material", &UIUVAnimation::m_Material)
      .ReadonlyField("m_Inittiling", &UIUVAnimation::m_Inittiling)
      .ReadonlyField("m_InitOffset", &UIUVAnimation::m_InitOffset)
      .Method("Awake", &UIUVAnimation::Awake)
      .Method("Update", &UIUVAnimation::Update)
      .Method("OnDestroy", &UIUVAnimation::OnDestroy);
}

// The fog node's settings, as the component and its record carry them.
template <class Builder, class T>
void BindFogSettings(Builder& b) {
  // T must have every member named here, with the same spelling, or the instantiation does not
  // compile. A setting added here therefore appears on both the component and its record, which
  // keeps their script names equal.
  b.Field("prepareScaleCurve", &T::prepareScaleCurve)
      .Field("attackMoveCurve", &T::attackMoveCurve)
      .Field("attackScaleCurve", &T::attackScaleCurve)
      .Field("backMoveCurve", &T::backMoveCurve)
      .Field("backScaleCurve", &T::backScaleCurve)
      .Field("doneScaleCurve", &T::doneScaleCurve)
      .Property(
          "Target", [](const T& f) { return f.Target.Get(); }, [](T& f, Transform* t) { f.Target = t; })
      .Field("upScale", &T::upScale)
      .Field("upScaleTime", &T::upScaleTime)
      .Field("upScaleInterval", &T::upScaleInterval)
      .Field("attackScale", &T::attackScale)
      .Field("attackTime", &T::attackTime)
      .Field("attackInterval", &T::attackInterval)
      .Field("backTime", &T::backTime)
      .Field("backInterval", &T::backInterval)
      .Field("downScaleTime", &T::downScaleTime);
}

void BindFog(Platform::Binder& b) {
  // The builder is kept in a variable because its type is needed as a template argument and the
  // bindings are added in several steps.
  auto fog = BindComponent<FogPlayerNodeAni>(b, "FogPlayerNodeAni");
  // A static field: one value for the whole type, not one per node.
  fog.StaticField("FogPlayerAniPath", &FogPlayerNodeAni::FogPlayerAniPath);
  BindFogSettings<decltype(fog), FogPlayerNodeAni>(fog);
  // The origin values are bound on the component only, not on the settings record, and scripts
  // cannot set them. PlayAnimation goes through a lambda, so the script call takes no arguments
  // and returns nothing.
  fog.ReadonlyField("originScale", &FogPlayerNodeAni::originScale)
      .ReadonlyField("originPosition", &FogPlayerNodeAni::originPosition)
      .Method("PlayAnimation", [](FogPlayerNodeAni& f) { f.PlayAnimation(); })
      .Method("ExportAnimation", &FogPlayerNodeAni::ExportAnimation)
      .Method("ImportAnimation", &FogPlayerNodeAni::ImportAnimation);
  auto setting = b.Class<FogPlayerNodeAniSetting>("FogPlayerNodeAniSetting");
  // The only constructor bound for the record takes a component, so a script cannot create an
  // empty one. The pointer has to be tested before it is dereferenced; null ends in
  // std::invalid_argument, and no record is made.
  setting.Constructor([](FogPlayerNodeAni* s) {
    if (!s) throw std::invalid_argument("FogPlayerNodeAniSetting: the component is null");
    return std::make_shared<FogPlayerNodeAniSetting>(*s);
  });
  // Same settings, but with this builder's type and the record as T.
  BindFogSettings<decltype(setting), FogPlayerNodeAniSetting>(setting);
}

}  // namespace

// The helpers have internal linkage, so a new one takes effect only when it is called from here.
void RegisterShaderAnimBindings(Platform::Binder& binder) {
  BindMaterialComponents(binder);
  BindMixAndParticles(binder);
  BindRecordsAndText(binder);
  BindFog(binder);
}
