-- The machine's display around the reels (Assets/Levels/Hud.json): the balance, the last win and
-- the spin button, whose clicks start a spin.
local Engine = Host.Engine

local Hud = {}
Hud.__index = Hud

local function text(path)
  local obj = Engine.SceneObject.Find("Hud/" .. path)
  return obj and obj:GetComponent("Engine.Text")
end

function Hud.open(bundle, game)
  bundle:LoadScene("Assets/Levels/Hud.json")
  local self = setmetatable({game = game}, Hud)
  self.balance = text("BalanceText")
  self.win = text("WinText")
  self.adCard = text("AdCard")
  local button = Engine.SceneObject.Find("Hud/SpinButton")
  local click = button and button:GetComponent("Engine.Button")
  if click then click.onClick:AddListener(function() game:spin() end) end
  self:show(0)
  return self
end

function Hud:show(win)
  if self.balance then self.balance.text = string.format("%d", self.game.wallet.balance) end
  if self.win then self.win.text = win > 0 and string.format("WIN %g", win) or "" end
end

-- While a rewarded video plays (the simulated network plays it for its seconds), a card says so.
function Hud:showAd(playing)
  if self.adCard then self.adCard.text = playing and "VIDEO AD PLAYING" or "" end
end

return Hud
