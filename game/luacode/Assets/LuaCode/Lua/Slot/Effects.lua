-- What a player sees of a win: the winning pay lines are drawn (Lua.Slot.PayLines) and the
-- winning symbols pulse; a coin burst flies to the balance, a coin shower falls and, on a big win,
-- the celebration plays (Lua.Celebration), when the level carries them (each is looked up once, by path, and skipped when absent). The effects live in
-- their own scene (Assets/Levels/Effects.json) beside the level; coins fly from the middle of the
-- winning symbols to the balance marker.
local Engine = Host.Engine
local Vector3 = Engine.Vector3
local PayLines = require "Lua.Slot.PayLines"

local Effects = {}
Effects.__index = Effects

local EFFECTS_ROOT = "Effects"

local function component(path, className)
  if not Host[className] and not (Host.Engine[className]) then return nil end
  local obj = Engine.SceneObject.Find(EFFECTS_ROOT .. "/" .. path)
  if not obj then return nil end
  return obj:GetComponent(className)
end

function Effects.new(game, bundle)
  local self = setmetatable({}, Effects)
  self.game = game
  self.payLines = bundle and PayLines.new(game, bundle)
  self.pulsing = {}
  self.time = 0
  self.coinFly = component("EffectsCanvas/CoinFly", "CoinFly")
  self.celebrate = Celebration and Celebration.play
  self.shower = component("CoinShower", "ParticleAttractor")
  local balance = Engine.SceneObject.Find(EFFECTS_ROOT .. "/Balance")
  self.balancePos = balance and balance.transform.position or Vector3(-260, 230, 0)
  return self
end

-- The symbol objects under every winning line, once each.
local function winningObjects(game, wins)
  local objects, seen = {}, {}
  for _, win in ipairs(wins) do
    local line = game.lines[win.line + 1]
    for reel = 0, win.matches - 1 do
      local spinner = game.spinners[reel]
      local slot = spinner.rows - 1 - line.rows[reel]
      local obj = spinner.reel.m_Symbols[slot]
      if obj and not seen[obj] then
        seen[obj] = true
        objects[#objects + 1] = obj
      end
    end
  end
  return objects
end

-- The world centre of the objects, or the board's centre without any.
local function centreOf(objects)
  if #objects == 0 then return Vector3(0, 50, 0) end
  local x, y = 0, 0
  for _, obj in ipairs(objects) do
    local p = obj.transform.position
    x, y = x + p.x, y + p.y
  end
  return Vector3(x / #objects, y / #objects, 0)
end

function Effects:showWins(wins, total, big)
  self.pulsing = winningObjects(self.game, wins)
  self.time = 0
  if self.payLines then self.payLines:show(wins) end
  if total <= 0 then return end
  local from = centreOf(self.pulsing)
  if self.coinFly then
    local count = big and Host.CoinFlyCount.many or Host.CoinFlyCount.Few
    self.coinFly:Fly(from, self.balancePos, count, function() end)
  end
  if self.shower then self.shower:Play(from, self.balancePos) end
  if big and self.celebrate then
    Engine.Log.Info(string.format("big win: %g", total))
    self.celebrate()
  end
end

function Effects:update(dt)
  if #self.pulsing == 0 then return end
  self.time = self.time + dt
  local s = 1 + 0.12 * math.abs(math.sin(self.time * 8))
  local scale = self.pulseScale or Vector3(1, 1, 1)  -- one vector, reused every frame
  self.pulseScale = scale
  scale.x, scale.y = s, s
  for _, obj in ipairs(self.pulsing) do
    if Engine.IsAlive(obj) then obj.transform.localScale = scale end
  end
end

function Effects:clear()
  if self.payLines then self.payLines:clear() end
  for _, obj in ipairs(self.pulsing) do
    if Engine.IsAlive(obj) then obj.transform.localScale = Vector3(1, 1, 1) end
  end
  self.pulsing = {}
end

return Effects
