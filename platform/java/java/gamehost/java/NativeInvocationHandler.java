package gamehost.java;

import java.lang.ref.Cleaner;
import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;
import java.util.function.LongConsumer;

/**
 * The Java side of a host object that implements a Java interface. Every call of an interface method
 * goes to the host object, on the thread that made the call. The handler owns its host object: the
 * host releases it only when the handler has become unreachable, so a late call always finds it.
 * Methods of Object are answered here (identity equality and hash code).
 */
public final class NativeInvocationHandler implements InvocationHandler {
  static final Cleaner CLEANER = Cleaner.create();
  private static final Object[] NO_ARGS = new Object[0];

  private final long peer;
  private final String interfaceName;

  private NativeInvocationHandler(long peer, String interfaceName) {
    this.peer = peer;
    this.interfaceName = interfaceName;
  }

  /** A new object implementing {@code iface} whose calls reach the host object {@code peer}. */
  public static Object create(Class<?> iface, long peer) {
    NativeInvocationHandler handler = new NativeInvocationHandler(peer, iface.getName());
    Object proxy = Proxy.newProxyInstance(iface.getClassLoader(), new Class<?>[] {iface}, handler);
    CLEANER.register(handler, new Release(peer, NativeInvocationHandler::release));
    return proxy;
  }

  @Override
  public Object invoke(Object proxy, Method method, Object[] args) throws Throwable {
    if (method.getDeclaringClass() == Object.class) {
      switch (method.getName()) {
        case "equals":
          return proxy == args[0];
        case "hashCode":
          return System.identityHashCode(proxy);
        default:
          return "NativeProxy(" + interfaceName + ")@" + Integer.toHexString(System.identityHashCode(proxy));
      }
    }
    Object result = invokeNative(peer, method.getName(), args == null ? NO_ARGS : args);
    Class<?> type = method.getReturnType();
    if (result == null && type.isPrimitive() && type != void.class) return defaultOf(type);
    return result;
  }

  private static Object defaultOf(Class<?> type) {
    if (type == boolean.class) return Boolean.FALSE;
    if (type == char.class) return (char) 0;
    if (type == byte.class) return (byte) 0;
    if (type == short.class) return (short) 0;
    if (type == int.class) return 0;
    if (type == long.class) return 0L;
    if (type == float.class) return 0f;
    return 0d;
  }

  private static native Object invokeNative(long peer, String method, Object[] args);

  private static native void release(long peer);

  /** Releases a host peer on the cleaner's thread once its owner is unreachable; holds no reference to it. */
  static final class Release implements Runnable {
    private final long peer;
    private final LongConsumer release;

    Release(long peer, LongConsumer release) {
      this.peer = peer;
      this.release = release;
    }

    @Override
    public void run() {
      release.accept(peer);
    }
  }
}
