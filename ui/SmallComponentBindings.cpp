/*
 * Makes the small UI components and the web page presenter available to scripts by registering
 * their members with the binder. RegisterSmallComponentBindings runs the three groups in turn;
 * components go through BindComponent, plain classes through Class with a constructor. The quoted
 * names are what scripts use, so changing one breaks scripts although the C++ still compiles.
 */
#include "ui/SmallComponentBindings.h"

#include <v8.h>

#include "platform/script/PlatformBindings.h"
#include "platform/script/ScriptConvert.h"
#include "ui/AnimatorListener.h"
#include "ui/EmptyImage.h"
#include "ui/GraphicExtendBehaviour.h"
#include "ui/ResourceConfig.h"
#include "ui/SceneObjEventDispatcher.h"
#include "ui/WebPagePresenter.h"

namespace {

using Platform::BindComponent;
using Platform::Graphic;
using Platform::Image;
using Platform::RichText;

void BindResourceConfig(Platform::Binder& b) {
  // Config has its own binding because ResourceConfig's config field has this type; the
  // constructor lets scripts build one and assign it.
  b.Class<Config>("Config")
      .Constructor<>()
      .Field("eventType", &Config::eventType)
      .Field("resource", &Config::resource);
  BindComponent<ResourceConfig>(b, "ResourceConfig")
      .Field("config", &ResourceConfig::config)
      .Field("onTigger", &ResourceConfig::onTigger)
      .Method("OnPointerClick", &ResourceConfig::OnPointerClick)
      .Method("TriggerEvent", &ResourceConfig::TriggerEvent);
}

// Two script handlers are the same when they hold the same script function.
bool SameScriptHandler(const AnimatorListener::Handler& a, const AnimatorListener::Handler& b) {
  using Js = Platform::detail::JsFunctor<void>;
  // target gives null unless the handler wraps exactly this functor type. A handler added from
  // C++, such as a function pointer, therefore never equals a script handler.
  const Js* ja = a.target<Js>();
  const Js* jb = b.target<Js>();
  // An empty reference matches nothing, not even another empty one.
  if (!ja || !jb || !ja->ref || !jb->ref) return false;
  // The functions behind the two references are compared, not the references, since separate
  // references can hold one function. This needs an entered isolate and an open handle scope, as
  // there are while a script calls Off.
  v8::Isolate* isolate = v8::Isolate::GetCurrent();
  return Platform::detail::HoldsFunction(isolate, ja->ref, jb->ref->Get(isolate));
}

void BindSmallComponents(Platform::Binder& b) {
  BindComponent<EmptyImage, Platform::MaskableGraphic>(b, "EmptyImage");

  // The graphic member is a handle in C++, so here and in the two classes below a property
  // converts it: reading gives the plain pointer and writing stores one in the handle.
  BindComponent<GraphicExtendBehaviour>(b, "GraphicExtendBehaviour")
      .Property(
          "graphic", [](const GraphicExtendBehaviour& g) { return g.graphic.Get(); },
          [](GraphicExtendBehaviour& g, Graphic* v) { g.graphic = v; })
      .Field("onColor", &GraphicExtendBehaviour::onColor)
      .Field("offColor", &GraphicExtendBehaviour::offColor)
      .Method("GraphicOnOffColorChange", &GraphicExtendBehaviour::GraphicOnOffColorChange);
  using IE = Utils::ImageExtendBehaviour;
  BindComponent<IE>(b, "Utils.ImageExtendBehaviour")
      .Property(
          "graphic", [](const IE& g) { return g.graphic.Get(); }, [](IE& g, Image* v) { g.graphic = v; })
      .Field("onSprite", &IE::onSprite)
      .Field("offSprite", &IE::offSprite)
      .Method("graphicOnOffSpriteChange", &IE::graphicOnOffSpriteChange);
  using TE = Utils::TextExtendBehaviour;
  BindComponent<TE>(b, "Utils.TextExtendBehaviour")
      .Property(
          "graphic", [](const TE& g) { return g.graphic.Get(); }, [](TE& g, RichText* v) { g.graphic = v; })
      .Field("onMaterial", &TE::onMaterial)
      .Field("offMaterial", &TE::offMaterial)
      .Method("graphicOnOffMaterialChange", &TE::graphicOnOffMaterialChange);

  // std::function has no comparison of two callables, so Off cannot recognise a script handler by
  // itself. The lambda supplies SameScriptHandler as the comparison and leaves scripts with just
  // the id and the handler to pass.
  BindComponent<AnimatorListener>(b, "AnimatorListener")
      .Method("On", &AnimatorListener::On)
      .Method("Off",
              [](AnimatorListener& l, const std::string& id, const AnimatorListener::Handler& handler) {
                l.Off(id, handler, &SameScriptHandler);
              })
      .Method("Clear", &AnimatorListener::Clear)
      .Method("StartRotateAni", &AnimatorListener::StartRotateAni);

  using D = QDRUI::SceneObjEventDispatcher;
  // The events are bound as fields, so scripts can reach the event objects themselves, and the two
  // emit methods let them raise the events too.
  BindComponent<D>(b, "QDRUI.SceneObjEventDispatcher")
      .Field("onEventCall", &D::onEventCall)
      .Field("onEventStringCall", &D::onEventStringCall)
      .Method("EmitEventCall", &D::EmitEventCall)
      .Method("EmitEventStringCall", &D::EmitEventStringCall);
}

void BindWebPagePresenter(Platform::Binder& b) {
  using W = WebPagePresenter;
  // Scripts create the presenter themselves; it is not added to an object like the components
  // above. They can read webView but not assign it, and OpenURL is static, so it needs no
  // presenter.
  b.Class<W>("WebPagePresenter")
      .Constructor<>()
      .Field("closeCallBack", &W::closeCallBack)
      .Field("pageFinishedCallBack", &W::pageFinishedCallBack)
      .ReadonlyProperty("webView", &W::webView)
      .StaticMethod("OpenURL", &W::OpenURL)
      .Method("LoadWeb", &W::LoadWeb)
      .Method("Close", &W::Close)
      .Method("OnPageStarted", &W::OnPageStarted)
      .Method("_webView_OnPageFinished", &W::_webView_OnPageFinished)
      .Method("_webView_OnMessageReceived", &W::_webView_OnMessageReceived)
      .Method("_view_OnPageErrorReceived", &W::_view_OnPageErrorReceived)
      .Method("_view_OnShouldClose", &W::_view_OnShouldClose)
      .Method("CreateWebView", &W::CreateWebView);
}

}  // namespace

void RegisterSmallComponentBindings(Platform::Binder& binder) {
  BindResourceConfig(binder);
  BindSmallComponents(binder);
  BindWebPagePresenter(binder);
}
