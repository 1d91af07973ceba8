-- The sample game's main module: the entry point "Main" and the tables the host's services bind.
local Engine = Host.Engine
local json = require "rapidjson"

require "Lua.Handlers"

Main = {}

function Main:init()
  Engine.Log.Info(string.format("Main.init: %s, host version %d", Host.Config.APP_NAME,
    Host.Config.HOST_VERSION))
  local info = json.encode({ playing = Engine.Application.isPlaying, frame = Engine.Time.frameCount })
  Engine.Log.Info("Main.init: " .. info)
end

function Main:onApplicationPause(paused)
  Engine.Log.Info("Main.onApplicationPause: " .. tostring(paused))
end
