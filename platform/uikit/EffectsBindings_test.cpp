// Materials, masks, curves, the animator and particles driven from scripts.
#include "platform/uikit/testing/BindingsTestSupport.h"

namespace {

using Platform::testing::UiScriptTest;

class EffectsBindingsTest : public UiScriptTest {};

// Renderers pick up a changed material when a frame is stepped, so scripts alternate with Step.
// Objects kept on globalThis carry over to the later scripts, while a const belongs to the script
// that declares it.
TEST_F(EffectsBindingsTest, MaterialsAndMasksFromAScript) {
  // _Glow can be stored on a UI/Default material although that shader does not declare it:
  // GetFloat gives 2 while HasProperty is false. A material made from the new shader reads 0.5,
  // the x of the default vector.
  Run(R"JS(
    const P = host.Platform;
    const canvas = P.RectTransform.CreateUIObject('Canvas');
    canvas.AddComponent(P.Canvas);
    const panel = P.RectTransform.CreateUIObject('Panel', canvas.transform);
    panel.AddComponent(P.Image);
    globalThis.mask = panel.AddComponent(P.Mask);
    const icon = P.RectTransform.CreateUIObject('Icon', panel.transform);
    globalThis.image = icon.AddComponent(P.Image);
    eq(image instanceof P.MaskableGraphic, true);
    const shader = P.Shader.Create('Test/ScriptGlow', ['_Glow', '_Tint'], [P.ShaderPropertyType.Float,
        P.ShaderPropertyType.Color], [new P.Vector4(0.5, 0, 0, 0), new P.Vector4(1, 1, 1, 1)]);
    eq(P.Shader.Find('Test/ScriptGlow').propertyCount, 2);
    globalThis.glow = new P.Material(P.Shader.Find('UI/Default'));
    glow.name = 'glow';
    glow.SetFloat('_Glow', 2);
    eq(glow.GetFloat(P.Shader.PropertyToID('_Glow')), 2);
    eq(glow.HasProperty('_Glow'), false, 'the UI shader does not declare it');
    const copy = new P.Material(glow);
    copy.SetColor('_Color', new P.Color(1, 0, 0, 1));
    eq(glow.GetColor('_Color').g, 1, 'a copy is independent');
    eq(new P.Material(shader).GetFloat('_Glow'), 0.5);
    image.material = glow;
    image.overrideSprite = new P.Sprite('over', 8, 8);
    eq(image.activeSprite.name, 'over');
  )JS");
  Step();
  // The image keeps glow as its material while the renderer uses a variant made from it, so the
  // two objects differ but _Glow is still 2. Disabling the mask shows its effect after the next
  // Step.
  Run(R"JS(
    const P = host.Platform;
    const rendered = image.canvasRenderer.GetMaterial();
    eq(rendered === glow, false, 'under a mask the stencil variant renders');
    eq(rendered.GetFloat('_Stencil'), 1); eq(rendered.GetFloat('_StencilComp'), 3);
    eq(rendered.GetFloat('_Glow'), 2, 'made from the image material');
    eq(image.stencilDepth, 1);
    eq(image.canvasRenderer.mesh.vertices.length, 4);
    mask.enabled = false;
  )JS");
  Step();
  Run(R"JS(
    eq(image.canvasRenderer.GetMaterial() === glow, true);
    host.Platform.Material.Destroy(glow);
    eq(glow.isDestroyed, true);
    eq(image.material === image.defaultMaterial, true, 'a destroyed material falls back');
  )JS");
}

TEST_F(EffectsBindingsTest, CurvesClipsAndParticlesFromAScript) {
  // EaseInOut at 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625, and 1.75 folds back to 0.25 under
  // PingPong. The emission rate is 0 so that the count comes from Emit alone, which maxParticles
  // cuts from 10 to 4.
  Run(R"JS(
    const P = host.Platform;
    const curve = P.AnimationCurve.EaseInOut(0, 0, 1, 1);
    eq(curve.Evaluate(0.25), 0.15625);
    curve.postWrapMode = P.WrapMode.PingPong;
    eq(Math.round(curve.Evaluate(1.75) * 1e5) / 1e5, 0.15625);
    eq(new P.AnimationCurve([new P.Keyframe(1, 2), new P.Keyframe(0, 1)]).keys[0].value, 1);
    globalThis.box = { v: 0 };
    P.Tweens.To(() => box.v, (v) => { box.v = v; }, 10, 1).SetEase(P.AnimationCurve.Linear(0, 0, 1, 1));

    const go = P.GameObject.Create('Animated');
    globalThis.animator = go.AddComponent(P.Animator);
    const clip = new P.AnimationClip('pulse');
    globalThis.seen = [];
    clip.SetCurve('', 'v', P.AnimationCurve.Linear(0, 0, 1, 4), (obj, v) => seen.push(obj.name + '=' + v));
    clip.AddEvent(0.5, 'Nobody', 'x');
    animator.Play(clip);

    globalThis.ps = P.GameObject.Create('Sparks').AddComponent(P.ParticleSystem);
    const main = ps.main;
    main.startLifetime = 2; main.maxParticles = 4;
    ps.main = main;
    const emission = ps.emission;
    emission.rateOverTime = 0;
    ps.emission = emission;
    ps.Emit(10);
    eq(ps.particleCount, 4);
  )JS");
  // Two steps, because seen gets one entry per step: the curve from 0 to 4 gives 1 at 0.25 and 2
  // at 0.5.
  Step(0.25);
  Step(0.25);
  Run(R"JS(
    eq(box.v, 5, 'linear curve: half way');
    eq(seen.join(), 'Animated=1,Animated=2');
    const list = ps.GetParticles();
    eq(list.length, 4);
    list[0].remainingLifetime = 0;
    ps.SetParticles(list, 2);
    eq(ps.particleCount, 2);
  )JS");
  // The particle with no lifetime left goes in this step; the other started with 2 seconds and has
  // used 0.75, so it stays.
  Step(0.25);
  Run("eq(ps.particleCount, 1);");
}

}  // namespace
