-- The tables that the social handler and the ad manager bind when the host adds them.
local Log = Host.Engine.Log

-- The social handler: logs in at start (when the run has a social endpoint, see
-- scripts/social-endpoint.py), shows the friends and sends the first one a gift.
FBHandler = {}
local function fb() return Host.FBHandler.instance end

function FBHandler:onFBConnectChanged()
  Log.Info("FBHandler: " .. (fb():isLoggedIn() and "logged in" or "not logged in"))
end
function FBHandler:onProfile() Log.Info("FBHandler: profile of " .. fb().user.name) end
function FBHandler:onFetchFriends()
  local ids, names = {}, {}
  for id, friend in pairs(fb().friends) do
    ids[#ids + 1] = id
    names[#names + 1] = friend.name
  end
  table.sort(ids)
  table.sort(names)
  Log.Info(string.format("FBHandler: %d friends: %s", #names, table.concat(names, ", ")))
  if ids[1] then fb():SendFreeCoin(ids[1]) end
end
function FBHandler:onAvatar(userId) Log.Info("FBHandler: picture of " .. userId) end
function FBHandler:onSendedFreeCoinToFriend(friendId) Log.Info("FBHandler: coins sent to " .. friendId) end
function FBHandler:onMessage()
  for id, m in pairs(fb().messages) do
    Log.Info(string.format("FBHandler: request %s from %s: %s", id, m.fromName, m.message))
  end
end

-- The ad manager's table: ads are wanted; the first rewarded video that loads is shown, and so is
-- one whenever the player runs out of coins; its reward is free coins for the game. A video that
-- fails to load is asked for again.
ADHandler = { shown = false, rewardCoins = 100 }
local function ads() return Host.AdMediationManager.instance end

function ADHandler:isADEnabled() return true end
function ADHandler:onApplicationPause(paused) end
function ADHandler:onInterstitialFailedToLoad() Log.Info("ADHandler: interstitial failed to load") end
function ADHandler:onInterstitialOpening() end
function ADHandler:onInterstitialClosed() end
function ADHandler:onRewardVideoFailedToLoad()
  Log.Info("ADHandler: rewarded video failed to load; asking again")
  ads():RequestRewardBasedVideo()
end
function ADHandler:onRewardVideoLoaded()
  Log.Info("ADHandler: rewarded video loaded")
  if not self.shown then
    self.shown = true
    ads():ShowRewardVideo()
  end
end
local function adCard(playing)
  if Main and Main.game and Main.game.hud then Main.game.hud:showAd(playing) end
end
function ADHandler:onRewardVideoOpening()
  Log.Info("ADHandler: rewarded video playing")
  adCard(true)
end
function ADHandler:onRewardVideoClosed()
  Log.Info("ADHandler: rewarded video closed")
  adCard(false)
end
function ADHandler:onRewardVideoRewarded()
  Log.Info("ADHandler: reward earned")
  if Main and Main.game then Main.game:credit(self.rewardCoins, "rewarded video") end
end

-- The game asks for free coins when the balance cannot pay a spin.
function ADHandler.offerFreeCoins()
  local manager = ads()
  if manager and manager.rewardVideoLoaded then manager:ShowRewardVideo() end
end

-- Called by Main.init once the host's services are there.
local Handlers = {}
function Handlers.start()
  if not fb():isLoggedIn() then fb():Login() end
end
return Handlers
