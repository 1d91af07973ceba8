-- The motion of one reel, in the scripts as the board expects: the board holds the parameters
-- (Acceleration, SpeedMax, BoundSpeed, RotateDistance) and the slots; this moves the symbol
-- objects of the slots and swaps their symbols through the symbol object pool.
--
-- The reel turns downwards. Its position `pos` grows in cells; the top visible row shows the strip
-- entry top = -floor(pos) (mod the strip's length) and the rows below it the entries after it;
-- the fraction of `pos` moves every slot down by that part of a cell. Slot j (0 at the bottom)
-- shows entry top + (rows - 1 - j), so the extra slots above the window hold the entries that come
-- into view next. Each time `pos` crosses a whole cell the objects move down one slot: the one
-- below the window goes back to the pool and the top slot takes a new one from it.
local Pool = Host.Spinora.SymbolObjectPool
local Vector3 = Host.Engine.Vector3
local Drum = require "Lua.Slot.Drum"

local ReelSpinner = {}
ReelSpinner.__index = ReelSpinner

local IDLE, ACCELERATING, SPINNING, STOPPING, BOUNCING = "idle", "accelerating", "spinning", "stopping", "bouncing"

function ReelSpinner.new(board, reel, strip, symbols, stop)
  local self = setmetatable({}, ReelSpinner)
  self.board, self.reel, self.strip, self.symbols = board, reel, strip, symbols
  self.rows = reel.m_nReelRow
  self.slots = reel.m_Symbols.Length
  self.cell = board.m_fSymbolHeight
  self.pos = (#strip - stop) % #strip  -- the top row shows `stop`
  self.speed = 0
  self.state = IDLE
  self.shown = {}  -- symbol index shown by each slot
  self.free = {}   -- hidden objects of this reel, by symbol index
  -- The slots come filled with objects of the board's first symbol. Their positions are read once:
  -- a value read from the host is a fresh copy and a Vector3 made in a frame is garbage in the next,
  -- so a turning reel moves its objects with numbers and one vector of its own.
  self.slotPos = {}
  for j = 0, self.slots - 1 do
    if reel.m_Symbols[j] then self.shown[j] = 0 end
    local p = reel.m_SymbolPos[j]
    self.slotPos[j] = { p.x, p.y, p.z }
  end
  self.moved = Vector3(0, 0, 0)
  self:fill()
  return self
end

local function wrap(self, i)
  return i % #self.strip
end

-- The strip entry shown in the top row at position `pos`.
function ReelSpinner:topEntry(pos)
  return wrap(self, -math.floor(pos))
end

-- The symbol index slot j shows when `top` is in the top row.
function ReelSpinner:symbolFor(top, j)
  return self.strip[wrap(self, top + (self.rows - 1 - j)) + 1]
end

-- Each reel keeps the symbol objects it has used, hidden, by symbol: a reel is a mask root and
-- its curved symbols register with it when they first build there, so they stay with their reel.
-- The symbol object pool gives a reel its objects and takes them back when the reel is released.
function ReelSpinner:take(symbolIndex, j)
  local free = self.free[symbolIndex]
  local obj = free and table.remove(free)
  if obj then
    obj:SetActive(true)
  else
    obj = Pool.Spawn(self.symbols[symbolIndex].prefab, self.reel.transform, self.reel.m_SymbolPos[j],
      Host.Engine.Quaternion.identity)
    obj.transform.localScale = Vector3(1, 1, 1)
    Drum.rebuild(obj)
  end
  return obj
end

function ReelSpinner:drop(obj, symbolIndex)
  obj:SetActive(false)
  self.free[symbolIndex] = self.free[symbolIndex] or {}
  table.insert(self.free[symbolIndex], obj)
end

-- Puts the right symbol object in slot j.
function ReelSpinner:show(j, symbolIndex)
  if self.shown[j] == symbolIndex then return end
  local old = self.reel.m_Symbols[j]
  if old then self:drop(old, self.shown[j]) end
  self.reel.m_Symbols[j] = self:take(symbolIndex, j)
  self.shown[j] = symbolIndex
end

function ReelSpinner:fill()
  local top = self:topEntry(self.pos)
  for j = 0, self.slots - 1 do self:show(j, self:symbolFor(top, j)) end
  self:place()
end

-- Slot positions follow the board's grid, moved down by the fraction of the current cell.
function ReelSpinner:place()
  local shift = (self.pos - math.floor(self.pos)) * self.cell - self.bounce(self)
  local v = self.moved
  for j = 0, self.slots - 1 do
    local obj = self.reel.m_Symbols[j]
    if obj then
      local p = self.slotPos[j]
      v.x, v.y, v.z = p[1], p[2] - shift, p[3]
      obj.transform.localPosition = v  -- copied into the transform: v can be reused
    end
  end
end

function ReelSpinner.bounce(self)
  return self.bounceOffset or 0
end

function ReelSpinner:start()
  self.state = ACCELERATING
  self.speed = 0
  self.travelled = 0
end

-- Asks the reel to come to rest showing `stop` in its top row; it does so after at least one more
-- turn of the window so the stop is never a jump.
function ReelSpinner:stopAt(stop)
  local n = #self.strip
  local target = math.floor(self.pos + self.slots + 1)
  target = target + (-stop - target) % n  -- so that -target = stop (mod n)
  self.target = target
  self.state = STOPPING
end

function ReelSpinner:isIdle() return self.state == IDLE end
function ReelSpinner:isSpinning() return self.state == SPINNING or self.state == ACCELERATING end

-- One whole cell down: the bottom object leaves, the others move down a slot, a new one on top.
function ReelSpinner:shiftDown(top)
  local symbols = self.reel.m_Symbols
  local leaving = symbols[0]
  if leaving then self:drop(leaving, self.shown[0]) end
  for j = 0, self.slots - 2 do
    symbols[j] = symbols[j + 1]
    self.shown[j] = self.shown[j + 1]
  end
  symbols[self.slots - 1] = nil
  self.shown[self.slots - 1] = nil
  self:show(self.slots - 1, self:symbolFor(top, self.slots - 1))
end

function ReelSpinner:advance(cells)
  local before = math.floor(self.pos)
  self.pos = self.pos + cells
  for crossed = before + 1, math.floor(self.pos) do self:shiftDown(self:topEntry(crossed)) end
end

function ReelSpinner:update(dt)
  local board = self.board
  if self.state == IDLE then return end
  if self.state == ACCELERATING or self.state == SPINNING or self.state == STOPPING then
    self.speed = math.min(board.SpeedMax, self.speed + board.Acceleration * dt)
    if self.speed >= board.SpeedMax and self.state == ACCELERATING then self.state = SPINNING end
    local cells = self.speed * dt / self.cell
    if self.state == STOPPING and self.pos + cells >= self.target then
      cells = self.target - self.pos
      self:advance(cells)
      self.pos = self.target
      self.state = BOUNCING
      self.bounceTime = 0
    else
      self:advance(cells)
    end
  elseif self.state == BOUNCING then
    -- A short dip below the rest position and back, BoundSpeed pixels deep.
    self.bounceTime = self.bounceTime + dt
    local t = self.bounceTime / 0.15
    if t >= 1 then
      self.bounceOffset = 0
      self.state = IDLE
    else
      self.bounceOffset = -board.BoundSpeed * math.sin(t * math.pi)
    end
  end
  self:place()
end

-- The symbol index shown in each visible row, top row first.
function ReelSpinner:visible()
  local top, rows = self:topEntry(self.pos), {}
  for row = 0, self.rows - 1 do rows[row] = self.strip[wrap(self, top + row) + 1] end
  return rows
end

-- Returns every symbol object of the reel, shown or kept, to the pool and empties the slots.
function ReelSpinner:release()
  for j = 0, self.slots - 1 do
    local obj = self.reel.m_Symbols[j]
    if obj then Pool.Unspawn(obj) end
    self.reel.m_Symbols[j] = nil
    self.shown[j] = nil
  end
  for _, free in pairs(self.free) do
    for _, obj in ipairs(free) do Pool.Unspawn(obj) end
  end
  self.free = {}
end

return ReelSpinner
