package com.velmora.vlmsdk;

import android.app.Activity;
import com.velmora.vlmsdk.listener.VLMLoginCallback;
import com.velmora.vlmsdk.listener.VLMPayCallback;
import gamehost.standins.Journal;

/** The publisher's account SDK, as the scripts call it; it answers from a thread of its own ("vlm-callback"). */
public final class VLMSdk {
  private static final VLMSdk instance = new VLMSdk();

  public static VLMSdk getInstance() {
    return instance;
  }

  public void login(Activity activity, VLMLoginCallback callback) {
    Journal.record("VLMSdk.login", activity, callback);
    answer(() -> callback.onLoginSuccess(1, VLMLoginResult.of("ticket-abc", "mirv-9", "player@example", 1)));
  }

  public void pay(Activity activity, String productId, VLMPayCallback callback) {
    Journal.record("VLMSdk.pay", activity, productId, callback);
    answer(() -> callback.onPaySuccess(1, new VLMPayResult("vlm-" + productId, "app-" + productId)));
  }

  private static void answer(Runnable r) {
    Thread t = new Thread(r, "vlm-callback");
    t.start();
    try {
      t.join();
    } catch (InterruptedException e) {
      Thread.currentThread().interrupt();
    }
  }
}
