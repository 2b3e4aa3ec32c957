package gamehost.standins;

import java.lang.reflect.Method;
import java.util.concurrent.atomic.AtomicReference;

/** Calls a listener's method the way an SDK does: from a thread of its own. */
public final class Listeners {
  private Listeners() {}

  /**
   * Calls {@code method} of {@code listener} with {@code args} on a new thread named {@code thread}
   * and waits for it; gives "ok", or the failure the listener threw.
   */
  public static String callOnThread(String thread, Object listener, String method, Object... args)
      throws InterruptedException {
    AtomicReference<String> outcome = new AtomicReference<>("ok");
    Thread t = new Thread(() -> {
      try {
        find(listener, method, args.length).invoke(listener, args);
      } catch (java.lang.reflect.InvocationTargetException e) {
        outcome.set(e.getCause().toString());
      } catch (Throwable e) {
        outcome.set(e.toString());
      }
    }, thread);
    t.start();
    t.join();
    return outcome.get();
  }

  private static Method find(Object listener, String name, int arity) throws NoSuchMethodException {
    for (Class<?> c : listener.getClass().getInterfaces())
      for (Method m : c.getMethods())
        if (m.getName().equals(name) && m.getParameterCount() == arity) return m;
    throw new NoSuchMethodException(name);
  }
}
