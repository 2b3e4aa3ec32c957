package com.dravosdk.params;

import gamehost.standins.Journal;
import java.util.Map;
import java.util.TreeMap;

/** The parameters of one payment, set one by one. */
public class DravoSdkPayParams {
  private final Map<String, Object> values = new TreeMap<>();

  private void put(String name, Object value) {
    Journal.record("DravoSdkPayParams." + name, value);
    synchronized (values) {
      values.put(name, value);
    }
  }

  public void setProductId(String v) { put("setProductId", v); }
  public void setOrderID(String v) { put("setOrderID", v); }
  public void setProductDesc(String v) { put("setProductDesc", v); }
  public void setProductName(String v) { put("setProductName", v); }
  public void setPrice(int v) { put("setPrice", v); }
  public void setServerId(String v) { put("setServerId", v); }
  public void setRoleId(String v) { put("setRoleId", v); }
  public void setRoleName(String v) { put("setRoleName", v); }
  public void setRoleLevel(String v) { put("setRoleLevel", v); }
  public void setExtension(String v) { put("setExtension", v); }
  public void setBuyNum(int v) { put("setBuyNum", v); }
  public void setCoinName(String v) { put("setCoinName", v); }
  public void setCoinNum(int v) { put("setCoinNum", v); }
  public void setServerName(String v) { put("setServerName", v); }
  public void setGameNotifyUrl(String v) { put("setGameNotifyUrl", v); }

  @Override
  public String toString() {
    synchronized (values) {
      return "DravoSdkPayParams" + values;
    }
  }
}
