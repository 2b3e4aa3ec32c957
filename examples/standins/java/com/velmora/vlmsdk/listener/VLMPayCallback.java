package com.velmora.vlmsdk.listener;

import com.velmora.vlmsdk.VLMPayResult;

public interface VLMPayCallback {
  void onPaySuccess(int type, VLMPayResult result);

  void onPayFail(int type, String msg);

  void onPayViewClose();
}
