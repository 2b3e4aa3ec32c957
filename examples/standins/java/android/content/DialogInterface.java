package android.content;

/** A dialog, as its listeners see it. */
public interface DialogInterface {
  int BUTTON_POSITIVE = -1;

  void dismiss();

  interface OnClickListener {
    void onClick(DialogInterface dialog, int which);
  }
}
