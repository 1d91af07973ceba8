-- The sample game's main module: the entry point "Main" and the tables the host's services bind.
-- It opens the level, sizes the board and starts the slot machine (Lua.Slot.Game). Headless runs
-- autoplay a few spins, print one line a spin and quit; in a window a click or the space key spins.
local Engine = Host.Engine
local json = require "rapidjson"

local Handlers = require "Lua.Handlers"
require "Lua.Celebration"
local Game = require "Lua.Slot.Game"
local Drum = require "Lua.Slot.Drum"
local Hud = require "Lua.Slot.Hud"

-- The board binds this table when the level creates it.
SlotsGameLua = {}
function SlotsGameLua:onSimulationFunc() Engine.Log.Info("SlotsGameLua: simulation requested") end

Main = {}

-- Spins a headless run plays before it quits; a stored setting changes it (0: no autoplay).
local AUTOPLAY_KEY = "sample.autoplay"
local HEADLESS_AUTOPLAY = 5

local function describeBoard(board)
  return string.format("board: %d reels x %d rows, window centre (%g, %g), cell %g x %g",
    board.Reels.Count, board.RowCount, board.m_fCentBoardX, board.m_fCentBoardY,
    board.m_fSymbolWidth, board.m_fSymbolHeight)
end

function Main:init()
  Engine.Log.Info(string.format("Main.init: %s, host version %d", Host.Config.APP_NAME,
    Host.Config.HOST_VERSION))
  local info = json.encode({ playing = Engine.Application.isPlaying, frame = Engine.Time.frameCount })
  Engine.Log.Info("Main.init: " .. info)

  -- Open the first level and size its board.
  local code = Host.BootBehaviour.instance:GetAssetBundle("luacode")
  code:LoadScene("Assets/Levels/Level1.json")
  Celebration.open(code)
  code:LoadScene("Assets/Levels/Effects.json")
  local Spinora = Host.Spinora
  Spinora.SymbolObjectPool.CreateStartupPools()
  local board = Spinora.SlotsGame.instance
  board:SetReelCount(5)
  board:SetRowCount(3)
  board:initPoorSize()
  Drum.dress(board, code)
  Engine.Log.Info("Main.init: " .. describeBoard(board))
  Engine.Log.Info(string.format("Main.init: %d symbols, %d lines, pool size of %s is %d",
    board.Symbols.Count, board.Lines.Count, board.Symbols[0].m_strPrefabName, board.Symbols[0].m_nPoorSize))
  Handlers.start()

  local game = Game.new(board, code)
  Main.game = game
  game:attach()
  game.hud = Hud.open(code, game)
  game:claimDailyBonus()
  Engine.Log.Info(string.format("Main.init: balance %d, bet %d on %d lines", game.wallet.balance, game.bet,
    #game.lines))
  if Engine.Application.isHeadless then
    local spins = Engine.Settings.GetInt(AUTOPLAY_KEY, HEADLESS_AUTOPLAY)
    if spins > 0 then
      game:startAutoplay(spins)
      game.onAutoplayDone = function(g)
        local l = g.ledger
        Engine.Log.Info(string.format("autoplay: %d spins, bets %d, wins %g, bonus %d, balance %d -> %d",
          #l.spins, l.bets, l.wins, l.bonus, l.startBalance, g.wallet.balance))
        Engine.Application.Quit(0)
      end
    end
  end
end

function Main:onApplicationPause(paused)
  Engine.Log.Info("Main.onApplicationPause: " .. tostring(paused))
end
