/*
 * Registers C++ types with the script binder under names that start with Platform, so scripts can
 * build materials, play clips, emit particles and drive a web view. The public function at the end
 * runs four private ones, one per area, which chain calls on the passed Binder. The lambdas run
 * later, when a script calls them. Plain member pointers are bound where the C++ signature fits,
 * and lambdas where an overload must be picked, a default argument filled in or a result returned
 * by value.
 */
#include "platform/uikit/EffectsBindings.h"

#include "platform/script/PlatformBindings.h"
#include "platform/uikit/AnimationCurve.h"
#include "platform/uikit/Animator.h"
#include "platform/uikit/CanvasRenderer.h"
#include "platform/uikit/Graphic.h"
#include "platform/uikit/Mask.h"
#include "platform/uikit/Material.h"
#include "platform/uikit/ParticleSystem.h"
#include "platform/uikit/VertexHelper.h"
#include "platform/uikit/WebView.h"

namespace Platform {
namespace {

// Goes from the small value types to their users: Shader.Create takes Vector4 and
// ShaderPropertyType, Material takes a Shader, and CanvasRenderer and Mask work with materials.
void BindMaterials(Binder& b) {
  b.Class<Vector4>("Platform.Vector4")
      .Constructor<>()
      .Constructor<float, float, float, float>()
      .Field("x", &Vector4::x)
      .Field("y", &Vector4::y)
      .Field("z", &Vector4::z)
      .Field("w", &Vector4::w);
  // Enum values are listed by hand, here and in the enums below, so a value added in C++ stays
  // unknown to scripts until it gets its own Value call.
  b.Enum<ShaderPropertyType>("Platform.ShaderPropertyType")
      .Value("Color", ShaderPropertyType::Color)
      .Value("Vector", ShaderPropertyType::Vector)
      .Value("Float", ShaderPropertyType::Float)
      .Value("Range", ShaderPropertyType::Range)
      .Value("Texture", ShaderPropertyType::Texture);
  // No constructor is bound: a script gets a shader from Create, from Find by name, or from the
  // shader property of a material.
  b.Class<Shader>("Platform.Shader")
      .StaticMethod("PropertyToID", [](const std::string& name) { return Shader::PropertyToID(name); })
      .StaticMethod("PropertyName", &Shader::PropertyName)
      .StaticMethod("Find", [](const std::string& name) { return Shader::Find(name); })
      // Scripts declare a shader by its properties: [{ name, type, x, y, z, w }] as parallel lists.
      .StaticMethod("Create",
                    [](std::string name, const std::vector<std::string>& names,
                       const std::vector<ShaderPropertyType>& types, const std::vector<Vector4>& defaults) {
                      // The length of names decides how many properties there are. A missing type
                      // becomes Float and a missing default becomes Vector4{}, while surplus types
                      // and defaults are ignored: two names with one type and no defaults give two
                      // properties, the second a Float.
                      std::vector<Shader::Property> props;
                      for (size_t i = 0; i < names.size(); ++i)
                        props.emplace_back(names[i], i < types.size() ? types[i] : ShaderPropertyType::Float,
                                           i < defaults.size() ? defaults[i] : Vector4{});
                      return Shader::Create(std::move(name), std::move(props));
                    })
      .ReadonlyProperty("name", [](const Shader& s) { return s.GetName(); })
      .ReadonlyProperty("propertyCount", &Shader::GetPropertyCount)
      .Method("GetPropertyName",
              [](const Shader& s, int32_t i) {
                // The range check comes first, so GetProperty is not called with a bad index: with
                // two properties, 0 and 1 give a name, -1 and 2 give an empty string.
                return i >= 0 && i < s.GetPropertyCount() ? s.GetProperty(i).name : std::string();
              })
      .Method("FindPropertyIndex", &Shader::FindPropertyIndex)
      .Method("HasProperty", &Shader::HasProperty);

  using M = Material;
  // HasProperty and the float, int, vector and colour accessors are bound twice under one name,
  // for a property id and for a property name. Both reach the same value: SetFloat('_Glow', 2) is
  // read back by GetFloat(PropertyToID('_Glow')). The lambdas spell out the argument type because
  // a bare member pointer cannot say which overload is meant. Constructing from another Material
  // makes a separate copy, so a colour set on the copy leaves the source as it was.
  b.Class<Material>("Platform.Material")
      .Constructor([](std::shared_ptr<Shader> shader) { return std::make_shared<Material>(std::move(shader)); })
      .Constructor([](const Material& source) { return std::make_shared<Material>(source); })
      .ReadonlyProperty("instanceId", &M::GetInstanceID)
      .Property(
          "name", [](const M& m) { return m.GetName(); }, [](M& m, std::string n) { m.SetName(std::move(n)); })
      .Property(
          "shader", [](const M& m) { return m.GetShader(); }, [](M& m, std::shared_ptr<Shader> s) { m.SetShader(s); })
      .Property("renderQueue", &M::GetRenderQueue, &M::SetRenderQueue)
      .Method("HasProperty", [](const M& m, int32_t id) { return m.HasProperty(id); })
      .Method("HasProperty", [](const M& m, const std::string& name) { return m.HasProperty(name); })
      .Method("GetFloat", [](const M& m, int32_t id) { return m.GetFloat(id); })
      .Method("GetFloat", [](const M& m, const std::string& name) { return m.GetFloat(name); })
      .Method("SetFloat", [](M& m, int32_t id, float v) { m.SetFloat(id, v); })
      .Method("SetFloat", [](M& m, const std::string& name, float v) { m.SetFloat(name, v); })
      .Method("GetInt", [](const M& m, int32_t id) { return m.GetInt(id); })
      .Method("GetInt", [](const M& m, const std::string& name) { return m.GetInt(name); })
      .Method("SetInt", [](M& m, int32_t id, int32_t v) { m.SetInt(id, v); })
      .Method("SetInt", [](M& m, const std::string& name, int32_t v) { m.SetInt(name, v); })
      .Method("GetVector", [](const M& m, int32_t id) { return m.GetVector(id); })
      .Method("GetVector", [](const M& m, const std::string& name) { return m.GetVector(name); })
      .Method("SetVector", [](M& m, int32_t id, Vector4 v) { m.SetVector(id, v); })
      .Method("SetVector", [](M& m, const std::string& name, Vector4 v) { m.SetVector(name, v); })
      .Method("GetColor", [](const M& m, int32_t id) { return m.GetColor(id); })
      .Method("GetColor", [](const M& m, const std::string& name) { return m.GetColor(name); })
      .Method("SetColor", [](M& m, int32_t id, Color v) { m.SetColor(id, v); })
      .Method("SetColor", [](M& m, const std::string& name, Color v) { m.SetColor(name, v); })
      .Method("GetTextureScale", [](const M& m, int32_t id) { return m.GetTextureScale(id); })
      .Method("SetTextureScale", [](M& m, int32_t id, Vector2 v) { m.SetTextureScale(id, v); })
      .Method("GetTextureOffset", [](const M& m, int32_t id) { return m.GetTextureOffset(id); })
      .Method("SetTextureOffset", [](M& m, int32_t id, Vector2 v) { m.SetTextureOffset(id, v); })
      .Property("color", &M::GetMainColor, &M::SetMainColor)
      .Property("mainTextureScale", &M::GetMainTextureScale, &M::SetMainTextureScale)
      .Property("mainTextureOffset", &M::GetMainTextureOffset, &M::SetMainTextureOffset)
      .Method("EnableKeyword", &M::EnableKeyword)
      .Method("DisableKeyword", &M::DisableKeyword)
      .Method("IsKeywordEnabled", [](const M& m, const std::string& k) { return m.IsKeywordEnabled(k); })
      .Property(
          "shaderKeywords", [](const M& m) { return m.GetShaderKeywords(); },
          [](M& m, std::vector<std::string> k) { m.SetShaderKeywords(std::move(k)); })
      .Method("CopyPropertiesFromMaterial", &M::CopyPropertiesFromMaterial)
      .Method("WriteCount", &M::WriteCount)
      .ReadonlyProperty("isDestroyed", &M::IsDestroyed)
      .StaticMethod("Destroy", &M::Destroy);

  using B = MaterialPropertyBlock;
  // The setters take a property id and no name, unlike those of Material, so a script gets the id
  // from Shader.PropertyToID first. There is a Has method for each of the three kinds of value,
  // which lets a script ask whether one is present before it reads it.
  b.Class<MaterialPropertyBlock>("Platform.MaterialPropertyBlock")
      .Constructor<>()
      .ReadonlyProperty("isEmpty", &B::IsEmpty)
      .Method("Clear", &B::Clear)
      .Method("SetFloat", [](B& p, int32_t id, float v) { p.SetFloat(id, v); })
      .Method("SetVector", [](B& p, int32_t id, Vector4 v) { p.SetVector(id, v); })
      .Method("SetColor", [](B& p, int32_t id, Color v) { p.SetColor(id, v); })
      .Method("GetFloat", &B::GetFloat)
      .Method("GetVector", &B::GetVector)
      .Method("GetColor", &B::GetColor)
      .Method("HasFloat", &B::HasFloat)
      .Method("HasVector", &B::HasVector)
      .Method("HasColor", &B::HasColor);

  // No constructor and no writable field: scripts look at the geometry but do not build or replace
  // it. The mesh property of CanvasRenderer hands one out; a plain image there has four vertices.
  b.Class<Mesh>("Platform.Mesh")
      .ReadonlyField("vertices", &Mesh::vertices)
      .ReadonlyField("colors", &Mesh::colors)
      .ReadonlyField("uv", &Mesh::uv)
      .ReadonlyField("triangles", &Mesh::triangles);
  // GetMaterial is bound twice because a member pointer carries no default arguments: the lambda
  // serves the call with no arguments, the pointer the full form. The short form shows the
  // material that really renders, which under a mask is not the one set on the image.
  BindComponent<CanvasRenderer, Component>(b, "Platform.CanvasRenderer")
      .Property("materialCount", &CanvasRenderer::GetMaterialCount, &CanvasRenderer::SetMaterialCount)
      .Method("GetMaterial", [](const CanvasRenderer& c) { return c.GetMaterial(); })
      .Method("GetMaterial", &CanvasRenderer::GetMaterial)
      .Method("SetMaterial", &CanvasRenderer::SetMaterial)
      .ReadonlyProperty("mesh", [](const CanvasRenderer& c) { return c.GetMesh(); })
      .Method("Clear", &CanvasRenderer::Clear)
      .Method("GetColor", &CanvasRenderer::GetColor)
      .Method("SetColor", &CanvasRenderer::SetColor)
      .Method("GetAlpha", &CanvasRenderer::GetAlpha)
      .Method("SetAlpha", &CanvasRenderer::SetAlpha)
      .Property("cull", &CanvasRenderer::GetCull, &CanvasRenderer::SetCull);

  BindComponent<Mask>(b, "Platform.Mask")
      .Property("showMaskGraphic", &Mask::GetShowMaskGraphic, &Mask::SetShowMaskGraphic)
      .ReadonlyProperty("graphic", &Mask::GetGraphic)
      .Method("MaskEnabled", &Mask::MaskEnabled)
      .Method("GetModifiedMaterial", &Mask::GetModifiedMaterial);
}

void BindAnimation(Binder& b) {
  // The two-float form is time then value, so Keyframe(0, 1) holds value 1 at time 0.
  b.Class<Keyframe>("Platform.Keyframe")
      .Constructor<>()
      .Constructor<float, float>()
      .Constructor<float, float, float, float>()
      .Field("time", &Keyframe::time)
      .Field("value", &Keyframe::value)
      .Field("inTangent", &Keyframe::inTangent)
      .Field("outTangent", &Keyframe::outTangent);
  // With PingPong as postWrapMode, a curve on 0 to 1 runs back after its end, so time 1.75 reads
  // as 0.25.
  b.Enum<WrapMode>("Platform.WrapMode")
      .Value("Clamp", WrapMode::Clamp)
      .Value("Loop", WrapMode::Loop)
      .Value("PingPong", WrapMode::PingPong);
  using C = AnimationCurve;
  // Keys are held sorted by time: building from keys at 1 and then 0 puts the one at 0 first, so
  // indexes in a script's own list need not match those in the curve. The keys getter returns by
  // value, so edits to a list that was read reach the curve when it is assigned back.
  b.Class<AnimationCurve>("Platform.AnimationCurve")
      .Constructor<>()
      .Constructor([](std::vector<Keyframe> keys) { return std::make_shared<C>(std::move(keys)); })
      .StaticMethod("Linear", &C::Linear)
      .StaticMethod("EaseInOut", &C::EaseInOut)
      .StaticMethod("Constant", &C::Constant)
      .Method("Evaluate", &C::Evaluate)
      .Property(
          "keys", [](const C& c) { return c.GetKeys(); }, [](C& c, std::vector<Keyframe> k) { c.SetKeys(std::move(k)); })
      .ReadonlyProperty("length", &C::Length)
      .Method("AddKey", [](C& c, const Keyframe& k) { return c.AddKey(k); })
      .Method("AddKey", [](C& c, float time, float value) { return c.AddKey(time, value); })
      .Method("MoveKey", &C::MoveKey)
      .Method("RemoveKey", &C::RemoveKey)
      .Property("preWrapMode", &C::GetPreWrapMode, &C::SetPreWrapMode)
      .Property("postWrapMode", &C::GetPostWrapMode, &C::SetPostWrapMode);

  b.Class<AnimationClip>("Platform.AnimationClip")
      .Constructor<>()
      .Constructor<std::string>()
      .ReadonlyProperty("name", [](const AnimationClip& c) { return c.GetName(); })
      .Property("length", &AnimationClip::GetLength, &AnimationClip::SetLength)
      .Property("isLooping", &AnimationClip::IsLooping, &AnimationClip::SetLooping)
      // A script curve: apply(object, value) runs every frame the clip plays.
      .Method("SetCurve",
              [](AnimationClip& c, std::string path, std::string property, const AnimationCurve& curve,
                 std::function<void(GameObject*, float)> apply) {
                // The wrapper owns the script function by move, since it is called on later
                // frames, after this call has returned. It also turns the GameObject reference the
                // clip passes into the pointer that the script function takes.
                c.SetCurve(std::move(path), std::move(property), curve,
                           [apply = std::move(apply)](GameObject& go, float v) {
                             // Calling an empty std::function throws std::bad_function_call, so a
                             // curve without a callback does nothing instead.
                             if (apply) apply(&go, v);
                           });
              })
      .Method("AddEvent",
              [](AnimationClip& c, float time, std::string functionName, std::string stringParameter) {
                AnimationEvent e;
                e.functionName = std::move(functionName);
                e.stringParameter = std::move(stringParameter);
                c.AddEvent(time, std::move(e));
              })
      .Method("AddEvent", [](AnimationClip& c, float time, std::string functionName) {
        // stringParameter keeps the default of AnimationEvent, as the script gave none.
        AnimationEvent e;
        e.functionName = std::move(functionName);
        c.AddEvent(time, std::move(e));
      });
  // Play has a short form with just the clip beside the full one, since a member pointer would
  // demand the remaining arguments as well.
  BindComponent<Animator>(b, "Platform.Animator")
      .Field("speed", &Animator::speed)
      .Method("Play", [](Animator& a, std::shared_ptr<AnimationClip> clip) { a.Play(std::move(clip)); })
      .Method("Play", &Animator::Play)
      .Method("Stop", &Animator::Stop)
      .ReadonlyProperty("isPlaying", &Animator::IsPlaying)
      .ReadonlyProperty("clip", [](const Animator& a) { return a.GetClip(); })
      .ReadonlyProperty("time", &Animator::GetTime)
      .Method("Advance", &Animator::Advance);
}

void BindParticles(Binder& b) {
  b.Enum<ParticleSystemSimulationSpace>("Platform.ParticleSystemSimulationSpace")
      .Value("Local", ParticleSystemSimulationSpace::Local)
      .Value("World", ParticleSystemSimulationSpace::World);
  // A particle whose remainingLifetime is set to 0 and handed back through SetParticles still
  // counts until the next step removes it.
  b.Class<Particle>("Platform.Particle")
      .Constructor<>()
      .Field("position", &Particle::position)
      .Field("velocity", &Particle::velocity)
      .Field("remainingLifetime", &Particle::remainingLifetime)
      .Field("startLifetime", &Particle::startLifetime)
      .Field("startSize", &Particle::startSize)
      .Field("startColor", &Particle::startColor);
  using Main = ParticleSystem::MainModule;
  // maxParticles caps emission: with 4 here, Emit(10) on an empty system leaves four particles.
  // The fields are plain data, so a change takes effect when the whole module is assigned to main.
  b.Class<Main>("Platform.ParticleSystem.MainModule")
      .Constructor<>()
      .Field("duration", &Main::duration)
      .Field("loop", &Main::loop)
      .Field("startLifetime", &Main::startLifetime)
      .Field("startSpeed", &Main::startSpeed)
      .Field("startSize", &Main::startSize)
      .Field("startColor", &Main::startColor)
      .Field("gravityModifier", &Main::gravityModifier)
      .Field("simulationSpeed", &Main::simulationSpeed)
      .Field("maxParticles", &Main::maxParticles)
      .Field("simulationSpace", &Main::simulationSpace)
      .Field("playOnAwake", &Main::playOnAwake);
  using Emission = ParticleSystem::EmissionModule;
  // A rateOverTime of 0 stops timed emission but leaves Emit working, which is how a script gets
  // an exact number of particles.
  b.Class<Emission>("Platform.ParticleSystem.EmissionModule")
      .Constructor<>()
      .Field("enabled", &Emission::enabled)
      .Field("rateOverTime", &Emission::rateOverTime);
  using Shape = ParticleSystem::ShapeModule;
  b.Class<Shape>("Platform.ParticleSystem.ShapeModule").Constructor<>().Field("radius", &Shape::radius);
  // The modules are values: read one, change it, assign it back.
  using P = ParticleSystem;
  // Stop is bound with no arguments and with the full argument list, as default arguments are lost
  // in a member pointer. GetParticles and SetParticles work as a pair: with four live particles,
  // passing the list back with size 2 leaves two, so size counts the entries to keep, not the ones
  // to drop.
  BindComponent<ParticleSystem>(b, "Platform.ParticleSystem")
      .Field("main", &P::main)
      .Field("emission", &P::emission)
      .Field("shape", &P::shape)
      .Method("Play", &P::Play)
      .Method("Stop", [](P& p) { p.Stop(); })
      .Method("Stop", &P::Stop)
      .Method("Pause", &P::Pause)
      .Method("Clear", &P::Clear)
      .Method("Emit", &P::Emit)
      .ReadonlyProperty("isPlaying", &P::IsPlaying)
      .ReadonlyProperty("isPaused", &P::IsPaused)
      .ReadonlyProperty("isEmitting", &P::IsEmitting)
      .ReadonlyProperty("time", &P::GetTime)
      .ReadonlyProperty("particleCount", &P::GetParticleCount)
      // Copies of the live particles, and the first `size` of a list made the live ones.
      .Method("GetParticles", [](const P& p) { return p.Particles(); })
      .Method("SetParticles", [](P& p, const std::vector<Particle>& list, int32_t size) { p.SetParticles(list, size); })
      .Method("Simulate", &P::Simulate);
}

void BindWebView(Binder& b) {
  b.Enum<WebViewTransitionEdge>("Platform.WebViewTransitionEdge")
      .Value("None", WebViewTransitionEdge::None)
      .Value("Top", WebViewTransitionEdge::Top)
      .Value("Left", WebViewTransitionEdge::Left)
      .Value("Bottom", WebViewTransitionEdge::Bottom)
      .Value("Right", WebViewTransitionEdge::Right);
  // No constructor is bound and the fields are read-only, so a script gets its own message from
  // Parse and cannot assign new values to one.
  b.Class<WebViewMessage>("Platform.WebViewMessage")
      .ReadonlyField("rawMessage", &WebViewMessage::rawMessage)
      .ReadonlyField("scheme", &WebViewMessage::scheme)
      .ReadonlyField("path", &WebViewMessage::path)
      .ReadonlyField("args", &WebViewMessage::args)
      .StaticMethod("Parse", &WebViewMessage::Parse);
  using W = WebView;
  // Load, Show and Hide each come in a short form and a full one; the short lambdas let C++ fill
  // in the default arguments. The four On events are bound as fields, while close handlers go
  // through AddShouldClose and RemoveShouldClose. The Simulate methods and PressBackButton are
  // bound like the rest, so scripts can call them too.
  BindComponent<WebView>(b, "Platform.WebView")
      .Field("OnPageStarted", &W::OnPageStarted)
      .Field("OnPageFinished", &W::OnPageFinished)
      .Field("OnMessageReceived", &W::OnMessageReceived)
      .Field("OnPageErrorReceived", &W::OnPageErrorReceived)
      .Method("AddShouldClose", &W::AddShouldClose)
      .Method("RemoveShouldClose", &W::RemoveShouldClose)
      .Property("frame", &W::GetFrame, &W::SetFrame)
      .Property("referenceRectTransform", &W::GetReferenceRectTransform, &W::SetReferenceRectTransform)
      .Method("Load", [](W& w, const std::string& url) { w.Load(url); })
      .Method("Load", &W::Load)
      .ReadonlyProperty("url", [](const W& w) { return w.GetUrl(); })
      .ReadonlyProperty("isLoading", &W::IsLoading)
      .ReadonlyProperty("canGoBack", &W::CanGoBack)
      .Method("GoBack", &W::GoBack)
      .Method("Show", [](W& w) { return w.Show(); })
      .Method("Show", &W::Show)
      .Method("Hide", [](W& w) { return w.Hide(); })
      .Method("Hide", &W::Hide)
      .ReadonlyProperty("isShowing", &W::IsShowing)
      .ReadonlyProperty("isAnimating", &W::IsAnimating)
      .ReadonlyProperty("alpha", &W::GetAlpha)
      .Method("SetBackButtonEnabled", &W::SetBackButtonEnabled)
      .Method("SetAllowFileAccessFromFileURLs", &W::SetAllowFileAccessFromFileURLs)
      .Method("SetHorizontalScrollBarEnabled", &W::SetHorizontalScrollBarEnabled)
      .Method("SetVerticalScrollBarEnabled", &W::SetVerticalScrollBarEnabled)
      .Property("backgroundColor", &W::GetBackgroundColor, &W::SetBackgroundColor)
      .Method("CleanCache", &W::CleanCache)
      .Method("PressBackButton", &W::PressBackButton)
      .Method("SimulatePageStarted", &W::SimulatePageStarted)
      .Method("SimulatePageFinished", &W::SimulatePageFinished)
      .Method("SimulatePageError", &W::SimulatePageError)
      .Method("SimulateMessage", &W::SimulateMessage)
      .Method("SimulateShouldClose", &W::SimulateShouldClose);
}

}  // namespace

// A binding function added to the namespace above has to be called from here, or its types do not
// reach scripts.
void BindUikitEffects(Binder& binder) {
  BindMaterials(binder);
  BindAnimation(binder);
  BindParticles(binder);
  BindWebView(binder);
}

}  // namespace Platform
