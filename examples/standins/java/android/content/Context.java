package android.content;

/** An Android context: the application's, or an activity. */
public abstract class Context {
  public abstract Context getApplicationContext();
}
