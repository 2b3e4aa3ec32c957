package com.velmora.vlmsdk;

/** A payment result. */
public class VLMPayResult {
  private final String orderId;
  private final String appOrderId;

  public VLMPayResult(String orderId, String appOrderId) {
    this.orderId = orderId;
    this.appOrderId = appOrderId;
  }

  public String getOrderId() { return orderId; }

  public String getAppOrderId() { return appOrderId; }
}
