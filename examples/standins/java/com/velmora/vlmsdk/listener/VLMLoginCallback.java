package com.velmora.vlmsdk.listener;

import com.velmora.vlmsdk.VLMLoginResult;

public interface VLMLoginCallback {
  void onLoginSuccess(int type, VLMLoginResult result);

  void onLoginFail(int type, String msg);

  void onLoginError(int type, String msg);

  void onLoginViewClose();
}
