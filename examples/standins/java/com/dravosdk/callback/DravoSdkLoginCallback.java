package com.dravosdk.callback;

public interface DravoSdkLoginCallback {
  void onLoginResult(int ret, String result);
}
