package gamehost.standins;

import java.util.concurrent.CountDownLatch;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;

/** The Android UI thread: one daemon thread named "ui" that runs what is posted, in posting order. */
public final class UiThread {
  private static final LinkedBlockingQueue<Runnable> queue = new LinkedBlockingQueue<>();
  private static final Thread thread = new Thread(UiThread::loop, "ui");

  static {
    thread.setDaemon(true);
    thread.start();
  }

  private UiThread() {}

  private static void loop() {
    while (true) {
      try {
        queue.take().run();
      } catch (InterruptedException e) {
        return;
      } catch (Throwable e) {
        Journal.record("UiThread.uncaught", e.toString());
      }
    }
  }

  public static boolean isCurrent() {
    return Thread.currentThread() == thread;
  }

  public static void post(Runnable r) {
    queue.add(r);
  }

  /** Waits until everything posted before this call has run; false after {@code timeoutMs}. */
  public static boolean sync(long timeoutMs) throws InterruptedException {
    if (isCurrent()) return true;
    CountDownLatch done = new CountDownLatch(1);
    post(done::countDown);
    return done.await(timeoutMs, TimeUnit.MILLISECONDS);
  }
}
