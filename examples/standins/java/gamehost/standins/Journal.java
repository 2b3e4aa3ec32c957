package gamehost.standins;

import java.lang.reflect.Proxy;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;

/**
 * What the stand-ins were asked to do: one entry per call, "Class.method(arguments) @thread". Arguments
 * show their Java type: "text" for strings, 3 for ints, 3L longs, 1.5f floats, 1.5d doubles, the
 * interface of a proxy, the simple class name of other objects, {k=v} for maps.
 */
public final class Journal {
  private static final List<String> entries = new ArrayList<>();

  private Journal() {}

  public static void record(String call, Object... args) {
    StringBuilder b = new StringBuilder(call).append('(');
    for (int i = 0; i < args.length; ++i) b.append(i == 0 ? "" : ", ").append(describe(args[i]));
    b.append(") @").append(Thread.currentThread().getName());
    synchronized (entries) {
      entries.add(b.toString());
      entries.notifyAll();
    }
  }

  /** The entries so far, which are then forgotten. */
  public static String[] take() {
    synchronized (entries) {
      String[] out = entries.toArray(new String[0]);
      entries.clear();
      return out;
    }
  }

  public static String describe(Object o) {
    if (o == null) return "null";
    if (o instanceof String) return "\"" + o + "\"";
    if (o instanceof Integer || o instanceof Boolean) return o.toString();
    if (o instanceof Long) return o + "L";
    if (o instanceof Float) return o + "f";
    if (o instanceof Double) return o + "d";
    if (o instanceof Map) return new TreeMap<>((Map<?, ?>) o).toString();
    if (Proxy.isProxyClass(o.getClass())) return o.getClass().getInterfaces()[0].getSimpleName();
    return o.getClass().getSimpleName();
  }
}
