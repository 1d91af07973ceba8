-- The slot machine's flow: a spin takes the bet, draws the stops from the engine's seeded random
-- generator, turns the reels and stops them one by one, evaluates the pay lines, fills the result
-- records (GameResult, WinItem) and pays; then the wins are shown and the next spin may start.
-- Effects that the level may lack (coin burst, celebration, coin shower) are optional.
local Engine = Host.Engine
local Spinora = Host.Spinora
local Rules = require "Lua.Slot.Rules"
local Machine = require "Lua.Slot.Machine"
local ReelSpinner = require "Lua.Slot.ReelSpinner"
local Wallet = require "Lua.Slot.Wallet"
local Effects = require "Lua.Slot.Effects"

local Game = {}
Game.__index = Game

Game.config = {
  betPerLine = 1,
  startBalance = 1000,
  dailyBonus = 500,
  bigWinMultiple = 10,  -- a win of this many bets or more is celebrated
  firstStopSeconds = 0.6,
  stopSpacingSeconds = 0.25,
  showSeconds = 1.2,
  pauseSeconds = 0.3,
}

local function names(self, rows)
  local out = {}
  for row = 0, self.rowCount - 1 do out[#out + 1] = self.symbols[rows[row]].name end
  return table.concat(out, "/")
end

-- `bundle` (the level's bundle) gives the effects their art; without it they draw no pay lines.
function Game.new(board, bundle)
  local self = setmetatable({}, Game)
  local config = Game.config
  self.board = board
  self.reelCount = board.Reels.Count
  self.rowCount = board.RowCount
  self.symbols = Machine.symbols(board, self.reelCount)
  self.lines = Machine.lines(board, self.reelCount, self.rowCount)
  self.strips = Rules.buildStrips(self.symbols, self.reelCount)
  self.bet = config.betPerLine * #self.lines
  self.result = Spinora.GameResult()
  self.result:ResetGame(false)
  self.wallet = Wallet.open(config.startBalance)
  self.ledger = {startBalance = self.wallet.balance, bonus = 0, bets = 0, wins = 0, spins = {}}
  self.spinners = {}
  for reel = 0, self.reelCount - 1 do
    local stop = Engine.Random.Range(0, #self.strips[reel])
    self.spinners[reel] = ReelSpinner.new(board, board.Reels[reel], self.strips[reel], self.symbols, stop)
  end
  self.effects = Effects.new(self, bundle)
  self.state = "idle"
  self.autoplay = 0
  self.spinCount = 0
  return self
end

-- Binds the game to a scene object of its own so that the engine ticks it every frame.
function Game:attach()
  self.driver = Engine.SceneObject("SlotMachine")
  local game = self
  Host.GameLua.BaseUpdateLuaBehaviour.Bind(self.driver, {update = function(_, dt) game:update(dt) end})
end

function Game:claimDailyBonus()
  local coins = self.wallet:claimDailyBonus(Game.config.dailyBonus)
  self.ledger.bonus = self.ledger.bonus + coins
  if coins > 0 then Engine.Log.Info(string.format("daily bonus: +%d, balance %d", coins, self.wallet.balance)) end
  self:display(0)
  return coins
end

-- Coins from outside a spin (a rewarded video, a gift): counted in the ledger like the bonus.
function Game:credit(coins, why)
  self.wallet:add(coins)
  self.ledger.bonus = self.ledger.bonus + coins
  Engine.Log.Info(string.format("%s: +%d, balance %d", why, coins, self.wallet.balance))
  self:display(0)
end

-- Shows the balance and a win when the level has a display (Lua.Slot.Hud).
function Game:display(win)
  if self.hud then self.hud:show(win) end
end

-- Starts a spin; answers as the host's SlotReturnCode does.
function Game:spin()
  local Code = Spinora.SlotReturnCode
  if self.state ~= "idle" then return Code.InSpin end
  if not self.wallet:take(self.bet) then
    Engine.Log.Info(string.format("spin refused: balance %d is below the bet %d", self.wallet.balance, self.bet))
    self.autoplay = 0
    if ADHandler and ADHandler.offerFreeCoins then ADHandler.offerFreeCoins() end
    return Code.NoGold
  end
  self.result:ResetSpin()
  self.result:Spin()
  self.spinCount = self.spinCount + 1
  self.ledger.bets = self.ledger.bets + self.bet
  self.stops = {}
  for reel = 0, self.reelCount - 1 do self.stops[reel] = Engine.Random.Range(0, #self.strips[reel]) end
  self.stopRequested = {}
  for reel = 0, self.reelCount - 1 do self.spinners[reel]:start() end
  self.effects:clear()
  self:display(0)
  self.elapsed = 0
  self.state = "spinning"
  return Code.Success
end

function Game:startAutoplay(spins)
  self.autoplay = spins
end

function Game:update(dt)
  for reel = 0, self.reelCount - 1 do self.spinners[reel]:update(dt) end
  self.effects:update(dt)
  if self.state == "spinning" then
    self.elapsed = self.elapsed + dt
    local allIdle = true
    for reel = 0, self.reelCount - 1 do
      local due = Game.config.firstStopSeconds + Game.config.stopSpacingSeconds * reel
      if not self.stopRequested[reel] and self.elapsed >= due then
        self.spinners[reel]:stopAt(self.stops[reel])
        self.stopRequested[reel] = true
      end
      if not (self.stopRequested[reel] and self.spinners[reel]:isIdle()) then allIdle = false end
    end
    if allIdle then self:settle() end
  elseif self.state == "showing" then
    self.wait = self.wait - dt
    if self.wait <= 0 then
      self.effects:clear()
      self.state = "idle"
    end
  elseif self.state == "idle" and self.autoplay > 0 then
    self.autoplay = self.autoplay - 1
    self:spin()
  elseif self.state == "idle" and self:spinAsked() then
    self:spin()
  elseif self.state == "idle" and self.onAutoplayDone and self.spinCount > 0 then
    local done = self.onAutoplayDone
    self.onAutoplayDone = nil
    done(self)
  end
end

-- A player asks for a spin with a click (or a tap) or the space key.
function Game:spinAsked()
  local Input = Engine.Input
  return Input.GetMouseButtonDown(0) or Input.GetKeyDown("space")
end

-- The reels are at rest: read the board, pay the lines, fill the records.
function Game:settle()
  local grid = {}
  for reel = 0, self.reelCount - 1 do grid[reel] = self.spinners[reel]:visible() end
  local expected = Rules.grid(self.strips, self.stops, self.reelCount, self.rowCount)
  for reel = 0, self.reelCount - 1 do
    for row = 0, self.rowCount - 1 do
      assert(grid[reel][row] == expected[reel][row],
        string.format("reel %d stopped off its result at row %d", reel, row))
    end
  end
  local wins, total = Rules.evaluate(grid, self.lines, self.symbols, self.reelCount, Game.config.betPerLine)
  local result = self.result
  for _, win in ipairs(wins) do
    result.Wins:Add(Spinora.WinItem(win.line, win.symbol, win.matches, win.gold, false, win.matches - 1))
  end
  result.SpinWin = total
  result.GameWin = result.GameWin + total
  if total > 0 then self.wallet:add(total) end
  self.ledger.wins = self.ledger.wins + total

  local record = {spin = self.spinCount, bet = self.bet, stops = {}, wins = {}, spinWin = result.SpinWin,
    balance = self.wallet.balance}
  local parts = {}
  for reel = 0, self.reelCount - 1 do
    record.stops[reel + 1] = self.stops[reel]
    parts[#parts + 1] = string.format("%d %s", self.stops[reel], names(self, grid[reel]))
  end
  local winText = {}
  for i = 0, result.Wins.Count - 1 do
    local w = result.Wins[i]
    record.wins[#record.wins + 1] = {line = w.m_nLineID, symbol = w.SymbolIdx, matches = w.Matches, gold = w.WinGold}
    winText[#winText + 1] = string.format("line %d: %dx %s +%g", w.m_nLineID, w.Matches,
      self.symbols[w.SymbolIdx].name, w.WinGold)
  end
  self.ledger.spins[#self.ledger.spins + 1] = record
  Engine.Log.Info(string.format("spin %d: stops %s | %s | balance %d", self.spinCount, table.concat(parts, ", "),
    #winText > 0 and table.concat(winText, "; ") or "no win", self.wallet.balance))

  self:display(total)
  self.effects:showWins(wins, total, total >= self.bet * Game.config.bigWinMultiple)
  self.wait = total > 0 and Game.config.showSeconds or Game.config.pauseSeconds
  self.state = "showing"
end

-- Every symbol object back to the pool, the driver gone: what a level does when it closes.
function Game:close()
  self.effects:clear()
  for reel = 0, self.reelCount - 1 do self.spinners[reel]:release() end
  if self.driver then Engine.SceneObject.Destroy(self.driver) end
  self.driver = nil
end

return Game
