package com.dravosdk;

import gamehost.standins.Journal;

/** The aggregation SDK's game data. */
public final class DravoSdkData {
  private static final DravoSdkData instance = new DravoSdkData();

  public static DravoSdkData getInstance() {
    return instance;
  }

  public void setGameUserID(String v) { Journal.record("DravoSdkData.setGameUserID", v); }
  public void setGameUserLevel(String v) { Journal.record("DravoSdkData.setGameUserLevel", v); }
  public void setGameUserName(String v) { Journal.record("DravoSdkData.setGameUserName", v); }
  public void setServerId(String v) { Journal.record("DravoSdkData.setServerId", v); }
  public void setServerName(String v) { Journal.record("DravoSdkData.setServerName", v); }
}
