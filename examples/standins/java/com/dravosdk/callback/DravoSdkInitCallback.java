package com.dravosdk.callback;

public interface DravoSdkInitCallback {
  void onInitResult(int i, String s);
  void onCheckVersion(int i, int i1, String s);
}
