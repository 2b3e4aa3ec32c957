public final class SmokeMath {
    public static int addTwice(int a, int b) { return 2 * (a + b); }
}
