package android.app;

import android.content.Context;

/** The application: its own context. */
public class Application extends Context {
  static final Application instance = new Application();

  @Override
  public Context getApplicationContext() {
    return this;
  }

  @Override
  public String toString() {
    return "Application";
  }
}
