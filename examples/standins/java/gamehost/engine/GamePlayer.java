package gamehost.engine;

import android.app.Activity;

/** The engine's Android player class: it holds the running activity. */
public final class GamePlayer {
  public static Activity currentActivity = com.velmora.quindaro.PlayerActivitySelf.running();

  private GamePlayer() {}
}
