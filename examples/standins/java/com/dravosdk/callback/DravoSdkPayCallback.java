package com.dravosdk.callback;

public interface DravoSdkPayCallback {
  void onPayResult(int ret, String result);
}
