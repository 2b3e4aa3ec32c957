package com.velmora.quindaro;

import android.app.Activity;
import gamehost.standins.Journal;

/** The application's own activity. */
public class PlayerActivitySelf extends Activity {
  private static final PlayerActivitySelf instance = new PlayerActivitySelf();

  public static PlayerActivitySelf running() {
    return instance;
  }

  public static PlayerActivitySelf GetInstance() {
    return instance;
  }

  /** Opens the join page of the group {@code key}: possible for any key but the empty one. */
  public boolean joinQQGroup(String key) {
    Journal.record("PlayerActivitySelf.joinQQGroup", key);
    return key != null && !key.isEmpty();
  }
}
