package com.velmora.vlmsdk;

import java.util.HashMap;
import java.util.Map;

/** A login result: values by key, as a JSON object answers them (a missing key is an error). */
public class VLMLoginResult {
  private final Map<String, Object> values = new HashMap<>();

  public VLMLoginResult put(String key, Object value) {
    values.put(key, value);
    return this;
  }

  public Object get(String key) {
    if (!values.containsKey(key)) throw new IllegalArgumentException("No value for " + key);
    return values.get(key);
  }

  /** A complete result: ticket, account id, the id as entered, and the real-name status. */
  public static VLMLoginResult of(String ticket, String mirvId, String inputUserId, int realNameStatus) {
    return new VLMLoginResult().put("ticket", ticket).put("mirvId", mirvId).put("inputUserId", inputUserId)
        .put("RealNameStatus", realNameStatus);
  }
}
