package android.app;

import android.content.Context;
import gamehost.standins.Journal;
import gamehost.standins.UiThread;

/** An activity: runOnUiThread runs at once on the UI thread, else queues to it in posting order. */
public class Activity extends Context {
  @Override
  public Context getApplicationContext() {
    return Application.instance;
  }

  public final void runOnUiThread(Runnable action) {
    if (UiThread.isCurrent()) {
      action.run();
    } else {
      UiThread.post(action);
    }
  }

  @Override
  public String toString() {
    return getClass().getSimpleName();
  }
}
