-- The spin celebration of the sample level: a skeleton placed from its template, played through
-- the SpineEffect on it on a big win (Celebration.play), with its events and completions logged.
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
  Celebration.effect = effect
  Celebration.reset = function() cycles = 0 end
  return effect
end

-- Plays the celebration from its start: "animation" twice, then the magic-ball win to the end of
-- its loop. The effect must have had its first frame (which rewinds and freezes the skeleton and
-- subscribes to its completions); a big win comes seconds after the level opens.
function Celebration.play()
  if not Celebration.effect then return end
  Celebration.reset()
  Celebration.effect:PlayActiveAnimation(Host.enumSpinAnimationType.EnumSpinType_Normal, true, 1)
end
