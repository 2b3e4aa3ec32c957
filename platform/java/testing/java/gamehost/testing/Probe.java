package gamehost.testing;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.atomic.AtomicReference;

/** Test class of the interop layer: overloads, fields, results of every kind, failures, threads. */
public class Probe {
  /** What was called, with its arguments and the calling thread's name. */
  public static final List<String> journal = new ArrayList<>();

  public static synchronized void record(String entry) {
    journal.add(entry + " @" + Thread.currentThread().getName());
  }

  public static synchronized String[] takeJournal() {
    String[] out = journal.toArray(new String[0]);
    journal.clear();
    return out;
  }

  // --- construction, fields -----------------------------------------------------------------------
  public int count;
  public long big;
  public float ratio;
  public boolean flag;
  public String label;
  public Object any;
  public int[] ints = {1, 2, 3};
  public String[] texts = {"a", null, "ü"};
  public byte[] bytes = {0, 1, (byte) 0xff};
  public static String staticLabel = "static";
  public static final int CONSTANT = 17;
  protected int hidden = 5;

  public Probe() {
    this("none", 0);
  }

  public Probe(String label, int count) {
    this.label = label;
    this.count = count;
  }

  private Probe(CharSequence label) {
    this(label.toString() + "!", -1);
  }

  public String getLabel() {
    return label;
  }

  public Probe chain(String step) {
    record("chain(" + step + ")");
    return this;
  }

  public int[] intsOf(int n) {
    int[] out = new int[n];
    for (int i = 0; i < n; ++i) out[i] = i * i;
    return out;
  }

  public Object[] objects() {
    return new Object[] {"x", 3, null};
  }

  public Object boxedInt() {
    return 42;
  }

  public Object boxedLong() {
    return 42L;
  }

  public long longValue() {
    return 1L << 40;
  }

  public Integer maybe(boolean give) {
    return give ? 7 : null;
  }

  // --- conversions and overloads -------------------------------------------------------------------
  public static String over(int x) { return "int"; }
  public static String over(long x) { return "long"; }
  public static String over(double x) { return "double"; }
  public static String over(String x) { return "String"; }
  public static String over(Object x) { return "Object"; }
  public static String over(boolean x) { return "boolean"; }

  public static String seq(CharSequence s) { return "CharSequence:" + s; }
  public static String anyRef(Object o) { return o == null ? "null" : o.getClass().getName(); }
  public static long widenToLong(long x) { return x; }
  public static double widenToDouble(double x) { return x; }
  public static String box(Integer x) { return "Integer:" + x; }
  public static String number(Number n) { return n.getClass().getSimpleName() + ":" + n; }
  public static int unbox(int x) { return x + 1; }
  public static long unboxWiden(long x) { return x * 2; }
  public static float half(float f) { return f / 2; }
  public static String amb(String a, Object b) { return "SO"; }
  public static String amb(Object a, String b) { return "OS"; }
  public static String mixed(String a, int b, boolean c, Probe p) { return a + b + c + p.label; }
  public static int sum(int a, int b, int c, int d, int e, int f, int g, int h, int i, int j) {
    return a + b + c + d + e + f + g + h + i + j;
  }

  // --- texts ---------------------------------------------------------------------------------------
  public static String echo(String s) { return s; }
  public static int units(String s) { return s.length(); }
  public static int codePoint(String s, int index) { return s.codePointAt(index); }

  // --- failures ------------------------------------------------------------------------------------
  public static void fail(String message) { throw new IllegalStateException(message); }
  public static int notAString() { return 1; }

  // --- threads, proxies, runnables -----------------------------------------------------------------
  public interface Listener {
    void onEvent(int code, String text);

    int twice(int x);

    default String describe() { return "default"; }
  }

  private static Listener kept;

  public static void keep(Listener l) { kept = l; }

  public static void drop() { kept = null; }

  /** Calls the kept listener on a new thread named {@code thread}; gives what it failed with, or "ok". */
  public static String callKept(String thread, int code, String text) throws InterruptedException {
    return callOnThread(kept, thread, code, text);
  }

  public static String callOnThread(Listener l, String thread, int code, String text) throws InterruptedException {
    AtomicReference<String> outcome = new AtomicReference<>("ok");
    Thread t = new Thread(() -> {
      try {
        l.onEvent(code, text);
      } catch (Throwable e) {
        outcome.set(e.getClass().getName() + ": " + e.getMessage());
      }
    }, thread);
    t.start();
    t.join();
    return outcome.get();
  }

  public static String identity(Listener l) {
    return l.equals(l) + " " + (l.hashCode() == System.identityHashCode(l)) + " " + l.toString().startsWith("NativeProxy(");
  }

  public static int callTwice(Listener l, int x) { return l.twice(x); }

  public static String callDescribe(Listener l) {
    try {
      return l.describe();
    } catch (Throwable e) {
      return e.getClass().getName();
    }
  }

  /** Runs {@code r} {@code times} times on a new thread named {@code thread}; gives "ok" or the failure. */
  public static String runOnThread(Runnable r, String thread, int times) throws InterruptedException {
    AtomicReference<String> outcome = new AtomicReference<>("ok");
    Thread t = new Thread(() -> {
      try {
        for (int i = 0; i < times; ++i) r.run();
      } catch (Throwable e) {
        outcome.set(e.getClass().getName());
      }
    }, thread);
    t.start();
    t.join();
    return outcome.get();
  }

  public static int liveThreads(String name) {
    int n = 0;
    for (Thread t : Thread.getAllStackTraces().keySet())
      if (t.getName().equals(name)) ++n;
    return n;
  }

  public static void collectGarbage() {
    System.gc();
    System.runFinalization();
  }
}
