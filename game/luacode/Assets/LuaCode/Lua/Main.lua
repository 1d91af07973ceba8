-- The sample game's main module: the entry point "Main" and the tables the host's services bind.
local Engine = Host.Engine
local json = require "rapidjson"

local Handlers = require "Lua.Handlers"

-- The board binds this table when the level creates it.
SlotsGameLua = {}
function SlotsGameLua:onSimulationFunc() Engine.Log.Info("SlotsGameLua: simulation requested") end

Main = {}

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
  local Spinora = Host.Spinora
  Spinora.SymbolObjectPool.CreateStartupPools()
  local board = Spinora.SlotsGame.instance
  board:SetReelCount(5)
  board:SetRowCount(3)
  board:initPoorSize()
  Engine.Log.Info("Main.init: " .. describeBoard(board))
  Engine.Log.Info(string.format("Main.init: %d symbols, %d lines, pool size of %s is %d",
    board.Symbols.Count, board.Lines.Count, board.Symbols[0].m_strPrefabName, board.Symbols[0].m_nPoorSize))
  Handlers.start()
end

function Main:onApplicationPause(paused)
  Engine.Log.Info("Main.onApplicationPause: " .. tostring(paused))
end
