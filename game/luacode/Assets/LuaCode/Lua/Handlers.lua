-- The tables that the social handler and the ad manager bind when the host adds them.
local Log = Host.Engine.Log

FBHandler = {}

function FBHandler:onFBConnectChanged() Log.Info("FBHandler: login state changed") end
function FBHandler:onProfile() Log.Info("FBHandler: profile read") end
function FBHandler:onFetchFriends() Log.Info("FBHandler: friends read") end
function FBHandler:onAvatar(userId) Log.Info("FBHandler: picture of " .. userId) end
function FBHandler:onSendedFreeCoinToFriend(friendId) Log.Info("FBHandler: coins sent to " .. friendId) end
function FBHandler:onMessage() Log.Info("FBHandler: requests known") end

ADHandler = {}

function ADHandler:isADEnabled() return true end
function ADHandler:onApplicationPause(paused) end
function ADHandler:onInterstitialFailedToLoad() Log.Info("ADHandler: interstitial failed to load") end
function ADHandler:onInterstitialOpening() end
function ADHandler:onInterstitialClosed() end
function ADHandler:onRewardVideoFailedToLoad() Log.Info("ADHandler: rewarded video failed to load") end
function ADHandler:onRewardVideoLoaded() Log.Info("ADHandler: rewarded video loaded") end
function ADHandler:onRewardVideoOpening() end
function ADHandler:onRewardVideoClosed() end
function ADHandler:onRewardVideoRewarded() Log.Info("ADHandler: reward earned") end
