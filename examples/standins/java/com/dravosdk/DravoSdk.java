package com.dravosdk;

import android.app.Activity;
import com.dravosdk.callback.DravoSdkBindIDCardCallback;
import com.dravosdk.callback.DravoSdkInitCallback;
import com.dravosdk.callback.DravoSdkLoginCallback;
import com.dravosdk.callback.DravoSdkLogoutCallback;
import com.dravosdk.callback.DravoSdkPayCallback;
import com.dravosdk.params.DravoSdkPayParams;
import gamehost.standins.Journal;
import java.util.HashMap;

/**
 * The login and payment aggregation SDK. Every call is journaled. It answers through the listener
 * given with each call, from a thread of its own ("dravo-callback"): at once when {@code autoAnswer}
 * is on (the sample game's setting), else when a test calls one of the answer methods.
 */
public final class DravoSdk {
  private static final DravoSdk instance = new DravoSdk();
  public static volatile boolean autoAnswer = true;

  private DravoSdkInitCallback initCallback;
  private DravoSdkLogoutCallback logoutCallback;
  private DravoSdkLoginCallback loginCallback;
  private DravoSdkPayCallback payCallback;
  private DravoSdkBindIDCardCallback bindCallback;
  private String channelId = "channel-7";
  private String adCode = "ad-42";
  private boolean boundIdCard = true;
  private int orders;

  public static DravoSdk getInstance() {
    return instance;
  }

  public synchronized void init(Activity activity, String url, DravoSdkInitCallback init, DravoSdkLogoutCallback logout) {
    Journal.record("DravoSdk.init", activity, url, init, logout);
    initCallback = init;
    logoutCallback = logout;
    if (autoAnswer) answerInit(0, "init ok");
  }

  public synchronized void login(DravoSdkLoginCallback callback) {
    Journal.record("DravoSdk.login", callback);
    loginCallback = callback;
    if (autoAnswer) answerLogin(0, "{\"uid\":\"10001\",\"token\":\"tk-" + Long.toHexString(System.nanoTime()) + "\"}");
  }

  public synchronized void logout() {
    Journal.record("DravoSdk.logout");
    if (autoAnswer) answerLogout(0, "logged out");
  }

  public void setUrl(String url) { Journal.record("DravoSdk.setUrl", url); }

  public synchronized void bindIDCard(boolean isForceValidate, DravoSdkBindIDCardCallback callback) {
    Journal.record("DravoSdk.bindIDCard", isForceValidate, callback);
    bindCallback = callback;
    if (autoAnswer) answerBindIDCard(0, "bound");
  }

  public synchronized String getChannelID() {
    Journal.record("DravoSdk.getChannelID");
    return channelId;
  }

  public synchronized String getAdCode() {
    Journal.record("DravoSdk.getAdCode");
    return adCode;
  }

  public synchronized boolean isBindIDCard() {
    Journal.record("DravoSdk.isBindIDCard");
    return boundIdCard;
  }

  public synchronized void pay(DravoSdkPayParams params, DravoSdkPayCallback callback) {
    Journal.record("DravoSdk.pay", params.toString(), callback);
    payCallback = callback;
    if (autoAnswer) answerPay(0, "{\"orderId\":\"ord-" + (++orders) + "\",\"sign\":\"s-" + orders + "\"}");
  }

  public void showPay(Activity activity, float price, String item, String user, String serverName, String orderId,
                      String anothersno, String extension) {
    Journal.record("DravoSdk.showPay", activity, price, item, user, serverName, orderId, anothersno, extension);
  }

  public void eventLogin() { Journal.record("DravoSdk.eventLogin"); }
  public void eventLogout() { Journal.record("DravoSdk.eventLogout"); }
  public void eventCreateRole() { Journal.record("DravoSdk.eventCreateRole"); }
  public void eventPay() { Journal.record("DravoSdk.eventPay"); }
  public void eventLevelup() { Journal.record("DravoSdk.eventLevelup"); }

  public void eventCustom(String name, HashMap<String, String> values) {
    Journal.record("DravoSdk.eventCustom", name, values);
  }

  // --- what the SDK's servers would decide (set by tests) -------------------------------------------
  public synchronized void setAnswers(String channelId, String adCode, boolean boundIdCard) {
    this.channelId = channelId;
    this.adCode = adCode;
    this.boundIdCard = boundIdCard;
  }

  // --- answers, each from the SDK's own callback thread (waited for) --------------------------------
  public synchronized void answerInit(int code, String text) { callback(() -> initCallback.onInitResult(code, text)); }
  public synchronized void answerCheckVersion(int code, int code1, String text) {
    callback(() -> initCallback.onCheckVersion(code, code1, text));
  }
  public synchronized void answerLogout(int code, String text) { callback(() -> logoutCallback.onLogoutResult(code, text)); }
  public synchronized void answerLogin(int code, String text) { callback(() -> loginCallback.onLoginResult(code, text)); }
  public synchronized void answerPay(int code, String text) { callback(() -> payCallback.onPayResult(code, text)); }
  public synchronized void answerBindIDCard(int code, String text) {
    callback(() -> bindCallback.onBindIDCardResult(code, text));
  }

  private static void callback(Runnable r) {
    Thread t = new Thread(r, "dravo-callback");
    t.start();
    try {
      t.join();
    } catch (InterruptedException e) {
      Thread.currentThread().interrupt();
    }
  }
}
