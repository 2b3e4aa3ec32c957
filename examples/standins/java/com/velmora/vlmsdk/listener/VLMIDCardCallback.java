package com.velmora.vlmsdk.listener;

public interface VLMIDCardCallback {
  void onBindIDCardSuccess(Object card);

  void onBindIDCardFail(String msg);

  void onBindIDCardViewClose();
}
