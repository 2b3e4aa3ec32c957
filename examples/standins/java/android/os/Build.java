package android.os;

/** The device's build. */
public final class Build {
  private Build() {}

  public static final class VERSION {
    /** The API level of the stand-in platform. */
    public static final int SDK_INT = 33;

    private VERSION() {}
  }
}
