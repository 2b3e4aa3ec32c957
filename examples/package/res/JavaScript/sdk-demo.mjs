// The sample game's SDK round: one login and one pay through the platform SDK bridge, the answers
// read from the SDK event queue once a frame. Without the SDK (gamehost run without the stand-in
// classes, --classpath) it says so and the game goes on. Result texts carry session tokens: only the
// result codes are logged.
export function startSdkRound(log, done) {
  const U = host.QXGame.Union;
  let sdk;
  try {
    sdk = U.IDravoSDKFactory.createDravoSDK();
    sdk.init("https://sdk.example/");
    sdk.login();
  } catch (e) {
    log("sdk not available: " + e.message);
    done();
    return;
  }
  const started = Date.now();
  const poll = setInterval(() => {
    while (U.SDKBridge.hasEvent()) {
      const e = U.SDKBridge.DequeueEvent();
      log("sdk event " + e.name + " " + e.parames[0]);
      if (e.name === U.DravoEvent.LoginResult && e.parames[0] === 0) {
        const param = U.IDravoSDKFactory.createPayParam();
        param.setProductId("gem-60");
        param.setProductName("60 gems");
        param.setPrice(600);
        param.setBuyNum(1);
        sdk.pay(param);
      } else if (e.name === U.DravoEvent.PayResult || e.name === U.DravoEvent.LoginResult) {
        clearInterval(poll);
        log("sdk round done");
        done();
        return;
      }
    }
    if (Date.now() - started > 10000) {
      clearInterval(poll);
      log("sdk gave no answer");
      done();
    }
  }, 0);
}
