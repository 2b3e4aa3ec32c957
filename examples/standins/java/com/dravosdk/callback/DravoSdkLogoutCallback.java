package com.dravosdk.callback;

public interface DravoSdkLogoutCallback {
  void onLogoutResult(int i, String s);
}
