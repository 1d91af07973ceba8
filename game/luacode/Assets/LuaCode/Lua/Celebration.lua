-- The spin celebration of the sample level: a skeleton placed from its template, played through
-- the SpineEffect on it, with its events and completions logged.
local Engine = Host.Engine

Celebration = {}

function Celebration.open(code)
  local template = code:LoadTemplate("Assets/Levels/Celebration.json")
  local root = Engine.SceneObject.Instantiate(template)
  local effect = root:GetComponent(Host.Spinora.SpineEffect)
  local state = effect.m_SpineAnimation1.AnimationState
  local cycles = 0
  state:AddEvent(function(entry, name, text)
    Engine.Log.Info(string.format("Celebration: %s (%s) in %s", name, text, entry.animationName))
  end)
  state:AddComplete(function(entry)
    cycles = cycles + 1
    if cycles == 2 then
      Engine.Log.Info("Celebration: big win, " .. entry.animationName .. " twice")
      effect:PlayActiveAnimation(Host.enumSpinAnimationType.EnumSpinType_MagicBallWin, true, 1)
      effect:setNeedStop()
    end
  end)
  -- Played once the effect has had its first frame (which rewinds and freezes the skeleton and
  -- subscribes to its completions).
  Engine.Wait.Seconds(0.1, function() effect:PlayActiveAnimation() end)
  Celebration.effect = effect
  return effect
end
