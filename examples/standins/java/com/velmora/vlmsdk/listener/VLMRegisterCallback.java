package com.velmora.vlmsdk.listener;

public interface VLMRegisterCallback {
  void onRegisterSuccess(Object account);

  void onRegisterFail(String msg);

  void onRegisterError(String msg);
}
