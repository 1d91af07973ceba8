-- The player's balance and daily bonus, kept in the stored settings so that they outlive a run.
local Settings = Host.Engine.Settings

local Wallet = {}
Wallet.__index = Wallet

local BALANCE_KEY, BONUS_DAY_KEY = "sample.balance", "sample.bonusDay"

function Wallet.open(startBalance)
  local self = setmetatable({}, Wallet)
  self.balance = Settings.GetInt(BALANCE_KEY, startBalance)
  return self
end

function Wallet:save()
  Settings.SetInt(BALANCE_KEY, self.balance)
  Settings.Save()
end

function Wallet:add(coins)
  self.balance = self.balance + coins
  self:save()
end

function Wallet:take(coins)
  if coins > self.balance then return false end
  self.balance = self.balance - coins
  self:save()
  return true
end

-- Today's date in UTC, as the host's clock tells it.
local function today()
  local now = Host.Engine.DateTime.UtcNow
  return string.format("%04d-%02d-%02d", now.Year, now.Month, now.Day)
end

-- The daily bonus: once per calendar day (UTC). Returns the coins given, 0 when already taken.
function Wallet:claimDailyBonus(coins)
  local day = today()
  if Settings.GetString(BONUS_DAY_KEY, "") == day then return 0 end
  Settings.SetString(BONUS_DAY_KEY, day)
  self:add(coins)
  return coins
end

return Wallet
