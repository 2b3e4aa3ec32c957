package gamehost.java;

/**
 * A Runnable whose run() calls a host callback on the thread that runs it. The runnable owns its
 * callback: the host releases it when the runnable has become unreachable (or, for a one-shot
 * callback, once it has run).
 */
public final class NativeRunnable implements Runnable {
  private final long peer;

  private NativeRunnable(long peer) {
    this.peer = peer;
  }

  /** A new runnable for the host callback {@code peer}. */
  public static Runnable create(long peer) {
    NativeRunnable runnable = new NativeRunnable(peer);
    NativeInvocationHandler.CLEANER.register(runnable, new NativeInvocationHandler.Release(peer, NativeRunnable::release));
    return runnable;
  }

  @Override
  public void run() {
    runNative(peer);
  }

  @Override
  public String toString() {
    return "NativeRunnable@" + Integer.toHexString(System.identityHashCode(this));
  }

  private static native void runNative(long peer);

  private static native void release(long peer);
}
