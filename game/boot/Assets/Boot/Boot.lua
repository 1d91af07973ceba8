-- The sample game's boot script: opens the script bundle shipped beside the boot bundle,
-- registers it as "luacode" and hands over to the host, which then runs "Lua.Main".
local Engine = Host.Engine
local boot = Host.BootBehaviour.instance

local path = Engine.Application.dataFolder .. "/android/luacode"
Engine.Log.Info("Boot: opening the script bundle " .. path)
local operation = Engine.Bundle.LoadFromFileAsync(path)
Engine.Wait.ForOperation(operation, function(op)
  if not op.bundle then
    error("Boot: the script bundle could not be opened: " .. path)
  end
  boot:SetAssetBundle("luacode", op.bundle)
  boot:LoadLuaAndScene()
end)
