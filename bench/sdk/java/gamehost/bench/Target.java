package gamehost.bench;

import java.util.ArrayList;
import java.util.List;

/** What the SDK benchmarks call: a static method of an int and a text, and event producers. */
public final class Target {
  public static int work(int x, String s) {
    return x + s.length();
  }

  /** A listener the producers call. */
  public interface Sink {
    void onEvent(int code, String text);
  }

  /** {@code threads} Java threads call {@code sink} {@code each} times; returns once all have. */
  public static void produce(Sink sink, int threads, int each) throws InterruptedException {
    run(threads, each, (i) -> sink.onEvent(i, "payload"));
  }

  /** The same through a plain native method (the hand-written JNI anchor). */
  public static void produceNative(int threads, int each) throws InterruptedException {
    run(threads, each, (i) -> sinkNative(i, "payload"));
  }

  private static native void sinkNative(int code, String text);

  private interface Step {
    void call(int i);
  }

  private static void run(int threads, int each, Step step) throws InterruptedException {
    List<Thread> all = new ArrayList<>();
    for (int t = 0; t < threads; ++t) {
      Thread thread = new Thread(() -> {
        for (int i = 0; i < each; ++i) step.call(i);
      }, "producer-" + t);
      thread.start();
      all.add(thread);
    }
    for (Thread thread : all) thread.join();
  }
}
