package com.velmora.vlmsdk.listener;

public interface VLMPhoneBoundCallback {
  void onBindPhoneSuccess(Object phone);

  void onBindPhoneFail(String msg);

  void onBindPhoneViewClose();
}
