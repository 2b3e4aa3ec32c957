package android.app;

import android.content.Context;
import android.content.DialogInterface;
import gamehost.standins.Journal;

/** A dialog with a title, a message and a positive button; a click comes from a thread of its own. */
public class AlertDialog implements DialogInterface {
  private static AlertDialog lastShown;

  private final CharSequence title;
  private final CharSequence message;
  private final CharSequence positiveText;
  private final OnClickListener positive;
  private boolean showing;

  AlertDialog(CharSequence title, CharSequence message, CharSequence positiveText, OnClickListener positive) {
    this.title = title;
    this.message = message;
    this.positiveText = positiveText;
    this.positive = positive;
  }

  public void show() {
    Journal.record("AlertDialog.show", String.valueOf(title), String.valueOf(message), String.valueOf(positiveText));
    synchronized (AlertDialog.class) {
      showing = true;
      lastShown = this;
    }
  }

  @Override
  public void dismiss() {
    synchronized (AlertDialog.class) {
      showing = false;
    }
  }

  public boolean isShowing() {
    synchronized (AlertDialog.class) {
      return showing;
    }
  }

  /** Clicks the positive button of the dialog shown last, on a new thread "dialog-click"; false without one. */
  public static boolean clickPositive() throws InterruptedException {
    AlertDialog dialog;
    synchronized (AlertDialog.class) {
      dialog = lastShown;
      lastShown = null;
    }
    if (dialog == null || !dialog.isShowing()) return false;
    Thread t = new Thread(() -> {
      Journal.record("AlertDialog.click", String.valueOf(dialog.positiveText));
      if (dialog.positive != null) dialog.positive.onClick(dialog, BUTTON_POSITIVE);
      dialog.dismiss();
    }, "dialog-click");
    t.start();
    t.join();
    return true;
  }

  public static class Builder {
    private final Context context;
    private CharSequence title;
    private CharSequence message;
    private CharSequence positiveText;
    private OnClickListener positive;

    public Builder(Context context) {
      this.context = context;
      Journal.record("AlertDialog.Builder", context);
    }

    public Builder setTitle(CharSequence title) {
      Journal.record("AlertDialog.Builder.setTitle", String.valueOf(title));
      this.title = title;
      return this;
    }

    /** By resource id, as on Android (the stand-in has no resources). */
    public Builder setTitle(int titleId) {
      return setTitle("#" + titleId);
    }

    public Builder setMessage(CharSequence message) {
      Journal.record("AlertDialog.Builder.setMessage", String.valueOf(message));
      this.message = message;
      return this;
    }

    public Builder setPositiveButton(CharSequence text, OnClickListener listener) {
      Journal.record("AlertDialog.Builder.setPositiveButton", String.valueOf(text), listener);
      this.positiveText = text;
      this.positive = listener;
      return this;
    }

    public AlertDialog create() {
      Journal.record("AlertDialog.Builder.create");
      return new AlertDialog(title, message, positiveText, positive);
    }
  }
}
