// The sample update script (CommonJS), seeded into the persistent script folder on the first start.
// A real game checks versions and downloads here; the sample shows progress through the loading view
// for a few frames, records the resource version it is "up to date" with in the resource version file
// (as a real one does after its version check: the main script host reads it next), and then hands over
// to the main script host.
"use strict";

const FRAMES = 6;

function loadingView() {
  const Platform = host.Platform;
  const object = Platform && Platform.GameObject && Platform.GameObject.Find("LoginLoadingView");
  return object ? object.GetComponent(host.LoadingView) : null;
}

function writeResourceVersion() {
  const Platform = host.Platform;
  const file = Platform.Application.persistentDataPath + "/res/res_version.txt";
  Platform.File.WriteAllText(file, host.AppConfig.ResVersion);
  console.log("[app-update] resource version " + host.AppConfig.ResVersion);
}

exports.main = function main(appStart) {
  console.log("[app-update] main");
  const view = loadingView();
  let frame = 0;
  appStart.JsUpdate = () => {
    frame += 1;
    if (view) view.UpdateProgress("检查更新中… " + Math.round((100 * frame) / FRAMES) + "%", frame / FRAMES);
    if (frame === FRAMES) {
      appStart.JsUpdate = null;
      writeResourceVersion();
      console.log("[app-update] up to date");
      appStart.UpdateComplete();
    }
  };
  appStart.JsDestroy = () => console.log("[app-update] destroy");
};
