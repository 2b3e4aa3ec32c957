package com.quellin.analyticssdk;

import android.content.Context;
import gamehost.standins.Journal;
import java.util.HashMap;
import java.util.Map;

/** The analytics SDK's reports: custom events and one user log per kind. */
public final class AnalyticsEvent {
  private AnalyticsEvent() {}

  public static void setCustomEvent(Context context, String eventId, String eventLabel, CustomInfo info,
                                    Map<String, String> extra) {
    Journal.record("AnalyticsEvent.setCustomEvent", context, eventId, eventLabel,
                   info == null ? null : info.custom == null ? "custom unset" : info.custom, extra);
  }

  /** A user log of the kind "roleLogin". */
  public static void roleLogin(Context context, Object user) {
    Journal.record("AnalyticsEvent.roleLogin", context, user.toString());
  }

  public static final class CustomInfo {
    public HashMap<String, String> custom;
  }

  /** A user profile, as the SDK hands it over. */
  public static final class Profile {
    public String userName = "hero", userType = "player", userId = "u-1", areaName = "north", userRoleId = "r-1";
    public int userLev = 12;
    public String vipLev = "3", leaderRank = "7", stage = "5-2", eliteStage = null;
  }

  /** The holder of the user-info type "RoleInfo". */
  public static final class RoleInfo {
    public final User user = new User();

    public static final class User {
      public String roleName;
      public int level;
      public float power;

      @Override
      public String toString() {
        return "User(" + roleName + ", " + level + ", " + power + ")";
      }
    }
  }
}
