package com.quellin.analyticssdk;

import android.app.Activity;
import gamehost.standins.Journal;

/** The analytics SDK's set-up. */
public final class BaseSdk {
  private BaseSdk() {}

  public static void setRequestPermissionsCount(int count) { Journal.record("BaseSdk.setRequestPermissionsCount", count); }
  public static void setAppListGet(boolean get) { Journal.record("BaseSdk.setAppListGet", get); }
  public static void init(Activity activity, String appId, String channelId, String groupId) {
    Journal.record("BaseSdk.init", activity, appId, channelId, groupId);
  }
  public static void onPause(Activity activity) { Journal.record("BaseSdk.onPause", activity); }
  public static void onResume(Activity activity) { Journal.record("BaseSdk.onResume", activity); }
}
