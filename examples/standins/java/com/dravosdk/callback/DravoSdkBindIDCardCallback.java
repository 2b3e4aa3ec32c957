package com.dravosdk.callback;

public interface DravoSdkBindIDCardCallback {
  void onBindIDCardResult(int ret, String result);
}
