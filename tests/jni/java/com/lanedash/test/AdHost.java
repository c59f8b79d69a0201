// A host activity for the ad bridge's JNI test: the Android ad layer's method names and argument
// forms, each recording its call, and reports sent back through the same native entry point the
// Android build registers.
package com.lanedash.test;

import java.util.ArrayList;
import java.util.List;

public class AdHost {
    /** Read by the bridge as the Android player class's field of that name is. */
    public static AdHost currentActivity = new AdHost();

    /** Into the game's message queue; delivered to the named object between frames. */
    public static native void sendMessage(String object, String method, String arg);

    private final List<String> calls = new ArrayList<>();

    /** Every call so far, one a line, and forgets them. */
    public String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    static void report(String name, String type, int param) {
        sendMessage("SDKManager", name, "{\"type\":\"" + type + "\",\"param\":\"" + param + "\",\"msg\":\"java\"}");
    }

    /** A report from another thread, as an ad network's callback thread sends one. */
    public static void reportFromThread(String name, String type, int param) throws InterruptedException {
        Thread t = new Thread(() -> report(name, type, param));
        t.start();
        t.join();
    }

    private void unit(String method, String adId, String openId, int param, int limit) {
        calls.add(method + "(" + adId + "," + openId + "," + param + "," + limit + ")");
        if (method.equals("initRewardVideo") || method.equals("initWaterFallRewardAd")) report("onAdReady", "40", param);
    }

    private void one(String method, int param) {
        calls.add(method + "(" + param + ")");
    }

    public void initBanner(String a, String o, int p, int l) { unit("initBanner", a, o, p, l); }
    public void initInterstitialAd(String a, String o, int p, int l) { unit("initInterstitialAd", a, o, p, l); }
    public void initNativeBanner(String a, String o, int p, int l) { unit("initNativeBanner", a, o, p, l); }
    public void initNativeInterstitialAd(String a, String o, int p, int l) { unit("initNativeInterstitialAd", a, o, p, l); }
    public void initRewardVideo(String a, String o, int p, int l) { unit("initRewardVideo", a, o, p, l); }
    public void initNativePatch(String a, String o, int p, int l) { unit("initNativePatch", a, o, p, l); }
    public void initSpecAd(String a, String o, int p, int l) { unit("initSpecAd", a, o, p, l); }
    public void initFullVideo(String a, String o, int p, int l) { unit("initFullVideo", a, o, p, l); }
    public void initWaterFallBannerAd(String a, String o, int p, int l) { unit("initWaterFallBannerAd", a, o, p, l); }
    public void initWaterFallInterstitialAd(String a, String o, int p, int l) { unit("initWaterFallInterstitialAd", a, o, p, l); }
    public void initWaterFallRewardAd(String a, String o, int p, int l) { unit("initWaterFallRewardAd", a, o, p, l); }
    public void initWaterFallFloatIconAd(String a, String o, int p, int l) { unit("initWaterFallFloatIconAd", a, o, p, l); }
    public void initWaterFallPatchAd(String a, String o, int p, int l) { unit("initWaterFallPatchAd", a, o, p, l); }

    public void showBanner(int p) { one("showBanner", p); }
    public void closeBanner(int p) { one("closeBanner", p); }
    public void showNativeBanner(int p) { one("showNativeBanner", p); }
    public void closeNativeBanner(int p) { one("closeNativeBanner", p); report("onAdClose", "60", p); }
    public void showInterstitialAd(int p) { one("showInterstitialAd", p); report("onAdShow", "30", p); report("onAdClose", "30", p); }
    public void showNativeInterstitialAd(int p) { one("showNativeInterstitialAd", p); report("onAdClose", "61", p); }
    public void closeNativeInterstitialAd(int p) { one("closeNativeInterstitialAd", p); }
    public void showRewardVideo(int p) { one("showRewardVideo", p); report("onAdComplete", "40", p); report("onAdClose", "60", p); }
    public void showFullVideo(int p) { one("showFullVideo", p); }
    public void showNativePatch(int p) { one("showNativePatch", p); }
    public void closeNativePatch(int p) { one("closeNativePatch", p); report("onAdClose", "80", p); }
    public void showSpecAd(int p) { one("showSpecAd", p); throw new IllegalStateException("no special adverts here"); }
    public void showWaterFallBannerAd(int p) { one("showWaterFallBannerAd", p); }
    public void closeWaterFallBannerAd(int p) { one("closeWaterFallBannerAd", p); }
    public void showWaterFallInterstitialAd(int p) { one("showWaterFallInterstitialAd", p); report("onAdClose", "120", p); }
    public void showWaterFallRewardAd(int p) { one("showWaterFallRewardAd", p); report("onAdFailed", "140", p); }
    public void showWaterFallFloatIconAd(int p) { one("showWaterFallFloatIconAd", p); }
    public void closeWaterFallFloatIconAd(int p) { one("closeWaterFallFloatIconAd", p); }
    public void showWaterFallPatchAd(int p) { one("showWaterFallPatchAd", p); }
    public void closeWaterFallPatchAd(int p) { one("closeWaterFallPatchAd", p); }
    public void jump(int which) { one("jump", which); }
    public void onQuitGame() { calls.add("onQuitGame()"); }

    public String getWaterFallSetting(int which, int type) {
        calls.add("getWaterFallSetting(" + which + "," + type + ")");
        return (which == 0 ? "adid-" : "openid-") + type;
    }
}
